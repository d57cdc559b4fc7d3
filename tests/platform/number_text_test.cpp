/*
 * Checks the conversion of numbers to text, in shortest form, with a sign place or through a mask,
 * and the lenient and strict ways of reading text back. Tables pair an input with the exact
 * characters expected, so blanks and signs count. One test joins the two directions by passing the
 * output of ShortestNumberText to ParseNumber. The tests share no state and can run in any order.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace platform {
namespace {

struct TextCase {
  float value;
  const char* text;
};

// The text has at most seven significant digits and no zero before the point. Fixed form is kept
// while the number needs no more than seven places on either side: 1234567 stays fixed, 1E+07
// would need an eighth digit, and 1.5E-07 would need eight decimals. Minus zero loses its sign.
TEST(ShortestNumberText, FixedAndExponentForms) {
  const TextCase cases[] = {
      {0.0f, "0"},
      {-0.0f, "0"},
      {1.0f, "1"},
      {-1.0f, "-1"},
      {0.5f, ".5"},
      {-0.25f, "-.25"},
      {0.1f, ".1"},
      {100.0f, "100"},
      {123.456f, "123.456"},
      {1.0f / 3.0f, ".3333333"},
      {2.0f / 3.0f, ".6666667"},
      {1234567.0f, "1234567"},
      {1234567.5f, "1234568"},  // eight digits round to seven, half away from zero
      {1e7f, "1E+07"},
      {12345678.0f, "1.234568E+07"},
      {16777215.0f, "1.677722E+07"},
      {-2.5e9f, "-2.5E+09"},
      {0.001f, ".001"},
      {1.5e-5f, ".000015"},  // six places after the point: still fixed
      {1e-7f, ".0000001"},   // seven places: the last fixed form
      {1.5e-7f, "1.5E-07"},
      {1e-8f, "1E-08"},
      {-1.234e-30f, "-1.234E-30"},
      {FLT_MAX, "3.402823E+38"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortestNumberText(c.value), c.text) << "value " << c.value;
  }
}

TEST(StandardNumberText, SignPlaceAndTrailingBlank) {
  EXPECT_EQ(StandardNumberText(5.0f), " 5 ");
  EXPECT_EQ(StandardNumberText(-5.0f), "-5 ");
  EXPECT_EQ(StandardNumberText(0.0f), " 0 ");
  EXPECT_EQ(StandardNumberText(-0.125f), "-.125 ");
  EXPECT_EQ(StandardNumberText(1e10f), " 1E+10 ");
  EXPECT_EQ(StandardNumberText(ToSingle(1e300)), " 3.402823E+38 ");
  EXPECT_EQ(ToSingle(-1e300), -FLT_MAX);
}

TEST(ShortestNumberText, ReadsBackThroughParseNumber) {
  std::mt19937 gen(20261227);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-38, 37);
  std::vector<float> values = {FLT_MIN, FLT_MAX, 0.3f, 1.1f, 65535.0f, 1e-7f, 9.999999e6f};
  for (int i = 0; i < 5000; ++i) {
    double v = mantissa(gen) * std::pow(10.0, exponent(gen));
    values.push_back(static_cast<float>(i % 2 ? -v : v));
  }
  for (float f : values) {
    std::string text = ShortestNumberText(f);
    float back = static_cast<float>(ParseNumber(text));
    // Seven digits hold every single to within half a unit of the seventh digit; singles whose
    // shortest text has seven digits or fewer come back exactly.
    char shortest[64];
    std::snprintf(shortest, sizeof shortest, "%.6e", static_cast<double>(f));
    float seven = static_cast<float>(std::strtod(shortest, nullptr));
    // Half a unit of the seventh digit is at most 5e-7 of the value, reached near a mantissa of 1,
    // and rounding back to single adds up to about 6e-8. The limit of 5.7e-7 just covers the sum.
    EXPECT_LE(std::fabs(static_cast<double>(back) - f), std::fabs(static_cast<double>(f)) * 5.7e-7)
        << text;
    if (seven == f) {
      EXPECT_EQ(back, f) << text;
    }
    EXPECT_LE(text.size(), 13u) << text;
  }
}

struct MaskCase {
  const char* mask;
  double value;
  const char* text;
};

TEST(FormatUsing, FixedMasks) {
  // Rounding to the mask's decimals comes before the width check, and a minus sign takes up a
  // digit place. In "##.##" 99.996 becomes 100.00, six characters for five places, so it is
  // written whole behind a %. Text around the field is copied unchanged.
  const MaskCase cases[] = {
      {"####.###", -1.5, "  -1.500"},
      {"####.###", 1.5, "   1.500"},
      {"####.###", 0.5, "   0.500"},
      {"####.###", 1234.5678, "1234.568"},
      {"####.###", -999.0, "-999.000"},
      {"####.###", 12345.6, "%12345.600"},  // too wide: whole, in the mask's decimals
      {"####.###", -1234.5, "%-1234.500"},
      {"#####.##", 123.456, "  123.46"},
      {"#####.##", 2.675f, "    2.68"},  // the single's decimal text is rounded, half up
      {"#####.##", -0.004, "   -0.00"},
      {"########", 1234.7, "    1235"},
      {"########", 1234.5, "    1235"},
      {"########", -1234.5, "   -1235"},
      {"########", 2e6, " 2000000"},
      {"##.##", 123.456, "%123.46"},
      {"##.##", 99.996, "%100.00"},  // rounding carries out of the field
      {"##.##", -0.5, "-0.50"},
      {"#.##", -0.5, "-.50"},  // no place left for the zero before the point
      {".##", 0.999, "%1.00"},
      {"##", 0, " 0"},
      {"###", 7.5, "  8"},
      {"######.#####", 3.14159265, "     3.14159"},
      {"###.# [ms]", 12.34, " 12.3 [ms]"},
      {"Tmax:####  ", 250, "Tmax: 250  "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatUsing(c.mask, c.value), c.text) << c.mask << " of " << c.value;
  }
}

TEST(FormatUsing, ExponentMasks) {
  // One place before the point is kept for the sign, and the exponent is adjusted to fill the
  // others: 234.56 gives 2.35E+02 with two places and 23.46E+01 with three. 99999.5 rounds up to
  // 10.0000E+04, so it shifts to 1.0000E+05.
  const MaskCase cases[] = {
      {"##.####^^^^", 1.234e-5f, " 1.2340E-05"},
      {" ##.####^^^^", 1.234e-5f, "  1.2340E-05"},
      {"##.####^^^^", -1.234e-5f, "-1.2340E-05"},
      {"##.####^^^^", 0, " 0.0000E+00"},
      {"##.####^^^^", 123456.0, " 1.2346E+05"},
      {"##.####^^^^", 99999.5, " 1.0000E+05"},
      {"##.##^^^^", 234.56f, " 2.35E+02"},
      {"###.##^^^^", 234.56f, " 23.46E+01"},
      {"##.####^^^^", 1e100, " 1.0000E+100"},
      {"##.##", 1e30f, "%1E+30"},  // no thirty-digit field for a huge number
      {"##.##", -2.5e300, "%-2.5E+300"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatUsing(c.mask, c.value), c.text) << c.mask << " of " << c.value;
  }
}

TEST(FormatUsing, SeveralNumbersShareOneMask) {
  const double three[] = {1, -2.25, 30000};
  EXPECT_EQ(FormatUsingList("#####.#  #####.#  #####.#", three), "    1.0     -2.3  30000.0");
  const double two[] = {1, 22};
  // More numbers than fields start the mask again from its beginning. With fewer, output stops
  // before the first unused field, so the ": " ahead of it is still written.
  EXPECT_EQ(FormatUsingList("####", two), "   1  22");
  const double one[] = {4};
  EXPECT_EQ(FormatUsingList("##: ##", one), " 4: ");
}

TEST(ParseNumber, ReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  };
  // Reading stops at the first character that cannot continue the number. An exponent without
  // digits is left out, so 7E+ gives 7, and values beyond the single range are held at FLT_MAX.
  const Case cases[] = {
      {"  12.5abc", 12.5},
      {"-3", -3},
      {"+.5", 0.5},
      {"1E3", 1000},
      {"1d-2", 0.01},
      {"2.5e+1x", 25},
      {"1E", 1},
      {"7E+", 7},
      {"abc", 0},
      {"", 0},
      {"- 5", 0},
      {"1.5.3", 1.5},
      {".", 0},
      {"1 2", 1},
      {"\t 4", 4},
      {"1E99", FLT_MAX},
      {"-1E99", -FLT_MAX},
      {"000123", 123},
      {"-.000015", -1.5e-5},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ParseNumberStrict, TheWholeItemMustBeANumber) {
  double v = -1;
  EXPECT_TRUE(ParseNumberStrict(" 12 ", v));
  EXPECT_EQ(v, 12);
  EXPECT_TRUE(ParseNumberStrict("", v));
  EXPECT_EQ(v, 0);
  v = -1;
  EXPECT_TRUE(ParseNumberStrict("   ", v));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(ParseNumberStrict("-1.5E-3", v));
  EXPECT_DOUBLE_EQ(v, -1.5e-3);
  for (const char* bad : {"12a", "1 2", ".", "-", "1E", "a1", "1,5", "--1"}) {
    // 99 cannot come from any of these items, so finding it afterwards shows that a rejected item
    // left the caller's variable untouched.
    v = 99;
    EXPECT_FALSE(ParseNumberStrict(bad, v)) << '"' << bad << '"';
    EXPECT_EQ(v, 99) << "value changed by a rejected item";
  }
}

}  // namespace
}  // namespace platform
