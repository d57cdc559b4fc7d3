#include "manvi/fit_display.h"

#include <string>

#include "arvik/evaluation_numbers.h"
#include "arvik/specimen_report.h"
#include "platform/screen.h"

namespace manvi {

namespace {

constexpr std::string_view RESIDUAL_MASK = "#####.##";
constexpr std::string_view TEST_MASK = "#####.#";

// Three values through "#####.#  #####.#  #####.#".
std::string ThreeTests(float a, float b, float c) {
  return arvik::MaskedNumber(TEST_MASK, a) + "  " + arvik::MaskedNumber(TEST_MASK, b) + "  " +
         arvik::MaskedNumber(TEST_MASK, c);
}

std::string Residual(double percent) {
  return arvik::MaskedNumber(RESIDUAL_MASK, arvik::Single(percent));
}

// `text` at (row, col), then blanks to the end of the row, so that a longer text of an earlier fit
// (a value too wide for its mask) leaves nothing behind.
void PrintRow(platform::Screen& screen, int row, int col, const std::string& text) {
  screen.Locate(row, col);
  screen.Print(text);
  const int end = col + static_cast<int>(text.size());
  if (end <= platform::SCREEN_COLS) {
    screen.Print(std::string(static_cast<std::size_t>(platform::SCREEN_COLS - end + 1), ' '));
  }
  screen.Locate(row + 1, 1);
}

}  // namespace

void ShowFitResults(platform::Screen& screen, const DirectionFit& fit,
                    const TensorStatistics& stats) {
  for (int n = 1; n <= DIRECTIONS_PER_GROUP; ++n) {
    PrintRow(
        screen, 5 + 2 * n, RESIDUAL_COLUMN,
        Residual(fit.Residual(n)) + Residual(fit.Residual(n + 5)) + Residual(fit.Residual(n + 10)));
  }
  PrintRow(screen, FIT_ERROR_ROW, 53, "Std. error :" + Residual(fit.s_percent));
  const arvik::EvaluationResult& r = stats.result;
  PrintRow(screen, FIT_TESTS_ROW, 1, "Anisotropy test   : " + ThreeTests(r.f, r.f12, r.f23));
  PrintRow(screen, FIT_ANGLES_ROW, 1,
           "Confidence angles : " + ThreeTests(r.E(1, 1), r.E(1, 2), r.E(1, 3)));
}

}  // namespace manvi
