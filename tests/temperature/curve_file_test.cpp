/*
 * Pins down the text format of the curve file and how it is written. CurveFileHeader and CurveLine
 * build lines of matching columns; WriteCurveFileHeader puts the first into an open file and
 * AppendCurveLine adds data lines by path. ReadFirstLine and LooksLikeCurveFile together decide
 * whether an existing file deserves the overwrite question. Expected texts are spelled out blank
 * by blank, since column positions are part of the format.
 */
#include "temperature/curve_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/harness/lab_files.h"
#include "tests/harness/temp_dir.h"

namespace temperature {
namespace {

// These heads take 68 columns; a blank and the eight-character name bring the header to 77.
const std::string HEADS = "  TEMP    TSUSC     CSUSC NSUSC       BULKS    FERRT    FERRB   TIME";

// A short name is padded on the left and a long one loses its beginning: "ABCDEFGHIJ" becomes
// "CDEFGHIJ". An empty name leaves eight blanks, so the width never depends on the name.
TEST(CurveFileHeader, NameRightAlignedOverTheNinthField) {
  struct Case {
    const char* name;
    const char* tail;
  } cases[] = {
      {"   EMPTY", "   EMPTY"},   {"  NONAME", "  NONAME"}, {"ABCD", "    ABCD"},
      {"ABCDEFGHIJ", "CDEFGHIJ"}, {"", "        "},         {"12345678", "12345678"},
  };
  for (const auto& c : cases) {
    std::string header = CurveFileHeader(c.name);
    EXPECT_EQ(header, HEADS + " " + c.tail) << c.name;
    EXPECT_EQ(header.size(), 77u);
  }
  // Each head ends where its field of the data line ends.
  std::string line = CurveLine(1, 1e-6f, 1);
  // The numbers are columns counted from 1, so index end - 1 is the last character of a field and
  // index end the blank after it. Column 6 holds the P of TEMP and the last digit of the
  // temperature.
  for (std::size_t end : {6u, 15u, 25u, 31u, 43u, 52u, 61u, 68u}) {
    EXPECT_NE(HEADS[end - 1], ' ') << end;
    EXPECT_NE(line[end - 1], ' ') << end;
    EXPECT_EQ(line[end], ' ') << end;
  }
}

// Susceptibility is printed in units of 1E-06 SI: 1.234e-5 becomes 12.3. A number too wide for its
// field is marked with "%" and printed whole, which makes the line longer: 12345.6 needs seven
// places where TEMP has six. 100000 seconds just fills its six and gets no mark.
TEST(CurveLine, FieldsRoundedRightAlignedAndOverflowing) {
  struct Case {
    float temperature, susceptibility;
    int seconds;
    const char* first_two;  // TEMP and TSUSC
    const char* time;
  } cases[] = {
      {-195.25f, 1.234e-5f, 0, "-195.3     12.3", "     0"},
      {20.04f, -3.5e-7f, 61, "  20.0     -0.4", "    61"},
      {699.96f, 0.02f, 32400, " 700.0  20000.0", " 32400"},
      {12345.6f, 2.5f, 100000, "%12345.6 %2500000.0", "100000"},
  };
  // CurveLine takes only temperature, susceptibility and time, so the fields between them are
  // zeros in each case.
  const std::string zeros = "     0.00 0.000           0        0        0 ";
  for (const auto& c : cases) {
    std::string line = CurveLine(c.temperature, c.susceptibility, c.seconds);
    EXPECT_EQ(line, std::string(c.first_two) + " " + zeros + c.time + "        0") << c.temperature;
  }
  EXPECT_EQ(CurveLine(0, 0, 0).size(), 77u);
}

// An empty file has no first line, while a lone line end gives an empty one; neither leads to the
// question. A line ended by LF alone, or by the end of the file, still counts.
TEST(CurveFile, FirstLineDecidesTheOverwriteQuestion) {
  harness::ScopedTempDir dir;
  struct Case {
    const char* bytes;
    std::optional<std::string> first;
    bool asks;
  } cases[] = {
      {"", std::nullopt, false},
      {"\r\n", "", false},
      {"  TEMP    TSUSC\r\n 20.0\r\n", "  TEMP    TSUSC", true},
      {"time  susc\n", "time  susc", true},
      {"Temp Time\r\n", "Temp Time", false},  // the search is case-sensitive
      {"some notes", "some notes", false},
  };
  for (const auto& c : cases) {
    harness::WriteBytes("probe.cur", c.bytes);
    auto first = ReadFirstLine("probe.cur");
    EXPECT_EQ(first, c.first) << c.bytes;
    // The test for a value comes first because a missing or empty file gives nothing to
    // dereference.
    EXPECT_EQ(first && LooksLikeCurveFile(*first), c.asks) << c.bytes;
  }
  EXPECT_FALSE(ReadFirstLine("missing.cur"));
  // A file without line ends is read only as far as its start.
  harness::WriteBytes("blob.cur", std::string(100000, 'x') + "TEMP");
  // The "TEMP" behind 100000 other characters lies beyond the limit and is not seen.
  EXPECT_EQ(ReadFirstLine("blob.cur")->size(), FIRST_LINE_LIMIT);
}

TEST(CurveFile, HeaderReplacesTheFileAndLinesAppend) {
  harness::ScopedTempDir dir;
  harness::WriteBytes("run.cur", "old contents that are longer than the header ...\r\n");
  std::string error;
  platform::AppendFile file;
  ASSERT_TRUE(file.Open("run.cur", true, &error)) << error;
  ASSERT_TRUE(WriteCurveFileHeader(file, "  NONAME", &error)) << error;
  // The file is closed first because AppendCurveLine opens the same path for itself.
  file.Close();
  ASSERT_TRUE(AppendCurveLine("run.cur", 20, 1e-5f, 0, &error)) << error;
  EXPECT_EQ(harness::ReadBytes("run.cur"),
            CurveFileHeader("  NONAME") + "\r\n" + CurveLine(20, 1e-5f, 0) + "\r\n");
  EXPECT_FALSE(AppendCurveLine("no-such-dir/run.cur", 20, 0, 1, &error));
  EXPECT_NE(error.find("no-such-dir/run.cur"), std::string::npos) << error;
}

TEST(CurveFile, FullDiskIsReportedNotClaimed) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::string error;
  platform::AppendFile file;
  // The device can be opened but refuses writes for lack of space, so the failure has to come from
  // WriteCurveFileHeader, with the path in its message.
  ASSERT_TRUE(file.Open("/dev/full", false, &error)) << error;
  EXPECT_FALSE(WriteCurveFileHeader(file, "   EMPTY", &error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}

}  // namespace
}  // namespace temperature
