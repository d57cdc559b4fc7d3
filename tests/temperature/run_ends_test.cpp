// The ways a temperature run ends besides the normal end, and what may happen in between:
// STOP with its cool-down wait, the run-time limit, the heating check, a run across midnight,
// bad cooling, a re-zeroing and a receive error during a run, the menu and a redraw mid-run.

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "run_fixture.h"
#include "sim/faults.h"
#include "temperature/measuring_cycle.h"
#include "temperature/variant.h"

namespace temperature_test {
namespace {

using platform::Key;
using temperature::TEVIK_VARIANT;
using temperature::TEVIKL_VARIANT;

const Key CTRL_Q = Key::Char(platform::CHAR_CTRL_Q);

bool HasLogLine(const std::string& log, const std::string& text) {
  // "mm-dd-yyyy hh:mm:ss" then the text, CR LF.
  for (std::size_t at = 0; (at = log.find(text + "\r\n", at)) != std::string::npos; ++at) {
    if (at >= 19 && log[at - 9] == ' ' && log[at - 17] == '-') return true;
  }
  return false;
}

class FurnaceEnds : public RunTest {
 protected:
  FurnaceEnds() : RunTest(TEVIK_VARIANT) {}
  // Adds a fault before the n-th "B" of the run.
  void FaultAtBulk(int n, sim::Fault fault) {
    policy.hook = [this, n, fault, count = 0](sim::TemperatureDevice& d,
                                              const std::string& command) mutable {
      if (command == "B" && ++count == n) d.faults().Add(fault);
    };
  }
  int DataLines(const std::string& name) { return static_cast<int>(CurveLines(name).size()) - 1; }
};

TEST_F(FurnaceEnds, StopWaitsWhileTooHotThenAsksForANewFile) {
  AnswerDialog("stop1");
  Start();
  s.keys().When(2, 1, "150: susc", Key::Function(5));
  // The script waits for the cool-down prompt (a key shortens its pause).
  s.keys().When(2, 1, "Wait, Temperature is too high", " ");
  s.keys().When(0, 1, "Enter file name", CTRL_Q);
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  EXPECT_EQ(Count("S"), 1);
  const auto& c = device.Commands();
  const auto stop = std::find(c.begin(), c.end(), "S");
  EXPECT_NE(std::find(stop, c.end(), "H0000"), c.end()) << "the heating goes off after the stop";
  EXPECT_EQ(device.HeaterPower(), 0);
  EXPECT_LT(device.Temperature(), 100.5);
  EXPECT_EQ(s.runtime().graphics().Mode(), platform::ScreenMode::Text);
  // STOP came during the bulk reading of point 151: that point is dropped with its pass.
  EXPECT_EQ(DataLines("stop1"), 150);
  EXPECT_EQ(Count("B"), 151);
}

TEST_F(FurnaceEnds, HeatingCheckNeedsMoreThanFiveDegrees) {
  EXPECT_TRUE(temperature::HeatingCheckPasses(25.1f, 20));
  EXPECT_FALSE(temperature::HeatingCheckPasses(25, 20));
  EXPECT_FALSE(temperature::HeatingCheckPasses(19, 20));
}

TEST_F(FurnaceEnds, AFurnaceThatDoesNotHeatEndsTheProgram) {
  auto config = RunConfig(temperature::UnitKind::Furnace);
  config.furnace.kelvin_per_unit = 0.02;  // a broken heater: hardly warms at all
  sim::TemperatureDevice weak(config);
  line_device = &weak;
  AnswerDialog("weak");
  Start();
  s.keys().When(1, 55, "< CR > abort program", "\r");
  EXPECT_EQ(RunProgram(), 1) << s.Dump();
  EXPECT_TRUE(ShownAnywhere("Execution Error")) << s.Dump();
  EXPECT_NE(RunLog().find("Wrong heating or temperature sensor\r\n"), std::string::npos);
  EXPECT_TRUE(HasLogLine(RunLog(), " Execution Error"));
  EXPECT_NE(weak.HeaterPower(), 0) << "the heating is left on";
  const auto lines = CurveLines("weak");
  const ParsedLine last = ParseCurveLine(lines.back());
  // The first check, at the first pass after 300 s, fails before its line is written.
  EXPECT_LE(last.time, 300);
  EXPECT_GT(last.time, 280);
}

TEST_F(FurnaceEnds, BadCoolingDuringARunIsFatal) {
  FaultAtBulk(5, sim::MakeFault(sim::FaultKind::BadCooling, "B"));
  AnswerDialog("e8");
  Start();
  s.keys().When(1, 55, "< CR > abort program", "\r");
  EXPECT_EQ(RunProgram(), 1) << s.Dump();
  // On the two text rows the reply has scrolled away under "Execution Error"; the log keeps it.
  EXPECT_TRUE(ShownAnywhere("Execution Error")) << s.Dump();
  EXPECT_NE(RunLog().find("E8 BAD COOLING   \r\n"), std::string::npos) << RunLog();
  EXPECT_TRUE(HasLogLine(RunLog(), " Execution Error"));
  EXPECT_EQ(DataLines("e8"), 4);
  EXPECT_EQ(Count("C"), 2) << "no cooling test during a run";
}

TEST_F(FurnaceEnds, ReZeroingDuringARunTakesANewReading) {
  FaultAtBulk(5, sim::ReplyFault("E7 ZEROING ERROR", "B"));
  AnswerDialog("e7");
  Start();
  s.keys().When(2, 1, "010: susc", Key::Function(5));
  s.keys().When(0, 1, "Enter file name", CTRL_Q);
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  EXPECT_EQ(Count("Z"), 2) << "the start-up's zeroing and the re-zeroing";
  // The "B" that drew the E7 gave no point: it was sent again.
  EXPECT_EQ(DataLines("e7"), 10);
  EXPECT_EQ(Count("B"), 12);
  const auto lines = CurveLines("e7");
  EXPECT_NE(ParseCurveLine(lines[4]).tsusc, ParseCurveLine(lines[5]).tsusc)
      << "point 5 is a reading of its own";
}

TEST_F(FurnaceEnds, ReceiveErrorInsideABulkBlockMeasuresAgain) {
  sim::Fault damaged = sim::MakeFault(sim::FaultKind::ReceiveError, "B");
  damaged.position = 300;
  FaultAtBulk(3, damaged);
  AnswerDialog("rx");
  Start();
  s.keys().When(2, 1, "005: susc", Key::Function(5));
  s.keys().When(0, 1, "Enter file name", CTRL_Q);
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  EXPECT_TRUE(HasLogLine(RunLog(), " -> New meas")) << RunLog();
  EXPECT_EQ(DataLines("rx"), 5);
  EXPECT_EQ(Count("B"), 7);
  EXPECT_EQ(Count("S"), 2) << "the block's stop and STOP";
}

TEST_F(FurnaceEnds, StopWithoutAPointFromTheCalibrationSeries) {
  float gain_after = 0;
  policy.hook = [&](sim::TemperatureDevice&, const std::string& command) {
    if (command == "T" && program_ && Count("S") == 1) gain_after = program_->common.bulk_gain;
  };
  AnswerDialog("cal");
  PressWhenLabel(3, "CALIB");
  PressWhenLabel(5, " STOP ");
  PressWhenLabel(5, "START ");
  s.keys().When(2, 1, "002: susc", CTRL_Q);
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  EXPECT_EQ(Count("4"), 1);
  EXPECT_EQ(Count("R"), 2) << "the start-up's and the one after the stopped series";
  EXPECT_FLOAT_EQ(gain_after, 1.04f) << "the stored gain again";
  EXPECT_EQ(device.Ranges().manual, 0) << "automatic range again";
  // The same curve file goes on: STOP before any point keeps the dialog's choice.
  EXPECT_EQ(DataLines("cal"), 2);
}

}  // namespace
}  // namespace temperature_test

namespace temperature_test {
namespace {

TEST_F(FurnaceEnds, MenuAndAxisLimitsDuringARunRedrawWithoutALineTwice) {
  float axis_top_after = 0;
  policy.hook = [&](sim::TemperatureDevice&, const std::string& command) {
    if (command == "B" && program_) axis_top_after = program_->axis_top_si;
  };
  AnswerDialog("menu");
  Start();
  s.keys().When(2, 1, "020: susc", Key::Function(1));
  // "<" is F2 for the menu's keyboard poll: fixed limits, which ask for a redraw.
  s.keys().When(25, 1, "F1:temp", "<1E-06\r1E-02\r");
  s.keys().When(2, 1, "030: susc", Key::Function(5));
  s.keys().When(0, 1, "Enter file name", CTRL_Q);
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  const auto lines = CurveLines("menu");
  EXPECT_EQ(DataLines("menu"), 30);
  EXPECT_EQ(Count("B"), 31);
  for (std::size_t i = 2; i < lines.size(); ++i)
    EXPECT_GT(ParseCurveLine(lines[i]).time, ParseCurveLine(lines[i - 1]).time) << i;
  EXPECT_FLOAT_EQ(axis_top_after, 1e-2f) << "the frame was drawn anew with the fixed limits";
}

TEST_F(FurnaceEnds, ALineThatCannotBeWrittenStopsTheRun) {
  policy.hook = [&](sim::TemperatureDevice&, const std::string& command) {
    // A full disk from point 8 on.
    if (command == "B" && program_ && program_->point_count == 8) {
      std::filesystem::remove("full.cur");
      std::filesystem::create_symlink("/dev/full", "full.cur");
    }
  };
  bool message = false;
  eyes.on_screen = [&] { message = message || ShownAnywhere("Cannot write "); };
  AnswerDialog("full");
  Start();
  s.keys().When(0, 1, "Enter file name", CTRL_Q);
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  EXPECT_TRUE(message);
  EXPECT_EQ(Count("S"), 1) << "stopped as STOP does";
  EXPECT_EQ(device.HeaterPower(), 0);
}

class LongRun : public RunTest {
 protected:
  LongRun() : RunTest(TEVIKL_VARIANT) {}
};

TEST_F(LongRun, NineHoursEndTheProgram) {
  // The cryostat is cooled again during the run: it never warms to Tmax.
  policy.hook = [&](sim::TemperatureDevice& d, const std::string& command) {
    if (command == "B" && program_ && program_->point_count == 20) d.FillNitrogen();
  };
  AnswerDialog("long", 'F');
  Start();
  s.keys().When(1, 55, "< CR > abort program", "\r");
  EXPECT_EQ(RunProgram(), 1) << s.Dump();
  EXPECT_TRUE(HasLogLine(RunLog(), " Too long execution")) << RunLog();
  const auto lines = CurveLines("long");
  const ParsedLine last = ParseCurveLine(lines.back());
  EXPECT_LE(last.time, 32400);
  EXPECT_GT(last.time, 32400 - 20);
  EXPECT_NE(device.HeaterPower(), 0) << "the heating is left on";
}

class MidnightRun : public RunTest {
 protected:
  MidnightRun() : RunTest(TEVIK_VARIANT, 86400.0 - 1800) {}
};

TEST_F(MidnightRun, RunSecondsKeepRisingPastMidnight) {
  AnswerDialog("night");
  Start();
  s.keys().When(2, 1, "300: susc", Key::Function(5));
  s.keys().When(0, 1, "Enter file name", CTRL_Q);
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  const auto lines = CurveLines("night");
  ASSERT_EQ(lines.size(), 301u);
  long last = -1;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const long t = ParseCurveLine(lines[i]).time;
    EXPECT_GT(t, last);
    EXPECT_LT(t - last, 30) << "no jump at midnight, line " << i;
    last = t;
  }
  EXPECT_GT(last, 1800) << "the run passed midnight";
}

}  // namespace
}  // namespace temperature_test

namespace temperature_test {
namespace {

// During a run only F1 and F5 act: F3 (CALIB before the run) and F10 (EXIT) do nothing.
TEST_F(FurnaceEnds, KeysTheRunDoesNotOfferDoNothing) {
  AnswerDialog("keys");
  Start();
  s.keys().When(2, 1, "005: susc", Key::Function(3));
  s.keys().When(2, 1, "006: susc", Key::Function(10));
  s.keys().When(2, 1, "008: susc", Key::Function(5));
  s.keys().When(0, 1, "Enter file name", CTRL_Q);
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  EXPECT_EQ(Count("4"), 0) << "no calibration";
  EXPECT_EQ(DataLines("keys"), 8);
  EXPECT_EQ(Count("S"), 1);
}

}  // namespace
}  // namespace temperature_test

namespace temperature_test {
namespace {

// The cryostat's heater step re-arms keys on every pass: during a run only F1 and F5.
TEST_F(LongRun, AnUnlabelledExitKeyDoesNothingDuringARun) {
  AnswerDialog("keys", 'F');
  Start();
  s.keys().When(2, 1, "005: susc", Key::Function(10));
  s.keys().When(2, 1, "008: susc", Key::Function(5));
  s.keys().When(0, 1, "Enter file name", CTRL_Q);
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  const auto lines = CurveLines("keys");
  EXPECT_EQ(lines.size(), 9u) << "the run went on to STOP at point 9";
  EXPECT_EQ(Count("S"), 1);
}

}  // namespace
}  // namespace temperature_test

namespace temperature_test {
namespace {

// After a stopped run the next curve file may go elsewhere: "@" opens the path step, whose
// listing must stay on the screen for the file-name prompt under it.
TEST_F(FurnaceEnds, PathStepAfterARunShowsItsListing) {
  AnswerDialog("first");
  Start();
  s.keys().When(2, 1, "002: susc", Key::Function(5));
  s.keys().When(2, 1, "Enter file name", "@\r");
  s.keys().When(1, 1, "Output path", "\r");
  // The path shown in row 2 comes after the listing.
  s.keys().When(2, 1, "/", CTRL_Q);
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  EXPECT_TRUE(ShownAnywhere("first.cur")) << s.Dump();
  EXPECT_TRUE(ShownAnywhere("Bytes free")) << s.Dump();
  EXPECT_TRUE(ShownAnywhere("Enter file name")) << s.Dump();
}

}  // namespace
}  // namespace temperature_test
