/*
 * Checks half-to-even rounding and a fixed-width engineering notation whose exponent is a multiple
 * of three. Worked cases pin the exact text. A random sweep with a fixed seed then checks width,
 * sign, exponent and read-back value, and a sweep over powers of ten builds the expected text on
 * its own.
 */
#include "lib/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "lib/rounding.h"

namespace lib {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  const struct {
    double in, out;
  } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0}, {-1.5, -2},
               {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7},    {1e15 + 0.5, 1e15}};
  // 1e15 + 0.5 is still exact in a double, so that case is a true tie. A result of -0.0 for -0.5
  // also passes, since it compares equal to 0.
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  EXPECT_EQ(RoundToInt16(1e9), 32767);
  EXPECT_EQ(RoundToInt16(-1e9), -32768);
  EXPECT_EQ(RoundToInt16(std::nan("")), 0);
  EXPECT_EQ(RoundToInt16(12.5), 12);
  EXPECT_EQ(ToSingle(1e300), std::numeric_limits<float>::max());
  EXPECT_EQ(ToSingle(-1e300), -std::numeric_limits<float>::max());
  EXPECT_EQ(ToSingle(std::nan("")), 0.0f);
}

TEST(FormatEngineering, ExamplesOfTheFormat) {
  const struct {
    float value;
    int16_t digits;
    const char* text;
  } cases[] = {
      {0.000123f, 3, " 123.E-06"}, {-0.000123f, 3, "-123.E-06"}, {1234.5f, 4, " 1.235E+03"},
      {999.96f, 4, " 1.000E+03"},  {12, 2, " 12.E+00"},          {120, 2, " 120E+00"},
      {1.2f, 3, " 1.20E+00"},      {0, 2, " 0.0E+00"},           {0, 3, " 0.00E+00"},
      {0, 4, " 0.000E+00"},        {-1.5e-6f, 4, "-1.500E-06"},  {1e-3f, 3, " 1.00E-03"},
      {1000, 4, " 1.000E+03"},     {100, 2, " 100E+00"},         {0.1f, 3, " 100.E-03"},
      {-19e-6f, 4, "-19.00E-06"},  {4.56789e7f, 2, " 46.E+06"},  {999.4f, 3, " 999.E+00"},
      {999.6f, 3, " 1.00E+03"},    {5e-7f, 2, " 500E-09"},
  };
  for (const auto& c : cases) {
    // Rounding can carry into the next exponent group: 999.6 at 3 digits becomes 1000, hence
    // 1.00E+03, while 999.4 stays 999.E+00.
    EXPECT_EQ(FormatEngineering(c.value, c.digits), c.text) << c.value << " " << c.digits;
  }
}

TEST(FormatEngineering, WidthIsDigitsPlusSixOverTheSingleRange) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> mant(1, 10);
  for (int16_t digits = 2; digits <= 4; ++digits) {
    for (int exp10 = -45; exp10 <= 38; ++exp10) {
      for (int k = 0; k < 20; ++k) {
        const float v = static_cast<float>(mant(rng) * std::pow(10.0, exp10));
        if (!std::isfinite(v) || v == 0) continue;
        for (float x : {v, -v}) {
          const std::string t = FormatEngineering(x, digits);
          ASSERT_EQ(t.size(), static_cast<size_t>(digits + 6)) << x << " -> '" << t << "'";
          EXPECT_EQ(t[0], x < 0 ? '-' : ' ') << t;
          const size_t epos = t.find('E');
          // Sign, digits and point come before the E. For 120 at 2 digits the third digit takes
          // the place of the point, so the E stays at index 4.
          ASSERT_EQ(epos, static_cast<size_t>(digits + 2)) << t;
          const int e3 = std::stoi(t.substr(epos + 1));
          EXPECT_EQ(e3 % 3, 0) << t;
          // The text reads back as the value to the digits shown.
          const double back = std::stod(t.substr(0, epos)) * std::pow(10.0, e3);
          // Rounding to 3 digits is off by at most 0.5 % of the value; 0.51 leaves room for float
          // error, and 1e-44 for the coarse steps of denormals.
          EXPECT_NEAR(back, x, std::fabs(x) * 0.51 * std::pow(10.0, 1 - digits) + 1e-44) << t;
        }
      }
    }
  }
  for (float x : {std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                  std::numeric_limits<float>::min()}) {
    EXPECT_EQ(FormatEngineering(x, 4).size(), 10u) << x;
  }
  EXPECT_EQ(FormatEngineering(std::numeric_limits<float>::infinity(), 3), "*********");
  EXPECT_EQ(FormatEngineering(std::nanf(""), 2), "********");
}

TEST(FormatEngineering, PowersOfTenAndRoundingCarries) {
  for (int16_t digits = 2; digits <= 4; ++digits) {
    for (int exp10 = -30; exp10 <= 30; ++exp10) {
      const float v = static_cast<float>(std::pow(10.0, exp10));
      const std::string t = FormatEngineering(v, digits);
      // floor goes towards minus infinity, which integer division would not: exp10 = -4 gives e3 =
      // -6 and lead = 2, so the text is 100 with E-06.
      const int e3 = static_cast<int>(std::floor(exp10 / 3.0)) * 3;
      const int lead = exp10 - e3;  // 0, 1 or 2 digits after the first
      std::string mantissa = " 1" + std::string(static_cast<size_t>(lead), '0');
      // At 2 digits, 100 already fills the four places before the E, so it has no point.
      if (!(digits == 2 && mantissa.size() == 4)) mantissa += '.';
      while (mantissa.size() < static_cast<size_t>(digits) + 2) mantissa += '0';
      char exp[16];
      std::snprintf(exp, sizeof exp, "E%c%02d", e3 >= 0 ? '+' : '-', std::abs(e3));
      EXPECT_EQ(t, mantissa + exp) << v << " digits " << digits;
    }
  }
}

}  // namespace
}  // namespace lib
