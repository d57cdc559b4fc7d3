// Start-up against the simulated BXM-5 and TQ-5: both programs reach the menu stage, and every
// failure of the initialisation and the cooling test ends as it should.

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/faults.h"
#include "sim/temperature_device.h"
#include "temperature_fixture.h"

namespace temperature_test {
namespace {

using temperature::TEVIK_VARIANT;
using temperature::TEVIKL_VARIANT;

sim::TemperatureDeviceConfig Config(sim::Attachment unit) {
  sim::TemperatureDeviceConfig config;
  config.bench.attached = unit;
  return config;
}

// Acts before the n-th command of a kind reaches the instruments.
struct CountingPolicy : sim::TemperaturePolicy {
  std::vector<int> bad_cooling_at;  // the "C" commands (1-based) answered "E8 BAD COOLING"
  int attach_cryostat_at_y = 0;     // the "Y" before which the cryostat is connected
  int c_count = 0, y_count = 0;
  void BeforeCommand(sim::TemperatureDevice& device, const std::string& command) override {
    if (command == "C" && std::count(bad_cooling_at.begin(), bad_cooling_at.end(), ++c_count))
      device.faults().Add(sim::MakeFault(sim::FaultKind::BadCooling, "C"));
    if (command == "Y" && ++y_count == attach_cryostat_at_y)
      device.AttachUnit(sim::Attachment::Cryostat);
  }
};

class SimulatedStartUp : public TemperatureTest, public ::testing::WithParamInterface<bool> {
 protected:
  SimulatedStartUp()
      : TemperatureTest(GetParam() ? TEVIKL_VARIANT : TEVIK_VARIANT, 86399.0 - 5),
        device(Config(GetParam() ? sim::Attachment::Cryostat : sim::Attachment::Furnace)) {
    device_on_line = &device;
    device.SetPolicy(&policy);
  }
  bool Tevikl() const { return GetParam(); }
  long Count(const std::string& command) const {
    const auto& c = device.Commands();
    return std::count(c.begin(), c.end(), command);
  }
  void KeyLater() { s.keys().At(s.clock().Now() + 5000, platform::Key::Char(13)); }

  sim::TemperatureDevice device;
  CountingPolicy policy;
};

INSTANTIATE_TEST_SUITE_P(Programs, SimulatedStartUp, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tevikl" : "Tevik"; });

TEST_P(SimulatedStartUp, ReachesTheMenuStageAcrossMidnight) {
  EXPECT_EQ(Run(), 0);
  ASSERT_TRUE(reached_menu) << s.Dump();
  EXPECT_NEAR(menu_temperature, device.Temperature(), 0.2);
  EXPECT_EQ(Count("C"), 2);
  if (Tevikl()) {
    EXPECT_EQ(device.HeaterPower(), 0) << "the heating was switched off";
    EXPECT_FALSE(device.CoolTestOn());
  } else {
    EXPECT_TRUE(device.CoolTestOn());
  }
  EXPECT_EQ(RunLog(), "");
}

// OK, bad, OK, OK: the bad reply starts the count of OK replies again.
TEST_P(SimulatedStartUp, CoolingTestPassesAfterTwoOkInARow) {
  policy.bad_cooling_at = {2};
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(reached_menu) << s.Dump();
  EXPECT_EQ(Count("C"), 4);
}

TEST_P(SimulatedStartUp, ThreeHundredBadRepliesStillLeadToAnotherStep) {
  for (int i = 0; i < 300; ++i)
    device.faults().Add(sim::MakeFault(sim::FaultKind::BadCooling, "C"));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(reached_menu) << s.Dump();
  EXPECT_EQ(Count("C"), 302);
}

TEST_P(SimulatedStartUp, TheThreeHundredAndFirstBadReplyFails) {
  for (int i = 0; i < 301; ++i)
    device.faults().Add(sim::MakeFault(sim::FaultKind::BadCooling, "C"));
  KeyLater();
  EXPECT_EQ(Run(), 1);
  EXPECT_FALSE(reached_menu);
  EXPECT_EQ(Count("C"), 301);
  EXPECT_TRUE(ShownAnywhere("COOLING TEST FAILED 10 MIN TIMEOUT !")) << s.Dump();
  EXPECT_TRUE(ShownAnywhere("CHECK COOLING SYSTEM AND TRAY AGAIN"));
  EXPECT_SCREEN_ROW(s.screen(), 1, 55, "< CR > abort program");
  int beeps = 0;
  for (const auto& e : s.sound().events()) beeps += e.hz == 0;
  EXPECT_GE(beeps, 301 + 7);
}

// Any other acknowledged reply to "C" passes the test at once: the unit's cooling test is off
// (TEVIKL's list holds "** Cool test OFF", TEVIK's "** Cool test ON").
TEST_P(SimulatedStartUp, CoolTestStatusPassesAtOnce) {
  device.faults().Add(sim::ReplyFault(Tevikl() ? "** Cool test OFF" : "** Cool test ON", "C"));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(reached_menu);
  EXPECT_EQ(Count("C"), 1);
}

// An "E8 BAD COOLING" to a set-up command sends the program into the cooling test at once: the
// initialisation steps not yet done are skipped.
TEST_P(SimulatedStartUp, BadCoolingEarlySkipsTheStepsNotYetDone) {
  device.faults().Add(sim::MakeFault(sim::FaultKind::BadCooling, "R"));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(reached_menu);
  EXPECT_EQ(Count("Z"), 0);
  EXPECT_EQ(Count("Y"), 0);
  EXPECT_EQ(Count("T"), 0);
  EXPECT_EQ(Count("C"), 2);
}

struct SensorCase {
  std::string name;
  sim::Fault fault;
  std::string row1, row2;
};

TEST_P(SimulatedStartUp, SensorTestFailures) {
  const std::vector<SensorCase> cases = {
      {"E5", sim::ReplyFault("E5 SENSOR ERROR", "T"), "Missing or Temperature sensor error",
       "Switch off the BXM-5 and check connection"},
      {"E6", sim::ReplyFault("E6", "T"), "Missing or Temperature sensor error",
       "Switch off the BXM-5 and check connection"},
      {"E1", sim::ReplyFault("E1 UNIT ERROR", "T"), "E1 UNIT ERROR",
       Tevikl() ? "F A T A L  E R R O R " : "Execution Error"},
      {"open sensor", sim::MakeFault(sim::FaultKind::SensorOpen, "T"),
       "Missing or Temperature sensor error", "Switch off the instrument and check connection"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    device.faults().Clear();
    device.faults().Add(c.fault);
    KeyLater();
    EXPECT_EQ(Run(), 1);
    EXPECT_SCREEN_ROW(s.screen(), 1, 1, c.row1);
    EXPECT_SCREEN_ROW(s.screen(), 2, 1, c.row2);
    EXPECT_SCREEN_ROW(s.screen(), 1, 55, "< CR > abort program");
    EXPECT_EQ(Count("C"), 0);
  }
}

TEST_P(SimulatedStartUp, UnexpectedGreetingAndLateGreeting) {
  device.faults().Add(sim::ReplyFault("?? BAD REPLY", "t"));
  KeyLater();
  EXPECT_EQ(Run(), 1);
  EXPECT_SCREEN_ROW(s.screen(), 2, 1, "Unexpected message : ?? BAD REPLY     ");
  sim::Fault late = sim::MakeFault(sim::FaultKind::LateReply, "t");
  late.delay_s = 3.1;
  device.faults().Add(late);
  KeyLater();
  EXPECT_EQ(Run(), 1);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "####  RS-232  COMMUNICATION  ERROR");
}

TEST_P(SimulatedStartUp, CryostatCheck) {
  if (Tevikl()) {
    // No cryostat: the operator is asked to connect one, connects it and presses a key; the
    // next "Y" passes.
    device.AttachUnit(sim::Attachment::Furnace);
    policy.attach_cryostat_at_y = 2;
    s.keys().At(60, platform::Key::Char(13));
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(reached_menu) << s.Dump();
    EXPECT_EQ(Count("Y"), 2);
  } else {
    device.AttachUnit(sim::Attachment::Cryostat);
    KeyLater();
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(ShownAnywhere("--> Disconnect Cryostat")) << s.Dump();
    EXPECT_TRUE(ShownAnywhere("Switch off and on BXM-5 and run TEVIK program again"));
    EXPECT_TRUE(ShownAnywhere("Press any key to continue"));
    EXPECT_EQ(Count("#"), 0);
  }
}

TEST_P(SimulatedStartUp, WrongAnswerToXp1IsFatal) {
  if (!Tevikl()) GTEST_SKIP() << "TEVIK initialises the unit with \"#\"";
  device.faults().Add(sim::ReplyFault("0", "XP1"));
  KeyLater();
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(ShownAnywhere("F A T A L  E R R O R ")) << s.Dump();
  EXPECT_EQ(Count("H"), 0);
}

}  // namespace
}  // namespace temperature_test

namespace temperature_test {
namespace {

// "E8 BAD COOLING" after the start-up: before the first point of a run it leads back into the
// cooling test and on to the parameter menu; once a point is counted it is fatal.
class LaterBadCooling : public SimulatedStartUp {
 protected:
  // Runs the program with later stages that send "B" from the curve-file stage, with
  // `points` counted first.
  int RunWithLaterStages(float points) {
    return Run([&](temperature::TemperatureProgram& program) {
      program.stages.parameter_menu = [&] {
        if (++menus == 2) temperature::ExitProgram(program);
      };
      program.stages.load_curve_fonts = [] {};
      program.stages.set_up_curve_file = [&] {
        program.point_count = points;
        device.faults().Add(sim::MakeFault(sim::FaultKind::BadCooling, "B"));
        program.link.SendCommand("B");
        ADD_FAILURE() << "the exchange returned";
      };
    });
  }
  int menus = 0;
};

INSTANTIATE_TEST_SUITE_P(Programs, LaterBadCooling, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tevikl" : "Tevik"; });

TEST_P(LaterBadCooling, BeforeTheFirstPointLeadsBackToTheCoolingTestAndTheMenu) {
  EXPECT_EQ(RunWithLaterStages(0), 0);
  EXPECT_EQ(menus, 2);
  EXPECT_EQ(Count("C"), 4) << "two OK replies in a row again";
  EXPECT_EQ(Count("Z"), 1) << "the initialisation is not passed again";
}

TEST_P(LaterBadCooling, DuringARunIsFatal) {
  KeyLater();
  EXPECT_EQ(RunWithLaterStages(1), 1);
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(Count("C"), 2);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "E8 BAD COOLING");
  if (Tevikl()) {
    EXPECT_SCREEN_ROW(s.screen(), 2, 1, "F A T A L  E R R O R ");
  } else {
    EXPECT_SCREEN_ROW(s.screen(), 2, 1, "Execution Error");
    EXPECT_NE(RunLog().find("E8 BAD COOLING   \r\n"), std::string::npos) << RunLog();
  }
}

}  // namespace
}  // namespace temperature_test
