// Readings of the older bridge: the reading line from a susceptibility and the range selector,
// overflow and unbalance, and the faults of the measure command.

#include <gtest/gtest.h>

#include "sim/interface_commands.h"
#include "sim/interface_reading.h"
#include "tests/sim/interface_fixture.h"

namespace sim {
namespace {

using testing::UnitOnLine;
using testing::Variant;

TEST(InterfaceReading, LineFromSusceptibilityAndRange) {
  struct Case {
    double k_si;
    int range;
    char pad;
    const char* text;
  };
  const Case cases[] = {
      {2.56e-3, 7, ' ', "+0512  7"},  // 512 digits of 5e-6
      {2.56e-3, 7, '0', "+0512 07"},  // the TQ-4 set-ups write a leading zero
      {2.56e-3, 8, ' ', "+0256  8"},  {2.56e-3, 10, ' ', "+0051 10"},
      {2.56e-3, 6, ' ', "+1280  6"},  {2.56e-3, 5, ' ', "+1999  5"},  // overflowed display
      {-2.56e-3, 5, ' ', "-1999  5"}, {-1.2e-5, 1, '0', "-0240 01"},
      {1.0e-6, 11, ' ', "+0000 11"},  {9.995e-5, 1, ' ', "+1999  1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadingText(DisplayDigits(c.k_si, c.range), c.range, c.pad), c.text);
  }
  EXPECT_TRUE(DisplayOverflows(2.56e-3, 5));
  EXPECT_FALSE(DisplayOverflows(2.56e-3, 6));
  EXPECT_EQ(ReadingText(512, 12, ' '), "+0512 12");  // a damaged unit's index goes out as it is
  EXPECT_EQ(ReadingText(512, 0, '0'), "+0512 00");
}

TEST(InterfaceReading, MeasureCommandOfEachSetUp) {
  struct Case {
    const char* model;
    const char* command;
    const char* other;
    const char* reading;
  };
  const Case cases[] = {
      {"bxm4-tq5-cryostat", "m", "G", "+0512  7\r\n"},
      {"bxm4-tq4-cryostat", "G", "m", "+0512 07\r\n"},
      {"bxm4-tq4-furnace", "G", "m", "+0512 07\r\n"},
      {"bxm4-tq5-furnace", "m", "G", "+0512  7\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    UnitOnLine line(Variant(c.model));
    const double sent = line.clock().Now();
    const auto got = line.Exchange(c.command);
    EXPECT_EQ(got.bytes, c.reading);
    EXPECT_GT(got.first_byte - sent, 1.0);  // the bridge measures before it answers
    EXPECT_EQ(line.Exchange(c.other).bytes.substr(0, 2), "E2");
  }
}

TEST(InterfaceReading, ReadingsGiveTheSusceptibilityBackOnEveryRange) {
  // As the programs read it: characters 1-5 times the factor of the last two, times 1e-6.
  for (const char* model : {"bxm4-tq5-cryostat", "bxm4-tq4-furnace"}) {
    UnitOnLine line(Variant(model));
    for (int range = 1; range <= RANGE_POSITIONS; ++range) {
      SCOPED_TRACE(std::string(model) + " range " + std::to_string(range));
      line.bench().range_position = range;
      std::string text = line.Exchange(std::string(line.unit().variant().measure_command)).bytes;
      ASSERT_GE(text.size(), 9u);
      text.resize(text.size() - 2);
      const int v = std::stoi(text.substr(0, 5));
      const int index = std::stoi(text.substr(text.size() - 2));
      EXPECT_EQ(index, range);
      const double factor = RANGE_FACTORS[index - 1] * 1e-6;
      if (range <= 5) {
        EXPECT_EQ(text.substr(1, 4), "1999");  // 2.56E-03 is beyond these ranges
      } else {
        EXPECT_NEAR(v * factor, 2.56e-3, factor / 2);
      }
    }
  }
}

TEST(InterfaceReading, UnbalanceAndOverflowForSomeReadings) {
  UnitOnLine tq5(Variant("bxm4-tq5-furnace"));
  tq5.bench().unbalance_readings = 2;
  tq5.bench().overflow_readings = 1;
  EXPECT_EQ(tq5.Exchange("m").bytes, "E1 BXM UNBALANCED\r\n");
  EXPECT_EQ(tq5.Exchange("m").bytes, "E1 BXM UNBALANCED\r\n");
  EXPECT_EQ(tq5.Exchange("m").bytes, "+1999  7\r\n");
  EXPECT_EQ(tq5.Exchange("m").bytes, "+0512  7\r\n");

  UnitOnLine tq4(Variant("bxm4-tq4-cryostat"));
  tq4.bench().zero_set = false;  // unbalanced until the operator sets the zero again
  EXPECT_EQ(tq4.Exchange("G").bytes, "E1\r\n");
  EXPECT_EQ(tq4.Exchange("G").bytes, "E1\r\n");
  tq4.bench().zero_set = true;
  tq4.bench().range_position = 4;  // 0.5e-6 per digit: 2.56e-3 is far off the scale
  EXPECT_EQ(tq4.Exchange("G").bytes, "+1999 04\r\n");
}

TEST(InterfaceReading, FaultsOfTheMeasureCommand) {
  struct Case {
    Fault fault;
    const char* reply;
  };
  Fault range = MakeFault(FaultKind::RangeIndex, "m");
  range.code = 12;
  Fault unknown = MakeFault(FaultKind::UnknownReply, "m");
  unknown.text = "?? NOISE";
  const Case cases[] = {
      {ReplyFault("** BXM-4 IS READY", "m"), "** BXM-4 IS READY\r\n"},
      {MakeFault(FaultKind::MalformedReading, "m"), "+05X2  7\r\n"},
      {range, "+0512 12\r\n"},
      {MakeFault(FaultKind::LoneLf, "m"), "\n"},
      {MakeFault(FaultKind::Unterminated, "m"), "+0512  7         \r"},
      {unknown, "?? NOISE         \r\n"},
      {MakeFault(FaultKind::Silence, "m"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    UnitOnLine line(Variant("bxm4-tq5-cryostat"));
    line.unit().faults().Add(c.fault);
    EXPECT_EQ(line.Exchange("u").bytes, "** BXM-4 IS READY\r\n");  // waits for its command
    EXPECT_EQ(line.Exchange("m").bytes, c.reply);
    EXPECT_EQ(line.Exchange("m").bytes, "+0512  7\r\n");  // used up
  }
  UnitOnLine tq4(Variant("bxm4-tq4-furnace"));
  ApplyInterfaceCommand(tq4.unit(), "fault ackonly");
  EXPECT_EQ(tq4.Exchange("G").bytes, "OK U             \r\n");
}

TEST(InterfaceReading, LateReplyAndParityErrorOnAChosenByte) {
  UnitOnLine line(Variant("bxm4-tq4-furnace"));
  Fault late = MakeFault(FaultKind::LateReply, "G");
  late.delay_s = 30;
  line.unit().faults().Add(late);
  const double sent = line.clock().Now();
  const auto got = line.Exchange("G", 2.5, 60);
  EXPECT_EQ(got.bytes, "+0512 07\r\n");
  EXPECT_GT(got.first_byte - sent, 30.0);

  Fault damage = MakeFault(FaultKind::ReceiveError, "G");
  damage.position = 3;
  line.unit().faults().Add(damage);
  line.port().Write("G");
  line.clock().AdvanceTo(line.clock().Now() + 5);
  ASSERT_EQ(line.port().Waiting(), 10u);
  EXPECT_EQ(line.port().Read(2), "+0");
  try {
    line.port().Read(1);
    ADD_FAILURE() << "the third byte arrived whole";
  } catch (const platform::SerialReceiveError& e) {
    EXPECT_EQ(e.kind(), platform::ReceiveErrorKind::Parity);
  }
  EXPECT_EQ(line.port().Read(10), "12 07\r\n");
}

TEST(InterfaceReading, LineIsPacedAtThreeHundredBaud) {
  UnitOnLine line(Variant("bxm4-tq5-cryostat"));
  // Twenty commands of one character, each answered by 17 characters and CR LF: 400
  // characters on the wire at ten bits each.
  double on_line = 0;
  for (int i = 0; i < 20; ++i) {
    const double sent = line.clock().Now();
    on_line += line.Exchange("u", 0.2).last_byte - sent;
  }
  const double wire = 400 * 10 / 300.0;
  const double latency = 20 * line.unit().config().timing.reply_latency_s;
  EXPECT_NEAR(on_line, wire + latency, 1e-6);
  // One reply of 20 characters: about 0.7 s from its first bit to its LF.
  const double sent = line.clock().Now();
  const auto got = line.Exchange("u");
  EXPECT_NEAR(got.last_byte - sent, (1 + 19) / 30.0 + 0.05, 1e-6);
}

}  // namespace
}  // namespace sim
