// The item map of TEVIKL.SAV and TEVIK.SAV: the example files, rounding of integer items, the
// rate-change temperature, and writes that leave the rest of the file as it was.

#include "temperature/settings.h"

#include <gtest/gtest.h>

#include "lib/settings.h"
#include "temperature_fixture.h"

namespace temperature_test {
namespace {

using temperature::LoadTemperatureSettings;
using temperature::SettingsFault;
using temperature::TemperatureSettings;

// Loads each example file with that program's own item count, 14 for TEVIKL.SAV and 15 for
// TEVIK.SAV. One load fills two structures: the temperature items land in `s`, the bulk gain and
// range scale in `common`.
TEST(TemperatureSettings, ExampleFilesHoldTheirItemsAndAStandardSensor) {
  struct Case {
    const char* file;
    int items;
    int tmax, tmin;
  };
  for (const Case& c : {Case{"TEVIKL.SAV", 14, 20, -190}, Case{"TEVIK.SAV", 15, 700, 40}}) {
    lib::LibraryCommon common;
    common.settings_file_name = (EXAMPLES / c.file).string();
    TemperatureSettings s;
    const auto load = LoadTemperatureSettings(common, c.items, s);
    // A failed load ends the whole test here, since the values compared below would mean nothing.
    ASSERT_EQ(load.fault, SettingsFault::None) << c.file << " item " << load.item;
    // Records are 50 bytes each with nothing between them, so 14 items make 700 bytes and 15 make
    // 750.
    EXPECT_EQ(harness::ReadBytes(common.settings_file_name).size(), 50u * c.items);
    EXPECT_EQ(s.com_port, 1);
    EXPECT_EQ(s.tmax, c.tmax);
    EXPECT_EQ(s.tmin, c.tmin);
    EXPECT_FLOAT_EQ(s.sensor_r0, 100);
    EXPECT_FLOAT_EQ(s.sensor_a, 3.9083e-3f);
    EXPECT_FLOAT_EQ(s.sensor_b, -5.775e-7f);
    EXPECT_FLOAT_EQ(s.sensor_c, -4.183e-12f);
    EXPECT_FLOAT_EQ(common.bulk_gain, 1.04f);
    EXPECT_FLOAT_EQ(common.range_scale_constant, 1);
    // The ceiling is compared only for the file that has a 15th item.
    if (c.items == 15) {
      EXPECT_FLOAT_EQ(s.temp_ceiling, 7);
    }
    // Only as many items as the program knows are read: a 13-item file suffices for the
    // older programs' count.
    TemperatureSettings older;
    EXPECT_EQ(LoadTemperatureSettings(common, 13, older).fault, SettingsFault::None);
  }
}

TEST(TemperatureSettings, IntegerItemsRoundHalvesToEven) {
  harness::ScopedTempDir dir;
  harness::WriteBytes("TEVIK.SAV", harness::SettingsBytes({{1, ""},
                                                           {0.025f, "ETAL"},
                                                           {1, "GAIN"},
                                                           {650.5f, "TEMPMAX"},
                                                           {41.5f, "TEMPMIN"},
                                                           {2.5f, "HEAT RATE"},
                                                           {-0.5f, "LINGER"}}));
  lib::LibraryCommon common;
  common.settings_file_name = "TEVIK.SAV";
  TemperatureSettings s;
  EXPECT_EQ(LoadTemperatureSettings(common, 7, s).fault, SettingsFault::None);
  // All four inputs are exact ties in binary, so the tie rule alone decides: 650.5 gives 650, 41.5
  // gives 42, 2.5 gives 2 and -0.5 gives 0. Rounding halves away from zero would give 651, 42, 3
  // and -1.
  EXPECT_EQ(s.tmax, 650);
  EXPECT_EQ(s.tmin, 42);
  EXPECT_EQ(s.heat_rate, 2);
  EXPECT_EQ(s.linger_minutes, 0);
}

// The expected values fit tmin plus 0.7 of the span, rounded to whole tens: 40 + 0.7 * 660 = 502
// gives 500. The last case is a tie, 50 + 35 = 85, and goes to the even ten, 80.
TEST(TemperatureSettings, RateChangeTemperature) {
  EXPECT_EQ(temperature::ComputeRateChangeTemperature(700, 40), 500);  // 50.2 -> 50
  EXPECT_EQ(temperature::ComputeRateChangeTemperature(650, 50), 470);  // 47 -> 47
  EXPECT_EQ(temperature::ComputeRateChangeTemperature(100, 50), 80);   // 8.5 -> 8
}

TEST(TemperatureSettings, WriteReplacesOneRecordAndNeverCreatesTheFile) {
  harness::ScopedTempDir dir;
  lib::LibraryCommon common;
  common.settings_file_name = "TEVIK.SAV";
  std::string error;
  // Must run before the example file is copied in, because it needs the file to be absent.
  EXPECT_FALSE(temperature::WriteTemperatureItem(common, 6, 3, &error));
  EXPECT_FALSE(std::filesystem::exists("TEVIK.SAV"));

  std::filesystem::copy_file(EXAMPLES / "TEVIK.SAV", "TEVIK.SAV");
  const std::string before = harness::ReadBytes("TEVIK.SAV");
  ASSERT_TRUE(temperature::WriteTemperatureItem(common, 6, 3, &error)) << error;
  std::string expected = before;
  // Items count from 1, so item 6 starts at byte 250. Comparing the whole file also proves that
  // the other records kept their bytes.
  expected.replace(5 * 50, 50, lib::FormatSettingsRecord(3, "HEAT RATE"));
  EXPECT_EQ(harness::ReadBytes("TEVIK.SAV"), expected);

  // A file whose lines were changed by hand is not written into.
  harness::WriteBytes("TEVIK.SAV", " 1\n" + before.substr(50));
  // The first record is now 3 bytes instead of 50, which moves item 4 from byte 150 to 103; a
  // write at the usual offset would hit the wrong record.
  EXPECT_FALSE(temperature::WriteTemperatureItem(common, 4, 650, &error));
  EXPECT_EQ(harness::ReadBytes("TEVIK.SAV"), " 1\n" + before.substr(50));
}

}  // namespace
}  // namespace temperature_test
