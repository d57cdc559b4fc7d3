/*
 * Checks how the curve screen's susceptibility axis is built, from raw SI readings to printed tick
 * numbers. ScaleSusceptibilityAxis picks a power of ten and gives the bottom and top in that unit.
 * TickStep turns those limits into a step and SusceptibilityTicks lists the marks, while AxisValue
 * brings a reading to the same exponent. The functions are called directly with literal numbers,
 * so no screen or device is involved.
 */
#include "temperature/curve_axes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace temperature {
namespace {

std::vector<float> Ticks(const AxisScale& s) {
  return SusceptibilityTicks(s.bottom, s.top, TickStep(s.bottom, s.top));
}

// Limits of 0 and 0 ask for the automatic scale. Both micro-scale tops fit 1.5 times the mantissa
// plus 150: 25 gives 187.5 and, at the end of the test, -10 gives 135.
TEST(CurveAxes, AutomaticScaleFromTheFirstReading) {
  auto micro = ScaleSusceptibilityAxis(2.5e-5f, 0, 0);
  ASSERT_TRUE(micro);
  EXPECT_EQ(micro->exponent, -6);
  EXPECT_FLOAT_EQ(micro->bottom, -200);
  EXPECT_FLOAT_EQ(micro->top, 187.5f);
  EXPECT_EQ(micro->unit_exponent, "E-06");
  EXPECT_FLOAT_EQ(TickStep(micro->bottom, micro->top), 50);
  EXPECT_EQ(Ticks(*micro), (std::vector<float>{-150, -100, -50, 0, 50, 100, 150}));
  EXPECT_NEAR(AxisTopSI(*micro), 1.875e-4, 1e-10);

  auto milli = ScaleSusceptibilityAxis(3.2e-3f, 0, 0);
  ASSERT_TRUE(milli);
  EXPECT_EQ(milli->exponent, -3);
  EXPECT_FLOAT_EQ(milli->bottom, -1);
  EXPECT_FLOAT_EQ(milli->top, 4.8f);
  EXPECT_FLOAT_EQ(TickStep(milli->bottom, milli->top), 1);
  // Ticks start one step above the bottom, so the bottom of -1 gets no mark itself.
  EXPECT_EQ(Ticks(*milli), (std::vector<float>{0, 1, 2, 3, 4}));

  auto zero = ScaleSusceptibilityAxis(0, 0, 0);
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->exponent, 0);
  EXPECT_FLOAT_EQ(zero->bottom, -0.01f);
  EXPECT_FLOAT_EQ(zero->top, 0);
  EXPECT_EQ(zero->unit_exponent, "E+00");
  ASSERT_EQ(Ticks(*zero).size(), 1u);  // tick 1 is always there, here far above the axis
  EXPECT_FLOAT_EQ(Ticks(*zero)[0], 0.99f);

  // No scale below 1E-06 or from 1000 SI on.
  for (float out : {5.0e-7f, -9.99e-7f, 1000.0f, -2.0e3f, NAN, INFINITY})
    EXPECT_FALSE(ScaleSusceptibilityAxis(out, 0, 0)) << out;
  // A negative first reading scales from its mantissa all the same.
  auto negative = ScaleSusceptibilityAxis(-1e-5f, 0, 0);
  ASSERT_TRUE(negative);
  EXPECT_FLOAT_EQ(negative->top, 135);
}

// With limits set, the first reading plays no part: 5e-7 is refused by the automatic scale but
// accepted here. The top of 2e-4 is 200 in units of 1E-06, which fixes the exponent for both ends.
TEST(CurveAxes, FixedLimitsWhateverTheFirstReading) {
  for (float first : {5e-7f, 3.2e-3f, 0.0f}) {
    auto s = ScaleSusceptibilityAxis(first, 5e-5f, 2e-4f);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->exponent, -6);
    EXPECT_FLOAT_EQ(s->top, 200);
    EXPECT_FLOAT_EQ(s->bottom, 50);
    EXPECT_EQ(s->unit_exponent, "E-06");
  }
  // The bottom is brought to the top's exponent.
  auto mixed = ScaleSusceptibilityAxis(0, -2e-5f, 2e-3f);
  ASSERT_TRUE(mixed);
  EXPECT_EQ(mixed->exponent, -3);
  EXPECT_FLOAT_EQ(mixed->top, 2);
  EXPECT_NEAR(mixed->bottom, -0.02, 1e-6);
  // Only the maximum set: the minimum 0 is a limit too.
  auto top_only = ScaleSusceptibilityAxis(0, 0, 1e-4f);
  ASSERT_TRUE(top_only);
  EXPECT_FLOAT_EQ(top_only->bottom, 0);
}

// The steps follow the series 1, 2, 5 times a power of ten. A span of 150 would need 15 steps of
// 10, so it gets 20; a span of 100 still gets 10. An empty span gives 1, not 0.
TEST(CurveAxes, TickStepCandidates) {
  struct Case {
    float bottom, top, step;
  } cases[] = {
      {-200, 187.5f, 50}, {-1, 4.8f, 1}, {0, 15, 2},        {0, 30, 5}, {0, 35, 5},
      {0, 100, 10},       {0, 150, 20},  {-200, 1648, 200}, {0, 0, 1},  {50, 200, 20},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(TickStep(c.bottom, c.top), c.step) << c.bottom << ".." << c.top;
  // Limits so far apart that the axis leaves the single range still end.
  float huge = TickStep(-3e38f, 3e38f);
  EXPECT_GT(huge, 0);
  EXPECT_LE(SusceptibilityTicks(-3e38f, 3e38f, huge).size(), 1000u);
}

TEST(CurveAxes, PointsPlacedWithFourDigits) {
  // 1.23456e-5 is 12.3456 in units of 1E-06 and is rounded to four significant digits, 12.35.
  EXPECT_FLOAT_EQ(*AxisValue(1.23456e-5f, -6), 12.35f);
  EXPECT_NEAR(*AxisValue(2.5e-3f, -6), 2500, 1e-3);
  EXPECT_NEAR(*AxisValue(5e-7f, -6), 0.5, 1e-6);
  EXPECT_FLOAT_EQ(*AxisValue(0, -6), 0);
  EXPECT_FALSE(AxisValue(NAN, -6));
}

// A number that is not negative keeps a blank where the minus sign would stand.
TEST(CurveAxes, NumberTexts) {
  EXPECT_EQ(AxisNumberText(0), " 0");
  EXPECT_EQ(AxisNumberText(50), " 50");
  EXPECT_EQ(AxisNumberText(-200), "-200");
}

}  // namespace
}  // namespace temperature
