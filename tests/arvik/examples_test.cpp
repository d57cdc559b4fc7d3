// The example laboratory directory is what a newcomer starts from: its files must be sound and
// let a measurement run at once.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "lib/pafa_file.h"
#include "lib/settings.h"
#include "platform/files.h"
#include "tests/arvik/shell_fixture.h"
#include "tests/harness/screen_assert.h"

namespace arvik_test {
namespace {

// ROCKMAG_TEST_DATA is supplied by the build, and the examples lie two levels above it. The tests
// that check file contents read there directly and leave the directory untouched.
const std::filesystem::path EXAMPLES =
    std::filesystem::path(ROCKMAG_TEST_DATA) / ".." / ".." / "examples";

// Puts the files into the current directory under their own names, where the program opens them.
// Without overwrite_existing, copy_file would throw when a settings file is already there.
void CopyExamples() {
  for (const char* name : {"ARVIK.SAV", "PAFA.SAV", "ARVIK.HLP"})
    std::filesystem::copy_file(EXAMPLES / name, name,
                               std::filesystem::copy_options::overwrite_existing);
}

TEST(Examples, SettingsFileHoldsElevenCalibratedItems) {
  auto bytes = platform::ReadWholeFile((EXAMPLES / "ARVIK.SAV").string());
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), 11u * lib::SETTINGS_RECORD_LEN);
  lib::LibraryCommon common;
  common.settings_file_name = (EXAMPLES / "ARVIK.SAV").string();
  // Indexed by item - 1. A nullptr, as for items 1 and 11, means that the name is not compared;
  // the record must still be readable.
  const char* labels[] = {nullptr,  "ETALB",   "GAINB",   "ETALA",   "GAINA", "DELTA",
                          "HOLDER", "HOLDERC", "HOLDERS", "ACT VOL", nullptr};
  for (int item = 1; item <= 11; ++item) {
    // Items count from 1 and records are 50 bytes long, so item 3 starts at byte 100. Each record
    // ends in a bar and CR LF at its bytes 47 to 49.
    const std::string record = bytes->substr((item - 1) * 50, 50);
    EXPECT_EQ(record.substr(47), "|\r\n") << item;
    auto read = lib::ReadSettingsItem(common, static_cast<int16_t>(item));
    ASSERT_TRUE(read) << item;
    if (labels[item - 1]) {
      EXPECT_EQ(read->name, labels[item - 1]);
    }
  }
  EXPECT_EQ(lib::ReadSettingsItem(common, 1)->value, 1.0f);  // COM1
  // A GAINB of exactly 1 counts as not calibrated and sends a spin measurement to the warning and
  // AUX, so the example must hold another value.
  EXPECT_NE(lib::ReadSettingsItem(common, 3)->value, 1.0f);  // calibrated
  const float holder = lib::ReadSettingsItem(common, 7)->value;
  // The same window is tested before a measurement. A holder outside it would lead a newcomer to
  // the warning instead of a reading.
  EXPECT_GE(holder, -20e-6f);
  EXPECT_LE(holder, 5e-6f);
  EXPECT_GT(lib::ReadSettingsItem(common, 10)->value, 0.0f);
  EXPECT_GT(lib::ReadSettingsItem(common, 11)->value, 0.0f);
}

TEST(Examples, PafaFileHasBothSectionsValid) {
  lib::PafaFile pafa;
  ASSERT_TRUE(pafa.Open((EXAMPLES / "PAFA.SAV").string(), false));
  EXPECT_TRUE(pafa.IsMarker(lib::PAFA_PARAMETERS_MARKER));
  EXPECT_TRUE(pafa.IsMarker(lib::PAFA_NUMBERS_MARKER));
  EXPECT_TRUE(pafa.IsMarker(lib::PAFA_NAMES_MARKER));
  EXPECT_EQ(pafa.Number(1), 12.0f);
}

TEST(Examples, HelpTextsFitTheViewerAndNameTheKeys) {
  struct HelpText {
    const char* file;
    std::vector<const char*> words;
  };
  const HelpText texts[] = {
      {"ARVIK.HLP",
       {"Ax1",    "Ax2",    "Ax3",    "Bulk3",       "Eval",   "ActVol", "Stop",
        "Kill",   "Etal",   "Cal",    "Hol",         "Orpar",  "Anfac",  "U/D",
        "Axis 1", "Axis 2", "Axis 3", "CALIBRATION", "HOLDER", "Ctrl+Q", "Press <CR>"}},
      {"MANVI.HLP",
       {"15dir", "Corr", "Eval", "ActVol", "Kill", "Etal", "Cal", "Hol", "Orpar", "Anfac", "Zero",
        "Next direction", "Direction to be repeated", "<SPACE>", "<CTRL+Q>"}},
  };
  for (const HelpText& help : texts) {
    auto text = platform::ReadWholeFile((EXAMPLES / help.file).string());
    ASSERT_TRUE(text) << help.file;
    auto lines = platform::ReadTextLines((EXAMPLES / help.file).string());
    ASSERT_TRUE(lines);
    for (const auto& line : *lines) EXPECT_LE(line.size(), 76u) << help.file << ": " << line;
    // The search is case-sensitive and runs over the whole text, so "CALIBRATION" does not stand
    // in for "Cal".
    for (const char* word : help.words)
      EXPECT_NE(text->find(word), std::string::npos) << help.file << ": " << word;
  }
}

using ExampleLaboratory = ShellScenario;

TEST_F(ExampleLaboratory, MeasuresAtOnce) {
  CopyExamples();
  PressAtMain(1);
  AfterMeasurement(1, CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_SCREEN_ROW(s.screen(), 5, 1, "   1");
}

TEST_F(ExampleLaboratory, HelpOpensTheViewerAndEscReturns) {
  CopyExamples();
  arvik::RegisterArvikScreens(shell);  // the program's own help, not the fixture's probe
  PressAtMain(7);
  // Character 27 is Esc. It is sent when the help title shows, and Ctrl+Q only when MAIN is back.
  s.keys().When(1, 24, "A R V I K   -   operator's help", platform::Key::Char(27));
  s.keys().When(1, 31, "MAIN  ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  // The viewer writes on page 2 and Esc brings page 1 back to the display. The help title can
  // therefore still be read from page 2 after the program has ended.
  EXPECT_EQ(s.screen().ShownPage(), 1);
  EXPECT_PAGE_ROW(s.screen(), 2, 1, 24, "A R V I K   -   operator's help");
  EXPECT_SCREEN_ROW(s.screen(), 1, 31, "MAIN  ");
}

}  // namespace
}  // namespace arvik_test
