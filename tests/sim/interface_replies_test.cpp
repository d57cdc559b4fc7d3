// The interface unit's replies in each of the four set-ups, through the in-process 7E1 line.

#include <gtest/gtest.h>

#include <random>

#include "tests/sim/interface_fixture.h"

namespace sim {
namespace {

using testing::UnitOnLine;
using testing::Variant;

struct Step {
  const char* command;
  const char* reply;  // every byte the line carries back
};

void RunSteps(UnitOnLine& line, std::initializer_list<Step> steps) {
  for (const Step& s : steps) {
    SCOPED_TRACE(s.command);
    EXPECT_EQ(line.Exchange(s.command).bytes, s.reply);
  }
}

TEST(InterfaceReplies, StartUpOfTheTq5Cryostat) {
  UnitOnLine line(Variant("bxm4-tq5-cryostat"));
  RunSteps(line, {{"t", "** BELT DISABLE  \r\n"},
                  {"u", "** BXM-4 IS READY\r\n"},
                  {"&", "** LEVEL SET     \r\n"},
                  {"XC0", "** Cool test OFF \r\n"},
                  {"Y", "** CRYOSTAT READY\r\n"},
                  {"XP1", "1"},
                  {"H0000", "** HEAT 0000     \r\n"},
                  // With the cooling test off the unit says so instead of testing.
                  {"C", "** Cool test OFF \r\n"},
                  {"S", "** STOP          \r\n"},
                  {"=S", "E2 COMMAND ERROR \r\n"}});
  line.unit().vessel().AttachUnit(Attachment::None);
  EXPECT_NE(line.Exchange("Y").bytes, "** CRYOSTAT READY\r\n");
}

TEST(InterfaceReplies, StartUpOfTheTq5Furnace) {
  UnitOnLine line(Variant("bxm4-tq5-furnace"));
  RunSteps(line, {{"t", "** BELT DISABLE  \r\n"},
                  {"u", "** BXM-4 IS READY\r\n"},
                  {"&", "** LEVEL SET     \r\n"},
                  {"XC1", "** Cool test ON  \r\n"},
                  {"C", "** COOLING IS OK \r\n"}});
  const double sent = line.clock().Now();
  const auto ready = line.Exchange("#");
  EXPECT_EQ(ready.bytes, "** TQ-5 READY    \r\n");
  EXPECT_GT(ready.last_byte - sent, 2.5);  // the unit takes its time, well within 40 s
  EXPECT_LT(ready.last_byte - sent, 40.0);
  EXPECT_NE(line.Exchange("Y").bytes, "** CRYOSTAT READY\r\n");  // no cryostat on a furnace
  line.bench().cooling_ok = false;
  EXPECT_EQ(line.Exchange("C").bytes, "E8 BAD COOLING   \r\n");
}

TEST(InterfaceReplies, StartUpOfTheTq4Units) {
  for (const char* model : {"bxm4-tq4-cryostat", "bxm4-tq4-furnace"}) {
    SCOPED_TRACE(model);
    UnitOnLine line(Variant(model));
    RunSteps(line, {{"=S", "0007.0\r\n"},
                    {"-", "OK U\r\n"},
                    {"*", "OK\r\n"},
                    {"C", "OK\r\n"},
                    {"H0148", "OK\r\n"},
                    {"t", "E2\r\n"}});
    EXPECT_EQ(line.unit().HeaterDigits(), 148);
    line.bench().cooling_ok = false;
    EXPECT_EQ(line.Exchange("C").bytes, "E8\r\n");
  }
}

TEST(InterfaceReplies, StatusDisplayFollowsTheRangeSelector) {
  UnitOnLine line(Variant("bxm4-tq4-furnace"));
  line.bench().range_position = 11;
  const std::string reply = line.Exchange("=S").bytes;
  EXPECT_EQ(reply.substr(0, 2) + reply.substr(4, 2), "00.0");
  EXPECT_EQ(reply, "0011.0\r\n");
}

TEST(InterfaceReplies, CoolingTestDialogueOfTheTq4) {
  UnitOnLine line(Variant("bxm4-tq4-cryostat"));
  // "Y" switches the setting, "N" leaves it; neither is answered.
  EXPECT_EQ(line.Exchange("=C").bytes, " C");
  EXPECT_EQ(line.Exchange("Y").bytes, "");
  EXPECT_EQ(line.Exchange("=C").bytes, " N");
  EXPECT_EQ(line.Exchange("N").bytes, "");
  EXPECT_EQ(line.Exchange("=C").bytes, " N");
  EXPECT_FALSE(line.bench().cooling_test_on);
  // Off, the unit does not report the cooling water.
  line.bench().cooling_ok = false;
  EXPECT_EQ(line.Exchange("C").bytes, "OK\r\n");  // the dialogue ended with the next command
  EXPECT_EQ(line.unit().Commands(),
            (std::vector<std::string>{"=C", "=C Y", "=C", "=C N", "=C", "C"}));
  EXPECT_EQ(line.Exchange("=C").bytes, " N");
  EXPECT_EQ(line.Exchange("Y").bytes, "");
  EXPECT_EQ(line.Exchange("C").bytes, "E8\r\n");
}

TEST(InterfaceReplies, HeaterCommandTakesFourDigitsSentApart) {
  UnitOnLine line(Variant("bxm4-tq5-furnace"));
  line.port().Write("H");
  EXPECT_EQ(line.Collect(0.5, 0.5).bytes, "");  // the unit waits for the power
  EXPECT_EQ(line.Exchange("0145").bytes, "** HEAT 0145     \r\n");
  EXPECT_EQ(line.unit().HeaterDigits(), 145);
  // A command in place of the digits drops the unfinished power.
  EXPECT_EQ(line.Exchange("Hu").bytes, "** BXM-4 IS READY\r\n");
  EXPECT_EQ(line.unit().HeaterDigits(), 145);
  // Faults wait for "H", whatever power follows it.
  line.unit().faults().Add(ReplyFault("E3 HEATER", "H"));
  EXPECT_EQ(line.Exchange("H0000").bytes, "E3 HEATER        \r\n");
  EXPECT_EQ(line.unit().HeaterDigits(), 0);
  EXPECT_EQ(line.unit().Commands().back(), "H0000");
}

TEST(InterfaceReplies, LineNoiseIsAnsweredAndLeavesTheUnitWorking) {
  for (const auto& variant : INTERFACE_VARIANTS) {
    SCOPED_TRACE(variant.model);
    UnitOnLine line(variant);
    std::mt19937 rng(7);
    std::string noise;
    for (int i = 0; i < 2000; ++i) noise.push_back(static_cast<char>(rng() & 0x7F));
    line.port().Write(noise);
    line.RunUntil(line.clock().Now() + 600);
    line.port().DiscardInput();
    // Ends a cooling-test dialogue, a heater power or a command the noise left half spelt.
    line.port().Write("NNN");
    line.RunUntil(line.clock().Now() + 5);
    line.port().DiscardInput();
    line.bench() = InterfaceBench{};
    const std::string measure(variant.measure_command);
    EXPECT_EQ(line.Exchange(measure).bytes.substr(0, 5), "+0512");
  }
}

}  // namespace
}  // namespace sim
