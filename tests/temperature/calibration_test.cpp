// ETAL and CALIB of the curve screen: the statistics of the three readings, and the functions
// against the simulated bridge with the standard in the coil.

#include "temperature/calibration.h"

#include <gtest/gtest.h>

#include "lib/settings.h"
#include "platform/keys.h"
#include "run_fixture.h"
#include "sim/faults.h"
#include "temperature/variant.h"

namespace temperature_test {
namespace {

using platform::Key;
using temperature::EvaluateCalibration;

const Key CTRL_Q = Key::Char(platform::CHAR_CTRL_Q);

TEST(CalibrationStatistics, WorkedSeries) {
  const auto r = EvaluateCalibration(2.000e-3f, {2.10e-3f, 2.00e-3f, 2.20e-3f}, {1, 2, 3});
  EXPECT_NEAR(r.mean, 2.10e-3, 1e-9);
  EXPECT_NEAR(r.gain, 0.9524, 1e-4);
  EXPECT_TRUE(r.accepted);
  EXPECT_NEAR(r.deviations[0], 0, 1e-9);
  EXPECT_NEAR(r.deviations[1], -1.0e-4, 1e-9);
  EXPECT_NEAR(r.deviations[2], 1.0e-4, 1e-9);
  EXPECT_NEAR(r.standard_deviation, 1.0e-4, 1e-9);
  EXPECT_FLOAT_EQ(r.mean_drift, 2);
}

TEST(CalibrationStatistics, AcceptanceWindow) {
  struct Case {
    float mean_fraction;  // of the nominal value
    bool accepted;
  };
  const Case cases[] = {
      {1.0f, true},   {1.21f, false},  // outside the reading window
      {0.81f, false},                  // inside it, but the gain 1.2346 is refused
      {0.84f, true},  {1.2f, true},    // the bounds belong to the window
  };
  for (const Case& c : cases) {
    const float s = 1e-3f, m = c.mean_fraction * s;
    EXPECT_EQ(EvaluateCalibration(s, {m, m, m}, {0, 0, 0}).accepted, c.accepted) << c.mean_fraction;
  }
}

TEST(CalibrationStatistics, AMeanOfZeroIsRefused) {
  // With a nominal value of 0 a mean of 0 lies in the window, but gives no gain.
  const auto r = EvaluateCalibration(0, {0, 0, 0}, {0, 0, 0});
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.gain, 0);
}

class Calibration : public RunTest {
 protected:
  Calibration() : RunTest(temperature::TEVIK_VARIANT) {}
  std::string Record(int item) {
    lib::LibraryCommon common;
    common.settings_file_name = "TEVIK.SAV";
    return lib::ReadSettingsRecord(common, static_cast<int16_t>(item)).value_or("");
  }
  float Item(int item) {
    lib::LibraryCommon common;
    common.settings_file_name = "TEVIK.SAV";
    return lib::ReadSettingsItem(common, static_cast<int16_t>(item))->value;
  }
  void SetEtal(float value) {
    lib::LibraryCommon common;
    common.settings_file_name = "TEVIK.SAV";
    ASSERT_TRUE(lib::WriteSettingsItem(common, 2, value, "ETAL"));
  }
};

TEST_F(Calibration, AcceptedGainIsWritten) {
  const std::string etal = Record(2);
  AnswerDialog("c1");
  PressWhenLabel(3, "CALIB");
  s.keys().When(23, 1, "--> Press any key to complete calibration", "\r");
  s.keys().When(25, LabelColumn(5), "START ", CTRL_Q);
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  EXPECT_EQ(Count("4"), 1);
  EXPECT_EQ(Count("R"), 2);
  EXPECT_EQ(Count("H0000"), 0) << "TEVIK sends no heater command for CALIB";
  // The simulated bridge reads the standard with the gain of the example file.
  EXPECT_NEAR(Item(3), 1.04, 0.02);
  EXPECT_EQ(Record(3).substr(25, 23), "GAIN                  |");
  EXPECT_EQ(Record(2), etal);
}

TEST_F(Calibration, RefusedGainKeepsTheStoredOne) {
  SetEtal(0.05f);  // twice the standard: the mean is half the nominal value
  const std::string gain = Record(3);
  AnswerDialog("c2");
  PressWhenLabel(3, "CALIB");
  s.keys().When(23, 1, "--> Press any key to abort calibration", "\r");
  s.keys().When(25, LabelColumn(5), "START ", CTRL_Q);
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  EXPECT_EQ(Record(3), gain);
  EXPECT_EQ(Count("R"), 2);
  EXPECT_FALSE(s.sound().events().empty());
}

TEST_F(Calibration, EtalWritesTheStandardAndResetsTheGain) {
  AnswerDialog("c3");
  PressWhenLabel(2, " ETAL ");
  s.keys().When(11, 1, "Any changes [Y/N] ", "y0.03\r");
  s.keys().When(25, LabelColumn(5), "START ", CTRL_Q);
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  EXPECT_FLOAT_EQ(Item(2), 0.03f);
  EXPECT_FLOAT_EQ(Item(3), 1.0f);
}

TEST_F(Calibration, EtalAnsweredNoWritesNothing) {
  const std::string before = harness::ReadBytes("TEVIK.SAV");
  AnswerDialog("c4");
  PressWhenLabel(2, " ETAL ");
  s.keys().When(11, 1, "Any changes [Y/N] ", "n");
  s.keys().When(25, LabelColumn(5), "START ", CTRL_Q);
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  EXPECT_EQ(harness::ReadBytes("TEVIK.SAV"), before);
}

// "E8 BAD COOLING" during the series: the cooling test runs again, then the menu; the stored
// gain is in force at once and the automatic range is restored before the menu.
TEST_F(Calibration, BadCoolingDuringTheSeriesRestoresRangeAndGain) {
  int b_count = 0;
  float gain_at_range = 0;
  policy.hook = [&](sim::TemperatureDevice& d, const std::string& command) {
    if (command == "B" && ++b_count == 2)
      d.faults().Add(sim::MakeFault(sim::FaultKind::BadCooling, "B"));
    if (command == "R" && program_) gain_at_range = program_->common.bulk_gain;
  };
  AnswerDialog("c5");
  PressWhenLabel(3, "CALIB");
  // Back in the menu after the cooling test: this time Ctrl+Q.
  s.keys().When(25, 1, "F1:temp", CTRL_Q);
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  const auto& c = device.Commands();
  const auto bad = std::find(c.begin() + 1, c.end(), "B") + 1;  // the second "B"
  ASSERT_NE(bad, c.end());
  EXPECT_EQ(std::count(bad, c.end(), "C"), 2) << "two OK replies pass the test again";
  EXPECT_EQ(c.back(), "R") << "the automatic range before the menu";
  EXPECT_FLOAT_EQ(gain_at_range, 1.04f);
  EXPECT_EQ(device.Ranges().manual, 0);
  EXPECT_FLOAT_EQ(Item(3), 1.04f);
}

}  // namespace
}  // namespace temperature_test
