// A reply MANVI does not know, in the middle of an AUX routine: the operator is taken to the AUX
// screen, and what the routine held only in memory does not outlive it.

#include <gtest/gtest.h>

#include "manvi_fixture.h"
#include "sim/faults.h"

namespace manvi_test {
namespace {

class UnrecognisedReply : public ManviScenario {};

TEST_F(UnrecognisedReply, DuringCalibrationLeavesTheGainOfTheFile) {
  WriteSettings({{1, "COMPORT"},
                 {2.5e-2f, "ETAL"},
                 {1.1f, "GAIN"},
                 {-8e-6f, "HOLDER"},
                 {10, "ACT VOL"},
                 {0, "NO BRIDGE"},
                 {1, "RANGE CONSTANT"}});
  const std::string before = ReadBytes("MANVI.SAV");
  sim::Fault fault = sim::MakeFault(sim::FaultKind::UnknownReply, "B");
  fault.text = "** ANISO";
  bridge.faults().Add(fault);
  SeenRenderer shown(watching);
  s.runtime().SetRenderer(&shown);
  AtMain(F(10));
  s.keys().At(300.0, F(3));
  s.keys().When(4, 1, "CALIBRATION is repeated 3 times", " ");
  s.keys().At(600.0, platform::Key::Char('x'));
  s.keys().At(900.0, CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_TRUE(shown.Saw("F A T A L   E R R O R  ! "));
  EXPECT_TRUE(shown.Saw("Press any key to return to AUX menu "));
  EXPECT_EQ(Row(1).substr(30, 6), "AUX   ");
  EXPECT_EQ(ReadBytes("MANVI.SAV"), before);
  EXPECT_FLOAT_EQ(program.shell.common.bulk_gain, 1.1f) << "the raw gain of the readings stayed";
}

}  // namespace
}  // namespace manvi_test
