#include "manvi/fit_display.h"

#include <string>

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

}  // namespace

void ShowFitResults(platform::Screen& screen, const DirectionFit& fit,
                    const TensorStatistics& stats) {
  for (int n = 1; n <= DIRECTIONS_PER_GROUP; ++n) {
    screen.Locate(5 + 2 * n, RESIDUAL_COLUMN);
    screen.Print(arvik::MaskedNumber(RESIDUAL_MASK, fit.Residual(n)) +
                 arvik::MaskedNumber(RESIDUAL_MASK, fit.Residual(n + 5)) +
                 arvik::MaskedNumber(RESIDUAL_MASK, fit.Residual(n + 10)));
    screen.PrintLine();
    screen.PrintLine();
  }
  screen.Locate(FIT_ERROR_ROW, 53);
  screen.PrintLine("Std. error :" + arvik::MaskedNumber(RESIDUAL_MASK, fit.s_percent));
  const arvik::EvaluationResult& r = stats.result;
  screen.Locate(FIT_TESTS_ROW, 1);
  screen.PrintLine("Anisotropy test   : " + ThreeTests(r.f, r.f12, r.f23));
  screen.Locate(FIT_ANGLES_ROW, 1);
  screen.PrintLine("Confidence angles : " + ThreeTests(r.E(1, 1), r.E(1, 2), r.E(1, 3)));
}

}  // namespace manvi
