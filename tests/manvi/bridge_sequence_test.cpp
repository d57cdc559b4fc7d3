// The fifteen directions measured with the simulated bridge: the demo operator places the
// specimen in the direction the screen asks for.

#include <gtest/gtest.h>

#include <functional>

#include "lib/number_format.h"
#include "lib/sample_block.h"
#include "manvi/tensor_statistics.h"
#include "manvi_fixture.h"
#include "sim/bridge_config.h"
#include "sim/faults.h"

namespace manvi_test {
namespace {

std::string NextDirection(int d) {
  return "Next direction " + std::string(d < 10 ? " " : " ") + std::to_string(d) + " ";
}

class WithBridge : public ManviScenario {
 protected:
  WithBridge() : seen(watching) { s.runtime().SetRenderer(&seen); }

  // The space bar each time direction d is asked, for the directions in `order`.
  void PlaceDirections(const std::vector<int>& order) {
    for (int d : order) s.keys().When(21, 29, NextDirection(d), " ");
  }
  SeenRenderer seen;
  // Counts the "B" commands the bridge took.
  int BulkCommands() const {
    int n = 0;
    for (const auto& c : bridge.Commands()) n += c == "B";
    return n;
  }
};

TEST_F(WithBridge, StartUpGreetsInitialisesAndMeasuresTheSpecimen) {
  AtMain(F(1));
  PlaceDirections(AllDirections());
  s.keys().When(17, 53, "Std. error :", CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_EQ(opened_port, "COM1");
  // Greeting "t", then "h", "R", "Z", then one "B" per direction.
  const auto& commands = bridge.Commands();
  ASSERT_GE(commands.size(), 4u);
  EXPECT_EQ(commands[0], "t");
  EXPECT_EQ(commands[1], "h");
  EXPECT_EQ(commands[2], "R");
  EXPECT_EQ(commands[3], "Z");
  EXPECT_EQ(BulkCommands(), 15);
  // The simulated specimen's tensor comes back (readings are calibrated and holder-corrected).
  const sim::SymmetricTensor& k = bridge.bench().specimen;
  const double expected[6] = {k.k11, k.k22, k.k33, k.k12, k.k23, k.k31};
  for (int n = 1; n <= 6; ++n)
    EXPECT_NEAR(program.fit.K(n), expected[n - 1], 2e-7) << "component " << n;
  EXPECT_LT(program.fit.s_percent, 1.0f);
  EXPECT_SCREEN_ROW(s.screen(), 9, 18, lib::FormatEngineering(program.readings(7), 4));
  EXPECT_SCREEN_ROW(s.screen(), 15, 32, lib::FormatEngineering(program.readings(15), 4));
}

TEST_F(WithBridge, SpacesTypedAheadStillGetEachDirectionPlaced) {
  AtMain(F(1));
  // Direction 1 is seen asked; the other spaces come while its reading runs.
  PlaceDirections({1});
  s.keys().Type(0, std::string(14, ' '));
  s.keys().When(17, 53, "Std. error :", CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_EQ(BulkCommands(), 15);
  const sim::SymmetricTensor& k = bridge.bench().specimen;
  const double expected[6] = {k.k11, k.k22, k.k33, k.k12, k.k23, k.k31};
  for (int n = 1; n <= 6; ++n)
    EXPECT_NEAR(program.fit.K(n), expected[n - 1], 2e-7) << "component " << n;
}

// The demo's hand placement: the readings scatter as a real static measurement's do, so the
// residuals, the F tests and the confidence angles have sizes a laboratory knows.
class HandPlaced : public ManviScenario {
 protected:
  HandPlaced() : ManviScenario(36000.0, Config()) {}
  static sim::BridgeConfig Config() {
    sim::BridgeConfig config = BxmConfig();
    config.placement_error_deg = sim::HAND_PLACEMENT_ERROR_DEG;
    return config;
  }
};

TEST_F(HandPlaced, ResidualsTestsAndAnglesHaveRealisticSizes) {
  AtMain(F(1));
  for (int d = 1; d <= 15; ++d) s.keys().When(21, 29, NextDirection(d), " ");
  s.keys().When(17, 53, "Std. error :", CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  // A tilt of about a degree moves a reading of this specimen (anisotropy about 7 %) by about
  // a tenth of a per cent.
  EXPECT_GT(program.fit.s_percent, 0.02f);
  EXPECT_LT(program.fit.s_percent, 0.5f);
  const sim::SymmetricTensor& k = bridge.bench().specimen;
  EXPECT_NEAR(program.fit.K(1), k.k11, 2e-6);
  EXPECT_NEAR(program.fit.K(4), k.k12, 2e-6);
  const manvi::TensorStatistics stats = manvi::ComputeTensorStatistics(program.fit, 10, 10);
  ASSERT_TRUE(stats.decomposed);
  // The F tests fit their report masks; the confidence angles are a few degrees at most.
  EXPECT_GT(stats.result.f, 10.0f);
  EXPECT_LT(stats.result.f, 1e5f);
  EXPECT_LT(stats.result.f12, 1e5f);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_GT(stats.result.E(1, i), 0.1f) << i;
    EXPECT_LT(stats.result.E(1, i), 20.0f) << i;
  }
}

TEST_F(WithBridge, AFailedReadingIsAskedAgain) {
  OnceRenderer once(seen);
  s.runtime().SetRenderer(&once);
  // The reading of direction 4 answers with the zeroing error: range 0, three beeps, and
  // direction 4 is asked again before direction 5.
  once.When(21, 29, NextDirection(4), [this] {
    sim::Fault fault = sim::MakeFault(sim::FaultKind::UnknownReply, "B");
    fault.text = "E7 ZEROING ERROR ";
    bridge.faults().Add(fault);
  });
  AtMain(F(1));
  PlaceDirections({1, 2, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  s.keys().When(17, 53, "Std. error :", CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_EQ(BulkCommands(), 16);
  EXPECT_TRUE(seen.Saw("E7 ZEROING ERROR "));
}

TEST_F(WithBridge, AFailedFifteenthReadingIsAskedAgainBeforeTheFit) {
  OnceRenderer once(seen);
  s.runtime().SetRenderer(&once);
  once.When(21, 29, NextDirection(15),
            [this] { bridge.faults().Add(sim::InBandFault(lib::CODE_OUT_OF_RANGE, 3, "B")); });
  AtMain(F(1));
  PlaceDirections({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15});
  s.keys().When(17, 53, "Std. error :", CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_EQ(BulkCommands(), 16);
  EXPECT_TRUE(seen.Saw("** OUT OF RANGE  "));
}

TEST_F(WithBridge, AFailedRepetitionKeepsTheEarlierReading) {
  OnceRenderer once(seen);
  s.runtime().SetRenderer(&once);
  once.When(22, 22, "Direction to be repeated ",
            [this] { bridge.faults().Add(sim::InBandFault(lib::CODE_OUT_OF_RANGE, 3, "B")); });
  AtMain(F(1));
  PlaceDirections(AllDirections());
  s.keys().When(17, 53, "Std. error :", F(2));
  s.keys().When(22, 22, "Direction to be repeated ? ", "3\r");
  s.keys().At(1000.0, CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_EQ(BulkCommands(), 16);
  EXPECT_TRUE(seen.Saw("** OUT OF RANGE  "));
  EXPECT_NEAR(program.readings(3), bridge.bench().specimen.k11, 2e-7);
  EXPECT_LT(program.fit.s_percent, 1.0f);
  EXPECT_SCREEN_ROW(s.screen(), 11, 4, lib::FormatEngineering(program.readings(3), 4));
}

TEST_F(WithBridge, ASpinReplyIsNotFatalAndLeadsToAux) {
  OnceRenderer once(seen);
  s.runtime().SetRenderer(&once);
  once.When(21, 29, NextDirection(2), [this] {
    sim::Fault fault = sim::MakeFault(sim::FaultKind::UnknownReply, "B");
    fault.text = "** ANISO         ";
    bridge.faults().Add(fault);
  });
  AtMain(F(1));
  PlaceDirections({1, 2});
  // The screen waits for a key to return to AUX.
  s.keys().At(500.0, platform::Key::Char('x'));
  s.keys().When(1, 31, "AUX   ", CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_EQ(BulkCommands(), 2);
  EXPECT_TRUE(seen.Saw("F A T A L   E R R O R  ! "));
  EXPECT_TRUE(seen.Saw("** ANISO"));
  EXPECT_TRUE(seen.Saw("Press any key to return to AUX menu "));
}

TEST_F(WithBridge, AStatusCommandAnsweredLateIsFatal) {
  sim::Fault late = sim::MakeFault(sim::FaultKind::LateReply, "h");
  late.delay_s = 6.0;
  bridge.faults().Add(late);
  s.keys().At(500.0, platform::Key::Char('x'));
  EXPECT_EQ(RunManvi(), 1);
  EXPECT_TRUE(seen.Saw("No message received"));
  EXPECT_TRUE(seen.Saw("F A T A L   E R R O R"));
}

TEST_F(WithBridge, AZeroingErrorAtStartUpStaysAndBeepsThreeTimes) {
  bridge.faults().Add(sim::MakeFault(sim::FaultKind::ZeroingError, "Z"));
  AtMain(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_EQ(program.shell.bulk.range, 0);
  EXPECT_SCREEN_ROW(s.screen(), 1, 60, "E7 ZEROING ERROR ");
  EXPECT_SCREEN_BLINK(s.screen(), 1, 60, 17);
  int beeps = 0;
  for (const auto& e : s.sound().events()) beeps += e.hz == 0;
  // One after "<CTRL+Q>  EXIT", three for the zeroing error.
  EXPECT_EQ(beeps, 4);
}

}  // namespace
}  // namespace manvi_test
