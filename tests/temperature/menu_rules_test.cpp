/*
 * Checks the limits that the menus put on typed values, without any screen or device. Each rule is
 * built from the settings it depends on, then asked through IsLegal whether a number fits, which
 * fallback it offers and whether its range is empty. Axis limits are judged as a pair by a
 * function of their own.
 */
#include "temperature/menu_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace temperature {
namespace {

// The value is a double so that numbers beyond 16 bits and NAN reach the rule unchanged.
struct RuleCase {
  const char* what;
  ValueRule rule;
  double value;
  bool legal;
};

// Most cases come in pairs on either side of a limit. The change temperature must lie above Tmin
// and at least 20 below Tmax, so 700 allows 680 but not 681. Range is judged before any narrowing
// to 16 bits: 65536 would turn into 0 and -65526 into 10, both legal, and 40000 is refused
// although the ceiling is 50000.
TEST(MenuRules, LegalValuesAndBounds) {
  const RuleCase cases[] = {
      {"cryostat Tmax 41", CryostatTmaxRule(), 41, false},
      {"cryostat Tmax 40", CryostatTmaxRule(), 40, true},
      {"cryostat Tmax -10", CryostatTmaxRule(), -10, true},
      {"cryostat Tmax -11", CryostatTmaxRule(), -11, false},
      {"furnace Tmax 750 of 700", FurnaceTmaxRule(700), 750, false},
      {"furnace Tmax 700 of 700", FurnaceTmaxRule(700), 700, true},
      {"furnace Tmax 49", FurnaceTmaxRule(700), 49, false},
      {"furnace Tmax beyond 16 bits", FurnaceTmaxRule(50000), 40000, false},
      {"Tmin 100 below Tmax 100", TminRule(100), 100, false},
      {"Tmin 99 below Tmax 100", TminRule(100), 99, true},
      {"Tmin 100 below Tmax 700", TminRule(700), 100, true},
      {"Tmin 39", TminRule(700), 39, false},
      {"rate change 680 of 700/40", RateChangeRule(40, 700, 500), 680, true},
      {"rate change 681 of 700/40", RateChangeRule(40, 700, 500), 681, false},
      {"rate change 40 of 700/40", RateChangeRule(40, 700, 500), 40, false},
      {"rate change 41 of 700/40", RateChangeRule(40, 700, 500), 41, true},
      {"TEVIK rate 4", HeatRateRule(4), 4, true},
      {"older furnace rate 4", HeatRateRule(3), 4, false},
      {"rate 0", HeatRateRule(4), 0, false},
      {"linger 20", LingerRule(), 20, true},
      {"linger 21", LingerRule(), 21, false},
      {"linger -1", LingerRule(), -1, false},
      {"linger 65536 would wrap to 0", LingerRule(), 65536, false},
      {"Tmax -65526 would wrap to 10", CryostatTmaxRule(), -65526, false},
      {"not a number", LingerRule(), NAN, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLegal(c.rule, c.value), c.legal) << c.what;
}

TEST(MenuRules, FallBacksAndEmptyRanges) {
  EXPECT_EQ(CryostatTmaxRule().fallback, 0);
  EXPECT_EQ(FurnaceTmaxRule(700).fallback, 700);
  EXPECT_EQ(FurnaceTmaxRule(650.5).fallback, 650);  // halves to the even
  EXPECT_EQ(TminRule(700).fallback, 40);
  EXPECT_EQ(HeatRateRule(4).fallback, 3);
  EXPECT_EQ(LingerRule().fallback, 0);
  EXPECT_EQ(RateChangeRule(40, 700, 500).fallback, 500);
  // No temperature lies above Tmin and at most Tmax - 20 when they are 20 apart or less.
  EXPECT_TRUE(RateChangeRule(80, 100, 90).Empty());
  // With Tmin 79 exactly one temperature remains, 80.
  EXPECT_FALSE(RateChangeRule(79, 100, 90).Empty());
  // A ceiling below the lower bound leaves Tmax nothing.
  EXPECT_TRUE(FurnaceTmaxRule(0).Empty());
  // In an empty range even the fallback is illegal, so Empty() has to be asked before relying on
  // it.
  EXPECT_FALSE(IsLegal(FurnaceTmaxRule(0), FurnaceTmaxRule(0).fallback));
}

// The lower limit must be strictly below the upper one, and either may be 0 or negative. The one
// exception is 0 with 0, which is legal although equal; 1e-5 with 1e-5 is not.
TEST(MenuRules, AxisPair) {
  struct Case {
    float min, max;
    bool legal;
  } cases[] = {
      {5e-5f, 2e-4f, true},   {2e-4f, 5e-5f, false}, {0, 0, true},     {-2e-5f, 2e-5f, true},
      {2e-5f, -2e-5f, false}, {1e-5f, 1e-5f, false}, {0, 1e-5f, true}, {1e-5f, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsLegalAxisPair(c.min, c.max), c.legal) << c.min << " " << c.max;
}

}  // namespace
}  // namespace temperature
