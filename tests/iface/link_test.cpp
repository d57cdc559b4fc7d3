// The interface unit's link inside whole programs: rejected readings and the point they step
// back, the repeat limits, acknowledgements and damaged replies to the measure command, and
// the older programs' start-up dialogues with the TQ-4.

#include <gtest/gtest.h>

#include "older_fixture.h"
#include "sim/faults.h"

namespace iface_test {
namespace {

const Program& ProgramNamed(std::string_view name) {
  for (const Program& p : PROGRAMS)
    if (p.name == name) return p;
  throw std::logic_error("no such program");
}

class FurnaceLink : public OlderTest {
 protected:
  explicit FurnaceLink(std::string_view name = "Tevik45") : OlderTest(ProgramNamed(name)) {}
  std::string Measure() const { return std::string(program_.variant->link.measure_command); }
  // Before the n-th measure command (from 1), `act` changes the bench.
  void AtReading(int n, std::function<void()> act) {
    policy.hook = [this, n, act, count = 0](const std::string& command) mutable {
      if (command == Measure() && ++count == n) act();
    };
  }
  void StopAtPoint(const std::string& point) {
    s.keys().When(2, 1, point + ": susc", platform::Key::Function(5));
  }
  // A short programme run to its normal end: heated to 150, cooled below 100.
  void ShortRun() {
    const std::string file(Variant().settings_file_name);
    SetItem(file, 4, 150, "TEMPMAX");
    SetItem(file, 5, 100, "TEMPMIN");
    SetItem(file, 6, 3, "HEAT RATE");
    AnswerDialog("run1");
    Start();
    ExitAfterRun();
  }
};

TEST_F(FurnaceLink, OverflowAtPointFiveStepsBackAndMeasuresThePointAgain) {
  AtReading(5, [this] { unit.bench().overflow_readings = 1; });
  ShortRun();
  EXPECT_EQ(Run(), 0) << s.Dump();
  const auto lines = CurveLines("run1");
  // One reading fewer on disk than were taken: the fifth was rejected and measured again.
  ASSERT_GE(Count("m"), 8);
  ASSERT_EQ(static_cast<long>(lines.size()), Count("m")) << s.Dump();
  long warning_tones = 0;
  for (const auto& e : s.sound().events()) warning_tones += e.hz == 1000 && e.ticks == 12;
  EXPECT_EQ(warning_tones, 3) << "three tones for the one overflow";
}

TEST_F(FurnaceLink, RejectionAtPointTwoRestartsTheRunClock) {
  AtReading(2, [this] { unit.bench().unbalance_readings = 1; });
  ShortRun();
  EXPECT_EQ(Run(), 0) << s.Dump();
  const auto lines = CurveLines("run1");
  ASSERT_EQ(static_cast<long>(lines.size()), Count("m")) << s.Dump();
  ASSERT_GE(lines.size(), 5u);
  // The second pass became a first point again: point 2 lies one pass after the restarted
  // clock, not two after the first point.
  const auto time_of = [&](int i) { return std::stol(lines[i].substr(61, 8)); };
  EXPECT_EQ(time_of(1), 0);
  EXPECT_LE(time_of(2), time_of(3) - time_of(2) + 1) << lines[2] << "\n" << lines[3];
}

// One more rejected reading in a row than the limit switches the heating off and ends the
// program after the cool-down wait; at the limit the run goes on to STOP.
class RepeatLimit : public FurnaceLink,
                    public ::testing::WithParamInterface<std::tuple<int, int, int>> {
 protected:
  RepeatLimit() : FurnaceLink("Tevik45") {}
};

TEST_P(RepeatLimit, OneMoreThanTheLimitEndsTheProgram) {
  const auto [unbalance, overflow, ends] = GetParam();
  AtReading(3, [this, unbalance, overflow] {
    unit.bench().unbalance_readings = unbalance;
    unit.bench().overflow_readings = overflow;
  });
  AnswerDialog("run1");
  Start();
  if (ends) {
    s.keys().When(1, 55, "< CR >  exit program", "\r");
  } else {
    StopAtPoint("005");
    PressWhenLabel(10, " EXIT ");
  }
  EXPECT_EQ(Run(), ends ? 1 : 0) << s.Dump();
  EXPECT_EQ(unit.HeaterDigits(), 0);
  EXPECT_EQ(Count("S"), ends ? 0 : 1) << "the run went on to STOP";
}

INSTANTIATE_TEST_SUITE_P(Tevik45, RepeatLimit,
                         ::testing::Values(std::tuple{10, 0, 0}, std::tuple{11, 0, 1},
                                           std::tuple{0, 20, 0}, std::tuple{0, 21, 1}));

class Tevik44Link : public FurnaceLink {
 protected:
  Tevik44Link() : FurnaceLink("Tevik44") {}
};

// An acknowledgement ("K" occurs in "OK U") to the measure command is no reading: nothing is
// stored or written for the pass, and the point is measured again.
TEST_F(Tevik44Link, AcknowledgedMeasureCommandWritesNoPoint) {
  unit.faults().Add(sim::ReplyFault("K", "G"));
  ShortRun();
  EXPECT_EQ(Run(), 0) << s.Dump();
  const auto lines = CurveLines("run1");
  // One reading fewer on disk than were taken.
  ASSERT_EQ(static_cast<long>(lines.size()), Count("G")) << s.Dump();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(Count("S"), 0) << "TEVIK44 stops without a command";
}

class DamagedReading : public FurnaceLink, public ::testing::WithParamInterface<sim::Fault> {};

// Damaged readings and a damaged character end on the "Illegal message : " screen; nothing
// of them is parsed or written.
TEST_P(DamagedReading, IsAnIllegalMessage) {
  unit.faults().Add(GetParam());
  AnswerDialog("run1");
  Start();
  s.keys().When(1, 55, "< CR > abort program", "\r");
  EXPECT_EQ(Run(), 1) << s.Dump();
  EXPECT_TRUE(ShownAnywhere("Illegal message : ")) << s.Dump();
  EXPECT_EQ(CurveLines("run1").size(), 1u);
}

sim::Fault RangeIndexFault(int16_t index) {
  sim::Fault fault = sim::MakeFault(sim::FaultKind::RangeIndex, "m");
  fault.code = index;
  return fault;
}
sim::Fault ReceiveErrorFault() {
  sim::Fault fault = sim::MakeFault(sim::FaultKind::ReceiveError, "m");
  fault.position = 3;
  return fault;
}

INSTANTIATE_TEST_SUITE_P(Tevik45, DamagedReading,
                         ::testing::Values(sim::MakeFault(sim::FaultKind::MalformedReading, "m"),
                                           RangeIndexFault(12), RangeIndexFault(0),
                                           ReceiveErrorFault()));

}  // namespace
}  // namespace iface_test

namespace iface_test {
namespace {

// TEVIK44 stops without any exchange with the interface unit; TEVIK45 writes "S" first.
TEST_F(Tevik44Link, StopSwitchesTheHeatingOffWithoutAStopCommand) {
  AnswerDialog("run1");
  Start();
  StopAtPoint("003");
  PressWhenLabel(10, " EXIT ");
  EXPECT_EQ(Run(), 0) << s.Dump();
  EXPECT_EQ(Count("S"), 0);
  EXPECT_EQ(unit.HeaterDigits(), 0);
  EXPECT_EQ(unit.Commands().back(), "H0000") << "the heating went off last";
}

}  // namespace
}  // namespace iface_test
