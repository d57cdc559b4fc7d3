/*
 * Checks the text layout of the bulk list and the arithmetic of a series value, without a screen
 * or bridge.
 */
#include "arvik/bulk_list.h"

#include <gtest/gtest.h>

#include <string>

namespace arvik {
namespace {

TEST(BulkList, HeaderAndLines) {
  EXPECT_EQ(BulkListHeader(),
            "                      N     Specimen          Bulk\r\n"
            "\r\n");
  // The number ends in column 23, the name starts in column 31 and the value fills columns 44 to
  // 53. The exponent is a multiple of three, so 2.345e-4 prints as 234.5E-06.
  std::string line = BulkListLine(3, "ROCK-7", 2.345e-4f);
  EXPECT_EQ(line, std::string(22, ' ') + "3" + std::string(7, ' ') + "ROCK-7" +
                      std::string(7, ' ') + " 234.5E-06\r\n");
  EXPECT_EQ(line.substr(20, 3), "  3");
  EXPECT_EQ(line.substr(30, 6), "ROCK-7");
  EXPECT_EQ(line.substr(43, 10), " 234.5E-06");
}

TEST(BulkList, EmptyNameLeavesBlanks) {
  EXPECT_EQ(BulkListLine(12, "", -1.5e-6f),
            std::string(21, ' ') + "12" + std::string(20, ' ') + "-1.500E-06\r\n");
}

TEST(BulkList, LongNameMovesTheValueToTheNextLine) {
  // The name reaches past column 44: the value goes to column 44 of a new line.
  std::string line = BulkListLine(1, "A-VERY-LONG-SPECIMEN-NAME", 1e-6f);
  EXPECT_EQ(line,
            "                      1       A-VERY-LONG-SPECIMEN-NAME\r\n"
            "                                            1.000E-06\r\n");
}

TEST(BulkList, SeriesValue) {
  // The reading less the holder is 120e-6; scaled by 10/8 it gives 150e-6.
  EXPECT_FLOAT_EQ(BulkSeriesValue(110e-6f, -10e-6f, 10.0f, 8.0f), 150e-6f);
}

}  // namespace
}  // namespace arvik
