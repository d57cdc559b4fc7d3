/*
 * Checks how ARVIK.SAV is read into the shell and how the actual volume is changed from the MAIN
 * screen. The loading tests write a file and call LoadSettings directly, so they set the file name
 * themselves; the others run the program with scripted keys and compare the file's bytes.
 */
#include "arvik/settings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lib/settings.h"
#include "platform/files.h"
#include "tests/arvik/shell_fixture.h"
#include "tests/harness/screen_assert.h"

namespace arvik_test {
namespace {

using SettingsTest = ShellScenario;

TEST_F(SettingsTest, LoadSettingsKeepsDeltaInRadiansAndDerivesTheReference) {
  auto settings = CalibratedSettings();
  settings[5].value = -20;  // DELTA, degrees
  WriteSettingsFile(settings);
  shell.common.settings_file_name = "ARVIK.SAV";
  arvik::LoadSettings(shell);
  // The file holds degrees and memory radians: -20 * pi / 180 = -0.349066.
  EXPECT_NEAR(shell.settings.delta, -0.349066f, 1e-5);
  EXPECT_FLOAT_EQ(shell.settings.anisotropy_reference, (2.5e-2f - 2.0e-2f) / 2);
  EXPECT_FLOAT_EQ(shell.common.bulk_gain, 1.04f);
  EXPECT_FLOAT_EQ(shell.settings.holder, -8e-6f);
  EXPECT_FLOAT_EQ(shell.settings.actual_volume, 10);
  EXPECT_FLOAT_EQ(shell.common.range_scale_constant, 1);
}

TEST_F(SettingsTest, ShortFileLeavesTheMissingItemsAsTheyWere) {
  auto settings = CalibratedSettings();
  // Cuts the file after DELTA, so GAINA (item 5) is still read while HOLDER (item 7) keeps the
  // 3e-6 set below.
  settings.resize(6);
  WriteSettingsFile(settings);
  shell.common.settings_file_name = "ARVIK.SAV";
  shell.settings.holder = 3e-6f;
  arvik::LoadSettings(shell);
  EXPECT_FLOAT_EQ(shell.settings.gaina, 0.97f);
  EXPECT_FLOAT_EQ(shell.settings.holder, 3e-6f);
}

TEST_F(SettingsTest, ActualVolumeUnchangedUnlessYes) {
  const auto before = platform::ReadWholeFile("ARVIK.SAV");
  PressAtMain(6);
  s.keys().When(11, 1, "Any changes [Y/N] ", "n");
  // Blanks in row 11 show that the question is gone, so Ctrl+Q is not taken as its answer.
  s.keys().When(11, 1, "    ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_EQ(platform::ReadWholeFile("ARVIK.SAV"), before);
}

TEST_F(SettingsTest, ActualVolumeTypedIsWrittenAsItemTen) {
  PressAtMain(6);
  s.keys().When(11, 1, "Any changes [Y/N] ", "y");
  s.keys().When(11, 19, "Y", "x\r");  // not a number: asked again
  s.keys().When(12, 1, "Redo from start", "12.5\r");
  s.keys().When(7, 1, "Actual volume", " ");
  s.keys().When(7, 1, "    ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const auto bytes = platform::ReadWholeFile("ARVIK.SAV");
  ASSERT_TRUE(bytes);
  // Records are 50 bytes long without gaps, so item 10 starts at byte 9 * 50 = 450.
  EXPECT_EQ(bytes->substr(9 * 50, 50), lib::FormatSettingsRecord(12.5f, "ACT VOL"));
  EXPECT_FLOAT_EQ(shell.settings.actual_volume, 12.5f);
}

}  // namespace
}  // namespace arvik_test
