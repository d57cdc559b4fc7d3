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
  EXPECT_SCREEN_ROW(screen, 9, 49, "   -1.50%123456.00    1.00");
  EXPECT_SCREEN_ROW(screen, 15, 49, "   -0.75    0.50    1.75");
  EXPECT_SCREEN_ROW(screen, 17, 53, "Std. error :    1.23");
  EXPECT_SCREEN_ROW(screen, 18, 1, "Anisotropy test   :    12.3      0.0      7.0");
  EXPECT_SCREEN_ROW(screen, 19, 1, "Confidence angles :     4.6     90.0      3.0");
}

TEST(FitDisplay, ValuesThatCouldNotBeComputedAreBlank) {
  platform::Screen screen;
  screen.SetViewport(3, 24);
  screen.Locate(9, 1);
  screen.Print(std::string(80, 'x'));
  DirectionFit fit;
  fit.residual.fill(arvik::NO_VALUE);
  TensorStatistics stats;
  stats.result.f = arvik::NO_VALUE;
  stats.result.f12 = 3.0f;
  stats.result.f23 = arvik::NO_VALUE;
  ShowFitResults(screen, fit, stats);
  EXPECT_SCREEN_ROW(screen, 9, 45, "xxxx" + std::string(24, ' ') + "xxxxxxxx");
  EXPECT_SCREEN_ROW(screen, 17, 53, "Std. error :        ");
  EXPECT_SCREEN_ROW(screen, 18, 1, "Anisotropy test   :              3.0           ");
}

}  // namespace
}  // namespace manvi
