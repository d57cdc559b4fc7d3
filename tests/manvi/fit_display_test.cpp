/*
 * Checks where and how ShowFitResults writes a fit on the measuring screen. The tests fill
 * DirectionFit and TensorStatistics by hand, without fitting anything, and compare whole stretches
 * of screen rows, blanks included. They cover the layout and rounding, values that could not be
 * computed, and a second display over a longer first one.
 */
#include "manvi/fit_display.h"

#include <gtest/gtest.h>

#include "arvik/evaluation_result.h"
#include "platform/screen.h"
#include "tests/harness/screen_assert.h"

namespace manvi {
namespace {

TEST(FitDisplay, ResidualsStandInTheRowsOfTheirDirections) {
  platform::Screen screen;
  screen.SetViewport(3, 24);
  DirectionFit fit;
  // Gives each direction its own value, so a misplaced one shows: direction 1 is -1.75, 6 is -0.50
  // and 11 is 0.75, the three in row 7.
  for (int d = 1; d <= DIRECTION_COUNT; ++d) fit.residual[d - 1] = 0.25f * d - 2.0f;
  fit.residual[6] = 123456.0f;  // direction 7: too wide for its mask
  fit.s_percent = 1.234f;
  TensorStatistics stats;
  stats.result.f = 12.34f;
  stats.result.f12 = 0.0f;
  stats.result.f23 = 7.0f;
  stats.result.E(1, 1) = 4.56f;
  stats.result.E(1, 2) = 90.0f;
  stats.result.E(1, 3) = 3.04f;
  ShowFitResults(screen, fit, stats);
  // Row 7: directions 1, 6, 11; row 9: 2, 7, 12; ... row 15: 5, 10, 15.
  EXPECT_SCREEN_ROW(screen, 7, 49, "   -1.75   -0.50    0.75");
  // A number too wide for its eight places is printed in full behind a per cent sign. It takes ten
  // places here and pushes direction 12 two columns to the right.
  EXPECT_SCREEN_ROW(screen, 9, 49, "   -1.50%123456.00    1.00");
  EXPECT_SCREEN_ROW(screen, 15, 49, "   -0.75    0.50    1.75");
  EXPECT_SCREEN_ROW(screen, 17, 53, "Std. error :    1.23");
  // A test value of zero is a result and prints as 0.0; only NO_VALUE leaves a blank.
  EXPECT_SCREEN_ROW(screen, 18, 1, "Anisotropy test   :    12.3      0.0      7.0");
  EXPECT_SCREEN_ROW(screen, 19, 1, "Confidence angles :     4.6     90.0      3.0");
}

TEST(FitDisplay, ValuesThatCouldNotBeComputedAreBlank) {
  platform::Screen screen;
  screen.SetViewport(3, 24);
  screen.Locate(9, 1);
  // Old text across the row shows which columns are cleared: 49 to 80, which is 32 places.
  screen.Print(std::string(80, 'x'));
  DirectionFit fit;
  fit.residual.fill(arvik::NO_VALUE);
  TensorStatistics stats;
  stats.result.f = arvik::NO_VALUE;
  stats.result.f12 = 3.0f;
  stats.result.f23 = arvik::NO_VALUE;
  ShowFitResults(screen, fit, stats);
  // Left of the residuals the grid stays; the rest of the row is blank.
  EXPECT_SCREEN_ROW(screen, 9, 45, "xxxx" + std::string(32, ' '));
  // s_percent was not set, so a new DirectionFit must hold no value there.
  EXPECT_SCREEN_ROW(screen, 17, 53, "Std. error :        ");
  EXPECT_SCREEN_ROW(screen, 18, 1, "Anisotropy test   :              3.0           ");
}

TEST(FitDisplay, ARefitReplacesLongerTextsOfTheFitBefore) {
  platform::Screen screen;
  screen.SetViewport(3, 24);
  DirectionFit fit;
  fit.residual.fill(0.0f);
  fit.residual[0] = 1234567.0f;  // direction 1, too wide for its mask
  fit.s_percent = 9876543.0f;
  TensorStatistics stats;
  stats.result.f = 1672529.5f;
  stats.result.f12 = 1049815.8f;
  stats.result.f23 = 1040973.9f;
  for (int i = 1; i <= 3; ++i) stats.result.E(1, i) = 1234567.0f;
  ShowFitResults(screen, fit, stats);

  // The same screen is used again without clearing, so remains of the first display would show up
  // in the rows below.
  fit.residual[0] = 1.0f;
  fit.s_percent = 2.0f;
  stats.result.f = 1497925.4f;
  stats.result.f12 = 940176.0f;
  stats.result.f23 = 932150.1f;
  for (int i = 1; i <= 3; ++i) stats.result.E(1, i) = 5.0f;
  ShowFitResults(screen, fit, stats);
  EXPECT_SCREEN_ROW(screen, 7, 49, "    1.00    0.00    0.00" + std::string(8, ' '));
  EXPECT_SCREEN_ROW(screen, 17, 53, "Std. error :    2.00" + std::string(8, ' '));
  // F12 and F23 each lose a digit against the first display, so the text ends two columns earlier.
  // The 28 blanks reach column 80 and cover what was left there.
  EXPECT_SCREEN_ROW(screen, 18, 1,
                    "Anisotropy test   : %1497925.4  %940176.0  %932150.1" + std::string(28, ' '));
  EXPECT_SCREEN_ROW(screen, 19, 1,
                    "Confidence angles :     5.0      5.0      5.0" + std::string(35, ' '));
}

}  // namespace
}  // namespace manvi
