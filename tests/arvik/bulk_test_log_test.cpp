/*
 * Checks the text that goes into the bulk test's log, calling the formatting functions directly
 * with fixed dates and readings. Serial numbers and the file name come first, then the title,
 * heading, reading and result lines. Offsets are zero-based and every line must end in CR LF, so a
 * changed field width shows up as a shifted column.
 */
#include "arvik/bulk_test_log.h"

#include <gtest/gtest.h>

#include <string>

namespace arvik {
namespace {

// One, two or four digits pass; three, five, none, or "00" do not. The last two digits end up in a
// file name, so the path separators are tried as well.
TEST(BulkTestLog, SerialNumbers) {
  struct Case {
    const char* serial;
    bool accepted;
  } cases[] = {
      {"1023", true}, {"5", true},   {"07", true},  {"100", false}, {"12345", false},
      {"", false},    {"A1", false}, {"00", false}, {"1/", false},  {"2\\", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SerialNumberAccepted(c.serial), c.accepted) << c.serial;
}

// Month, day, hour and minute form the name and seconds are dropped; the extension takes at most
// two final serial digits, so 1023 gives B23.
TEST(BulkTestLog, NameFromDateTimeAndSerial) {
  EXPECT_EQ(BulkTestLogName("12-27-2026", "09:05:59", "1023"), "12270905.B23");
  EXPECT_EQ(BulkTestLogName("01-02-2027", "23:59:00", "7"), "01022359.B7");
}

TEST(BulkTestLog, TitleCutsTheRemark) {
  std::string line = BulkTestTitleLine("abcdefghijklmnopqrstuvwxyz0123", "12-27-2026", "09:05:59");
  EXPECT_EQ(line,
            "BULK TEST BXM-5S       abcdefghijklmnopqrstuvwxy       12-27-2026  09:05:59\r\n");
  EXPECT_EQ(line.find("12-27-2026"), 55u);
}

TEST(BulkTestLog, HeadsAndReadingLines) {
  EXPECT_EQ(BulkTestHeadsLine(), "  N     Range          Bulk      StErr        Drift\r\n");
  std::string line = BulkTestReadingLine(3, 2, 1.2345e-4f, -2.5e-9f);
  EXPECT_EQ(line, "  3       2         123.5E-06               -2.5E-09\r\n");
  EXPECT_EQ(line.substr(19, 10), " 123.5E-06");
  EXPECT_EQ(line.substr(44, 8), "-2.5E-09");
}

TEST(BulkTestLog, FailedReadingIsLoggedWithZeros) {
  EXPECT_EQ(BulkTestReadingLine(0, 0, 0, 0),
            "  0       0         0.000E+00                0.0E+00\r\n");
}

// Exponents move in steps of three: 3.1e-8 becomes 31.E-09.
TEST(BulkTestLog, ResultLine) {
  std::string line =
      BulkTestResultLine("1023", 20, 1.2345e-4f, 3.1e-8f, 1e-9f, "12-27-2026", "09:06:40");
  EXPECT_EQ(line.substr(0, 19), "SN: 051023 N= 20   ");
  EXPECT_EQ(line.substr(19, 10), " 123.5E-06");
  EXPECT_EQ(line.substr(31, 8), " 31.E-09");
  EXPECT_EQ(line.substr(44, 8), " 1.0E-09");
  EXPECT_EQ(line.substr(52), "   12-27-2026  09:06:40\r\n");
  EXPECT_EQ(BulkTestSeparatorLine(), " \r\n");
}

TEST(BulkTestLog, LargeCountStillOnOneLine) {
  std::string line = BulkTestResultLine("1023", 32767, 0, 0, 0, "12-27-2026", "09:06:40");
  EXPECT_EQ(line.find("\r\n"), line.size() - 2);
}

}  // namespace
}  // namespace arvik
