// The temperature simulator tool's typed bench and fault commands.

#include "sim/temperature_commands.h"

#include <gtest/gtest.h>

#include "tests/sim/temperature_fixture.h"

namespace sim {
namespace {

using testing::TemperatureOnLine;

// One device lives through the whole sequence, so the order of the steps matters: an expectation
// can rest on the unit that an earlier command attached. A command that succeeds returns a status
// text, a refused one a text starting with "error: ".
TEST(TemperatureCommands, BenchEvents) {
  TemperatureOnLine line(Attachment::Furnace);
  TemperatureDevice& device = line.device();
  EXPECT_EQ(ApplyTemperatureCommand(device, "fill"), "error: no cryostat attached");
  EXPECT_EQ(ApplyTemperatureCommand(device, "attach cryostat"),
            "cryostat at 22.0 C, heater 0000, no nitrogen; coil: specimen");
  EXPECT_NE(ApplyTemperatureCommand(device, "fill").find("nitrogen filled"), std::string::npos);
  EXPECT_NE(ApplyTemperatureCommand(device, "argon").find("argon applied"), std::string::npos);
  EXPECT_NE(ApplyTemperatureCommand(device, "load empty").find("coil: empty"), std::string::npos);
  EXPECT_EQ(device.bench().load, CoilLoad::EmptyUnit);
  ApplyTemperatureCommand(device, "specimen lowtemp");
  EXPECT_EQ(device.bench().specimen.kind, SpecimenKind::LowTemperature);
  ApplyTemperatureCommand(device, "standard 1.5e-3");
  EXPECT_DOUBLE_EQ(device.bench().standard_si, 1.5e-3);
  EXPECT_EQ(ApplyTemperatureCommand(device, "heater dead"), "heater dead");
  // The heater and furnace faults sit in the attached unit's thermal model, so they are read here
  // only while a unit is attached. With none, the same "heater dead" is refused further down.
  EXPECT_TRUE(device.Thermal()->faults.heater_ignores_power);
  EXPECT_EQ(ApplyTemperatureCommand(device, "heater normal"), "heater normal");
  EXPECT_FALSE(device.Thermal()->faults.heater_ignores_power);
  ApplyTemperatureCommand(device, "attach furnace");
  EXPECT_EQ(ApplyTemperatureCommand(device, "furnace hot"), "furnace hot");
  EXPECT_TRUE(device.Thermal()->faults.stays_hot);
  EXPECT_EQ(ApplyTemperatureCommand(device, "attach none").substr(0, 4), "none");
  EXPECT_EQ(ApplyTemperatureCommand(device, "heater dead"), "error: no unit attached");
  EXPECT_EQ(ApplyTemperatureCommand(device, "  # a note"), "");
}

TEST(TemperatureCommands, FaultsAndMistakes) {
  TemperatureOnLine line(Attachment::Furnace);
  TemperatureDevice& device = line.device();
  struct Case {
    const char* line;
    FaultKind kind;
    std::size_t count;
    // The command the fault is tied to, taken from the "on X" ending; empty when the line has no
    // such ending.
    const char* command;
  };
  // A trailing number means different things: "fault cooling 3" queues three separate faults,
  // while "fault receive 3 on B" queues one whose position is 3.
  const Case CASES[] = {
      {"fault cooling 3", FaultKind::BadCooling, 3, ""},
      {"fault sensor", FaultKind::SensorOpen, 1, ""},
      {"fault zeroing 3", FaultKind::ZeroingError, 3, ""},
      {"fault zeroing on B", FaultKind::ZeroingError, 1, "B"},
      {"fault reply E5 SENSOR ERROR on T", FaultKind::UnknownReply, 1, "T"},
      {"fault reply 0 on XP1", FaultKind::UnknownReply, 1, "XP1"},
      {"fault blocksilence 120", FaultKind::BlockSilence, 1, ""},
      {"fault lonelf on u", FaultKind::LoneLf, 1, "u"},
      {"fault endless on T", FaultKind::EndlessLine, 1, "T"},
      {"fault late 16 on C", FaultKind::LateReply, 1, "C"},
      {"fault receive 3 on B", FaultKind::ReceiveError, 1, "B"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.line);
    // Clearing at the top of the loop, not at its end, leaves the last row's fault pending for the
    // position check below.
    device.faults().Clear();
    EXPECT_EQ(ApplyTemperatureCommand(device, c.line).rfind("error", 0), std::string::npos);
    ASSERT_EQ(device.faults().Pending().size(), c.count);
    EXPECT_EQ(device.faults().Pending().front().kind, c.kind);
    EXPECT_EQ(device.faults().Pending().front().command, c.command);
  }
  // This reads the fault of the last row, "fault receive 3 on B"; a row added after it would break
  // the check.
  EXPECT_EQ(device.faults().Pending().front().position, 3);
  // The furnace is still attached, so "furnace cold" is refused for its word and not for want of a
  // unit.
  for (const char* wrong : {"attach oven", "load spoon", "fault cooling many", "fault blocksilence",
                            "standard lots", "specimen granite", "furnace cold", "jump"}) {
    SCOPED_TRACE(wrong);
    EXPECT_EQ(ApplyTemperatureCommand(device, wrong).rfind("error: ", 0), 0u);
  }
}

}  // namespace
}  // namespace sim
