// The older bridge's simulator: typed bench and fault commands.

#include "sim/interface_commands.h"

#include <gtest/gtest.h>

#include "sim/temperature_tool_options.h"
#include "tests/sim/interface_fixture.h"

namespace sim {
namespace {

using testing::UnitOnLine;
using testing::Variant;

// One unit carries its state through the whole test, so the order of the steps matters: position
// 10, chosen first, still shows in the status text near the end.
TEST(InterfaceCommands, FrontPanelAndCooling) {
  UnitOnLine line(Variant("bxm4-tq4-furnace"));
  InterfaceUnit& unit = line.unit();
  EXPECT_EQ(ApplyInterfaceCommand(unit, "range 10"), "range selector at 10");
  // The standard's 2.56E-03 SI gives only 51 digits on position 10, against 512 on position 7.
  EXPECT_EQ(line.Exchange("G").bytes, "+0051 10\r\n");
  ApplyInterfaceCommand(unit, "zero off");
  EXPECT_EQ(line.Exchange("G").bytes, "E1\r\n");
  ApplyInterfaceCommand(unit, "zero set");
  ApplyInterfaceCommand(unit, "overflow 1");
  EXPECT_EQ(line.Exchange("G").bytes, "+1999 10\r\n");
  ApplyInterfaceCommand(unit, "unbalance 1");
  // The count of 1 covers a single reading. The zero has been set again by now, so the next "G"
  // measures normally.
  EXPECT_EQ(line.Exchange("G").bytes, "E1\r\n");
  EXPECT_EQ(line.Exchange("G").bytes, "+0051 10\r\n");
  ApplyInterfaceCommand(unit, "cooling bad");
  EXPECT_EQ(line.Exchange("C").bytes, "E8\r\n");
  ApplyInterfaceCommand(unit, "cooltest off");
  // This query also opens the dialogue that the "Y" below answers; "Y" would otherwise switch the
  // test on and the next "=C" would return " C".
  EXPECT_EQ(line.Exchange("=C").bytes, " N");
  // A unit that will not change its setting: "Y" leaves it as it is.
  EXPECT_EQ(ApplyInterfaceCommand(unit, "cooltest stuck"), "cooling test stuck off");
  line.Exchange("Y");
  EXPECT_EQ(line.Exchange("=C").bytes, " N");
  // Closes the dialogue opened by the last "=C" and leaves the setting alone.
  line.Exchange("N");
  EXPECT_EQ(ApplyInterfaceCommand(unit, "status"),
            "bxm4-tq4-furnace: 22.0 C, heater 0; coil: standard; range 10; zero set; cooling "
            "bad; cooling test off; 0 fault(s) pending");
  // The vessel's commands are the newer set-ups'.
  ApplyInterfaceCommand(unit, "load empty");
  EXPECT_EQ(unit.vessel().bench().load, CoilLoad::EmptyUnit);
  // A note gets an empty answer, not an error.
  EXPECT_EQ(ApplyInterfaceCommand(unit, "# note"), "");
}

// Faults queue up and each waits for a command it applies to, so the exchanges below need not
// follow the order of typing.
TEST(InterfaceCommands, FaultsAsTyped) {
  UnitOnLine line(Variant("bxm4-tq5-cryostat"));
  InterfaceUnit& unit = line.unit();
  ApplyInterfaceCommand(unit, "fault cooling 2");
  ApplyInterfaceCommand(unit, "fault rangeindex 0");
  ApplyInterfaceCommand(unit, "fault lonelf on T");
  ApplyInterfaceCommand(unit, "fault late 6 on u");
  ApplyInterfaceCommand(unit, "fault receive 2 on m");
  // "cooling 2" counts as two entries: 2 + 1 + 1 + 1 + 1 = 6.
  ASSERT_EQ(unit.faults().Pending().size(), 6u);
  EXPECT_EQ(line.Exchange("C").bytes, "E8 BAD COOLING   \r\n");
  EXPECT_EQ(line.Exchange("C").bytes, "E8 BAD COOLING   \r\n");
  EXPECT_EQ(line.Exchange("XC1").bytes, "** Cool test ON  \r\n");
  // The faults replaced two replies without touching the bench's cooling, so the third "C" finds
  // it in order.
  EXPECT_EQ(line.Exchange("C").bytes, "** COOLING IS OK \r\n");
  EXPECT_EQ(line.Exchange("T").bytes, "\n");
  const double sent = line.clock().Now();
  EXPECT_GT(line.Exchange("u", 2.5, 20).first_byte - sent, 6.0);
  const auto reading = line.Exchange("m");
  // The typed position counts from 1 and the damaged index from 0, so "receive 2" marks index 1.
  EXPECT_EQ(reading.damaged, (std::vector<std::size_t>{1}));
  // Two faults meet in this one reading: the damaged byte, and the range index 0 that was typed
  // without a command and outlasted "C", "T" and "u". The text is compared from after the damaged
  // byte.
  EXPECT_EQ(reading.bytes.substr(2), "512  0\r\n");
  EXPECT_TRUE(unit.faults().Pending().empty());
}

TEST(InterfaceCommands, MistakesAreAnsweredAndChangeNothing) {
  const char* lines[] = {
      "range 0",      "range 12",     "range x",     "zero maybe",           "cooling",
      "cooltest 1",   "cryostat yes", "overflow -1", "fault rangeindex 100", "fault cooling 0",
      "fault sneeze", "fault",        "fault late",  "shake the bench"};
  // All the lines go to the same unit, so a change made by one of them would still be there for
  // the checks after the loop.
  InterfaceUnit unit(testing::QuietConfig(Variant("bxm4-tq5-furnace")));
  for (const char* text : lines) {
    SCOPED_TRACE(text);
    // rfind with position 0 matches only at the start of the answer.
    EXPECT_EQ(ApplyInterfaceCommand(unit, text).rfind("error:", 0), 0u);
  }
  EXPECT_EQ(unit.bench().range_position, 7);
  EXPECT_TRUE(unit.bench().zero_set);
  EXPECT_EQ(unit.bench().overflow_readings, 0);
  EXPECT_TRUE(unit.faults().Pending().empty());
}

std::optional<TemperatureToolOptions> Parse(std::vector<std::string> args, std::string& error) {
  // The program name goes in before any pointer is taken, because inserting moves the strings that
  // argv points into.
  args.insert(args.begin(), "temperature-sim");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return ParseTemperatureToolOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(InterfaceToolOptions, ModelAndRangeSelector) {
  std::string error;
  auto options = Parse({"--model", "bxm4-tq4-cryostat", "--range", "9", "--link", "/tmp/x"}, error);
  ASSERT_TRUE(options) << error;
  // Compares addresses: the option refers to the variant that the lookup returns, not to a copy.
  EXPECT_EQ(options->interface_model, &Variant("bxm4-tq4-cryostat"));
  EXPECT_EQ(options->range_position, 9);
  // The model's vessel, with the specimen that suits it.
  EXPECT_EQ(options->config.bench.attached, Attachment::Cryostat);
  EXPECT_EQ(options->config.bench.specimen.kind, SpecimenKind::LowTemperature);

  options = Parse({"--model", "bxm5", "--link", "/tmp/x"}, error);
  ASSERT_TRUE(options) << error;
  // "bxm5" is a valid model but not one of the older set-ups, so there is no variant to point to.
  EXPECT_EQ(options->interface_model, nullptr);

  // "bxm4" alone names no complete set-up, and 12 and 0 lie just outside the selector's positions
  // 1 to 11.
  for (std::vector<std::string> bad : {std::vector<std::string>{"--model", "bxm4", "--link", "x"},
                                       {"--range", "12", "--link", "x"},
                                       {"--range", "0", "--link", "x"}}) {
    EXPECT_FALSE(Parse(bad, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace sim
