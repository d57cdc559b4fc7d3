/*
 * Pins the text format of the settings file and the way single records are written, read and
 * checked in it. The format tests turn a value and name into a 50-byte record and parse it back,
 * then feed in hand-typed lines to fix how loosely the parser reads. The file tests share a
 * fixture holding one file name, write either through the library or as raw bytes, and read again
 * from disk. Record n starts at byte 50 * (n - 1), so a line of another length shifts all that
 * follow it.
 */
#include "lib/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "tests/harness/temp_dir.h"

namespace lib {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { common_.settings_file_name = "ARVIK.SAV"; }
  void WriteRaw(const std::string& bytes) {
    // Binary mode keeps CR LF as the two bytes given. The stream is a temporary, so the file is
    // flushed and closed before the next statement reads it.
    std::ofstream(common_.settings_file_name, std::ios::binary) << bytes;
  }
  std::string Raw() { return platform::ReadWholeFile(common_.settings_file_name).value_or(""); }

  harness::ScopedTempDir dir_;
  LibraryCommon common_;
};

TEST(SettingsRecord, ByteLayout) {
  // The value fills 25 bytes, the name 22, then come the bar at index 47 and CR LF. A positive
  // number keeps a blank in the sign place, and a zero before the point is dropped, as in -.25.
  const struct {
    float value;
    const char* name;
    const char* record;
  } cases[] = {
      {1.5f, "ETALB", " 1.5                     ETALB                 |\r\n"},
      {-0.25f, "DELTA", "-.25                     DELTA                 |\r\n"},
      {0, "HOLDER", " 0                       HOLDER                |\r\n"},
      {1e-10f, "ACT VOL", " 1E-10                   ACT VOL               |\r\n"},
      {10, "A NAME LONGER THAN 22 CHARS", " 10                      A NAME LONGER THAN 22 |\r\n"},
  };
  for (const auto& c : cases) {
    const std::string r = FormatSettingsRecord(c.value, c.name);
    EXPECT_EQ(r, c.record);
    ASSERT_EQ(r.size(), 50u);
    EXPECT_EQ(r[47], '|');
    const SettingsItem back = ParseSettingsRecord(r);
    EXPECT_EQ(back.value, c.value);
    // The expected name follows the same cut and trim: the long one is cut after "22 ", and its
    // 22nd character, a blank, is then removed, leaving 21.
    std::string name = std::string(c.name).substr(0, 22);
    while (name.back() == ' ') name.pop_back();
    EXPECT_EQ(back.name, name);
  }
}

TEST(SettingsRecord, HandEditedRecords) {
  const struct {
    const char* record;
    float value;
    const char* name;
  } cases[] = {
      {" 2                  COM PORT\r\n", 2, "COM PORT"},  // no bar, short label
      {" 1.25 ETALB|\r\n", 1.25f, "ETALB|"},                // bar right after the name
      {"   -3.5E-06               HOLDER                |\r\n", -3.5e-6f, "HOLDER"},
      {"7,GAINA\r\n", 7, "GAINA"},         // comma as separator
      {"junk text here", 0, "text here"},  // no number reads as 0
      {"", 0, ""},
      {" 1E+99                   HUGE                  |\r\n", 3.40282347e38f, "HUGE"},
      {" NaN                     X                     |\r\n", 0, "X"},
      {" 4 A, B                  \r\n", 4, "A"},  // a comma ends the name
      {" 5\r\n 6                 NEXT LINE\r\n", 5, ""},
  };
  // The comparison is exact: 1E+99 must clamp to the largest float, and NaN must become 0 because
  // NaN never equals itself.
  for (const auto& c : cases) {
    const SettingsItem item = ParseSettingsRecord(c.record);
    EXPECT_EQ(item.value, c.value) << c.record;
    EXPECT_EQ(item.name, c.name) << c.record;
  }
}

TEST_F(SettingsFileTest, WriteThenReadAndExtend) {
  for (int16_t i = 1; i <= 9; ++i) {
    ASSERT_TRUE(
        WriteSettingsItem(common_, i, static_cast<float>(i) / 8, "ITEM" + std::to_string(i)));
  }
  EXPECT_EQ(fs::file_size(common_.settings_file_name), 9u * 50);
  ASSERT_TRUE(WriteSettingsItem(common_, 10, -12.75f, "ACT VOL"));
  EXPECT_EQ(fs::file_size(common_.settings_file_name), 10u * 50);
  // Record 10 begins at 9 * 50 = 450, so this also shows that the new record was appended directly
  // after the ninth.
  EXPECT_EQ(Raw().substr(450), "-12.75                   ACT VOL               |\r\n");

  // Read after write returns the written value to single precision; nothing is cached.
  ASSERT_TRUE(WriteSettingsItem(common_, 3, 1.2345678e-4f, "GAINB"));
  float v = 0;
  std::string name;
  ASSERT_TRUE(ReadSettingsItem(common_, 3, v, name));
  EXPECT_FLOAT_EQ(v, 1.2345678e-4f);
  EXPECT_EQ(name, "GAINB");
  ASSERT_TRUE(ReadSettingsItem(common_, 10, v, name));
  EXPECT_EQ(v, -12.75f);
  EXPECT_EQ(name, "ACT VOL");

  // A record the file does not hold is an error for the caller.
  EXPECT_FALSE(ReadSettingsItem(common_, 11).has_value());
  // Records are numbered from 1, so 0 and negative numbers are refused in the same way as a number
  // past the end.
  EXPECT_FALSE(ReadSettingsItem(common_, 0).has_value());
  EXPECT_FALSE(ReadSettingsItem(common_, -1).has_value());
}

TEST_F(SettingsFileTest, MissingOrEmptyFileAndHandEdits) {
  std::string error;
  EXPECT_FALSE(ReadSettingsItem(common_, 1, &error).has_value());
  EXPECT_NE(error.find("ARVIK.SAV"), std::string::npos);
  WriteRaw("");
  EXPECT_FALSE(ReadSettingsItem(common_, 1).has_value());

  // An edit seen by the next read; a last line without its line end still reads.
  WriteRaw(FormatSettingsRecord(1, "PORT") + " 0.5                     ETALB");
  auto item = ReadSettingsItem(common_, 2);
  ASSERT_TRUE(item.has_value());
  EXPECT_EQ(item->value, 0.5f);
  EXPECT_EQ(item->name, "ETALB");
  WriteRaw(FormatSettingsRecord(2, "PORT"));
  EXPECT_EQ(ReadSettingsItem(common_, 1)->value, 2.0f);
}

TEST_F(SettingsFileTest, RecordsThatNoLongerFallOnFiftyBytesAreFound) {
  const std::string good = FormatSettingsRecord(1, "PORT") + FormatSettingsRecord(2, "ETALB");
  std::string lf_only = good;
  // Erasing one byte at the match removes the CR and leaves the LF, so each record shrinks to 49
  // bytes. The loop ends when no CR LF pair is left.
  for (std::size_t at; (at = lf_only.find("\r\n")) != std::string::npos;) lf_only.erase(at, 1);
  std::string lengthened = good;
  // Byte 60 lies inside the second record, bytes 50 to 99, so the first record stays aligned and 2
  // is expected.
  lengthened.insert(60, "x");
  const struct {
    const char* what;
    std::string bytes;
    long expected;
  } cases[] = {
      {"well formed", good, 0},
      {"last record cut short", good + " 3", 0},
      {"LF line ends", lf_only + lf_only, 1},
      {"second line one longer", lengthened, 2},
  };
  for (const auto& c : cases) {
    WriteRaw(c.bytes);
    EXPECT_EQ(FirstMisalignedSettingsRecord(common_.settings_file_name), c.expected) << c.what;
  }
  // A file that does not exist gives 0 as well, so 0 alone does not prove that there is a file.
  EXPECT_EQ(FirstMisalignedSettingsRecord("NO_SUCH.SAV"), 0);
}

}  // namespace
}  // namespace lib
