/*
 * Compares the printed table of anisotropy factors, built from three principal values, with exact
 * text: a heading that depends on the signs, a row of names, a row of values, and blank cells
 * where a factor has no value or does not fit. Select turns factor numbers into a selection;
 * Printed passes it to ComputeAnisotropyFactors and cuts the value line back into cells. Other
 * tests call the single-factor and formatting functions directly. The last one sends a block
 * through a report file and a screen, then compares the bytes with AnisotropyFactorText.
 */
#include "lib/anisotropy_factors.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/screen.h"
#include "tests/harness/temp_dir.h"

namespace lib {
namespace {

// Slots count from 1. Select({4, 6}) names slots 1 and 2 "F4" and "F6"; i ends at 3, one past the
// last slot, so count becomes 2. An empty list gives count 0.
FactorSelection Select(std::initializer_list<int> numbers) {
  FactorSelection s;
  int i = 1;
  for (int n : numbers) {
    s.number(i) = static_cast<int16_t>(n);
    s.name(i) = "F" + std::to_string(n);
    ++i;
  }
  s.count = i - 1;
  return s;
}

// The printed value of each factor, column by column, for one specimen.
std::vector<std::string> Printed(std::initializer_list<int> numbers, float k1, float k2, float k3) {
  const auto block = ComputeAnisotropyFactors(Select(numbers), k1, k2, k3);
  std::vector<std::string> out;
  // Index 4 is the value row; the heading is at 0, the names at 2, and 1, 3 and 5 are empty. at()
  // throws on a shorter block instead of reading past its end.
  const std::string& line = block.lines.at(4);
  size_t pos = 0;
  for (size_t i = 0; i < block.values.size(); ++i) {
    // Four spaces separate the fourth and fifth cells, so cells start at 0, 8, 16, 24 and then 36.
    // Without this skip the fifth and later cells would be cut in the wrong place.
    if (i == 4) pos += 4;
    out.push_back(line.substr(pos, 8));
    pos += 8;
  }
  return out;
}

TEST(AnisotropyFactors, PositiveValues) {
  const auto block = ComputeAnisotropyFactors(Select({4, 6, 35}), 1.1f, 1.0f, 0.9f);
  EXPECT_EQ(block.lines[0], "           Anisotropy factors (principal values positive)");
  // The first two values agree with k1 / k3 = 1.1 / 0.9 = 1.222 and 100 * (k1 - k3) / k1 = 18.182.
  EXPECT_EQ(Printed({4, 6, 35}, 1.1f, 1.0f, 0.9f),
            (std::vector<std::string>{"   1.222", "  18.182", "   0.997"}));
  // Every formula gives a value for this specimen.
  for (int n = 1; n <= FACTOR_FORMULA_COUNT; ++n) {
    EXPECT_NE(ComputeAnisotropyFactor(n, 1.1f, 1.0f, 0.9f), FACTOR_ERROR_VALUE) << n;
  }
  // The deviations from the mean 1.0 are 0.1, 0 and -0.1, their squares add up to 0.02, and the
  // expected value is about 0.01667.
  EXPECT_NEAR(ComputeAnisotropyFactor(1, 1.1f, 1.0f, 0.9f), 7.5 * 0.02 / 9, 1e-6);
  EXPECT_NEAR(ComputeAnisotropyFactor(25, 1.1f, 1.0f, 0.9f), 1, 1e-5);
}

TEST(AnisotropyFactors, NegativeValuesUseMagnitudes) {
  const auto block = ComputeAnisotropyFactors(Select({4}), -0.9f, -1.0f, -1.1f);
  EXPECT_EQ(block.lines[0], "           Anisotropy factors (principal values negative)");
  // The same figures as for 1.1, 1.0, 0.9: once the signs are dropped, the largest magnitude is
  // k3, so it must take the place of k1. Plain k1 / k3 would print 0.818 for factor 4.
  EXPECT_EQ(Printed({4, 6}, -0.9f, -1.0f, -1.1f),
            (std::vector<std::string>{"   1.222", "  18.182"}));
}

TEST(AnisotropyFactors, MixedValues) {
  const auto block = ComputeAnisotropyFactors(Select({2}), 0.2f, 0.0f, -0.2f);
  EXPECT_EQ(block.lines[0], "           Anisotropy factors (principal values mixed)");
  // A factor without a value leaves eight spaces, so its neighbours keep their columns. Factor 4
  // still works with mixed signs: 0.2 / -0.2 = -1.
  EXPECT_EQ(Printed({2, 3, 5, 14, 31, 4, 25}, 0.2f, 0.0f, -0.2f),
            (std::vector<std::string>{"        ", "        ", "        ", "        ", "        ",
                                      "  -1.000", "   1.000"}));
  // Factor 14 has a value only when k2 and k3 are both negative.
  EXPECT_NE(ComputeAnisotropyFactor(14, 0.2f, -0.1f, -0.2f), FACTOR_ERROR_VALUE);
}

TEST(AnisotropyFactors, EqualValues) {
  EXPECT_EQ(Printed({2, 3, 19, 25, 31, 1, 4}, 1, 1, 1),
            (std::vector<std::string>{"        ", "        ", "        ", "        ", "        ",
                                      "   0.000", "   1.000"}));
}

TEST(AnisotropyFactors, NumbersWithoutFormula) {
  for (int n : {0, -3, 39, 45, 32767}) {
    EXPECT_EQ(ComputeAnisotropyFactor(n, 1.1f, 1.0f, 0.9f), FACTOR_ERROR_VALUE) << n;
  }
  // Number 39 has an item text of its own but no formula, so the loop above expects the error
  // value for it as well.
  EXPECT_EQ(FactorItemText(39), "Return to new input of parameters !");
  EXPECT_EQ(FactorItemText(40), NO_SUCH_FACTOR_TEXT);
  EXPECT_EQ(FactorItemText(0), NO_SUCH_FACTOR_TEXT);
}

TEST(AnisotropyFactors, ColumnGapBeforeTheFifthFactor) {
  FactorSelection six = Select({4, 6, 9, 13, 35, 1});
  six.name(1) = "P";
  six.name(2) = "LONGNAME99";  // cut to 8
  auto block = ComputeAnisotropyFactors(six, 1.1f, 1.0f, 0.9f);
  ASSERT_EQ(block.lines.size(), 6u);
  EXPECT_EQ(block.lines[1], "");
  // A name fills its whole cell when it has eight characters or more, so LONGNAME runs straight
  // into F9. The names have the same four-space gap as the values below them.
  EXPECT_EQ(block.lines[2], "P       LONGNAMEF9      F13         F35     F1      ");
  EXPECT_EQ(block.lines[3], "");
  EXPECT_EQ(block.lines[4].size(), 6u * 8 + 4);
  EXPECT_EQ(block.lines[4].substr(32, 4), "    ");
  EXPECT_EQ(block.lines[5], "");

  block = ComputeAnisotropyFactors(Select({4, 6, 9}), 1.1f, 1.0f, 0.9f);
  EXPECT_EQ(block.lines[2], "F4      F6      F9      ");
  EXPECT_EQ(block.lines[4], "   1.222  18.182   1.100");
}

TEST(AnisotropyFactors, MaskSwitching) {
  // Three decimals fit up to 998.9 and down to -999, which takes the full eight columns. The
  // switch is not symmetric: +999 is already printed as a whole number. Values that are too wide
  // for the cell become blanks, not cut digits.
  EXPECT_EQ(FormatFactorValue(998.9f), " 998.900");
  EXPECT_EQ(FormatFactorValue(-999), "-999.000");
  EXPECT_EQ(FormatFactorValue(999), "     999");
  EXPECT_EQ(FormatFactorValue(1234.7f), "    1235");
  EXPECT_EQ(FormatFactorValue(-999999), " -999999");
  EXPECT_EQ(FormatFactorValue(-1000000), "        ");
  EXPECT_EQ(FormatFactorValue(2e6f), "        ");
  EXPECT_EQ(FormatFactorValue(FACTOR_ERROR_VALUE), "        ");
}

TEST(AnisotropyFactors, WritesTheBlockToTheReportAndPlacesTheCursor) {
  harness::ScopedTempDir dir;
  const std::filesystem::path path = "ARVIK.TMP";
  platform::AppendFile report;
  std::string error;
  ASSERT_TRUE(report.Open(path.string(), true, &error)) << error;
  platform::Screen screen;
  // Starting away from row 3, column 1 proves that printing itself moves the cursor there.
  screen.Locate(10, 40);
  const FactorSelection sel = Select({4, 6});
  PrintAnisotropyFactors(report, screen, sel, 1.1f, 1.0f, 0.9f);
  // Closing comes before reading back, so the comparison does not depend on output still in a
  // buffer.
  report.Close();
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorCol(), 1);
  const auto text = platform::ReadWholeFile(path.string());
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, AnisotropyFactorText(ComputeAnisotropyFactors(sel, 1.1f, 1.0f, 0.9f)));
  // The comparison above ties the file to AnisotropyFactorText; this one fixes the bytes
  // themselves, including the CR LF line ends and the empty line at the end.
  EXPECT_EQ(*text,
            "           Anisotropy factors (principal values positive)\r\n\r\n"
            "F4      F6      \r\n\r\n   1.222  18.182\r\n\r\n");
}

}  // namespace
}  // namespace lib
