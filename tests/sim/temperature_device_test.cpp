// The BXM-5 and the TQ-5 on one line: replies, their timing, the bulk block, the heater command
// and the faults on demand.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

#include "sim/replies.h"
#include "sim/sample_words.h"
#include "tests/sim/temperature_fixture.h"

namespace sim {
namespace {

using testing::Received;
using testing::TemperatureOnLine;
using testing::Words;

// The shortest time-out either temperature program gives each exchange.
struct ReplyCase {
  // Sent on a line of its own, so a range or cool-test setting from one row can't reach the next.
  const char* command;
  Attachment unit;
  const char* reply;  // the whole answer
  // Upper bound for the last byte of the answer, counted from just before the command is sent.
  double limit_s;
  // Lower bound for the first byte. Only the zeroing row sets it: that answer must not come in
  // under a second, since zeroing takes time.
  double at_least_s = 0;
};

// The line answers are 17 characters padded with blanks plus CR and LF, 19 bytes in all, and the
// blanks are compared too. XP1 is the exception, a single character with no line end.
TEST(TemperatureDevice, AnswersEveryCommandWithinItsTimeout) {
  const ReplyCase CASES[] = {
      {"t", Attachment::Furnace, "** BELT DISABLE  \r\n", 3},
      {"u", Attachment::Furnace, "** LEVEL SET     \r\n", 5},
      {"R", Attachment::Furnace, "** AUTO RANGE    \r\n", 5},
      {"4", Attachment::Furnace, "** MANUAL RANGE  \r\n", 5},
      {"Z", Attachment::Cryostat, "** END OF ZEROING\r\n", 15, 1.0},
      {"XC0", Attachment::Cryostat, "** Cool test OFF \r\n", 5},
      {"XC1", Attachment::Furnace, "** Cool test ON  \r\n", 5},
      {"Y", Attachment::Cryostat, "** CRYOSTAT READY\r\n", 5},
      {"Y", Attachment::Furnace, "** NO CRYOSTAT   \r\n", 5},
      {"Y", Attachment::None, "** NO CRYOSTAT   \r\n", 5},
      {"XP1", Attachment::Cryostat, "1", 5},
      {"#", Attachment::Furnace, "** TQ-5 READY    \r\n", 20},
      {"C", Attachment::Cryostat, "** COOLING IS OK \r\n", 5},
      {"S", Attachment::Furnace, "** STOP          \r\n", 5},
      {"q", Attachment::Furnace, "E1 COMMAND ERROR \r\n", 5},
  };
  for (const ReplyCase& c : CASES) {
    SCOPED_TRACE(c.command);
    TemperatureOnLine line(c.unit);
    const double sent = line.clock().Now();
    const Received got = line.Exchange(c.command);
    EXPECT_EQ(got.bytes, c.reply);
    EXPECT_LT(got.last_byte - sent, c.limit_s);
    EXPECT_GE(got.first_byte - sent, c.at_least_s);
    // The device logs a command even when it answers with an error, as the "q" row shows.
    EXPECT_EQ(line.device().Commands().back(), c.command);
  }
}

// The offset of 37 counts is 3.7 ohm at ten counts per ohm, far over the tolerance, so a reading
// that left it out, or added it twice, would fail.
TEST(TemperatureDevice, TemperatureReadingIsTheSensorsRawReading) {
  TemperatureDeviceConfig config = testing::UnitConfig(Attachment::Furnace);
  config.sensor_offset = 37;
  TemperatureOnLine line(config);
  // This 300 is heater power, not degrees; the hour that follows lets the furnace climb past 300
  // degrees.
  line.Heat(300);
  line.RunUntil(line.clock().Now() + 3600);
  const double t = line.device().Temperature();
  EXPECT_GT(t, 300);
  const Received got = line.Exchange("T", 0.5);
  ASSERT_EQ(got.bytes.size(), 19u);
  EXPECT_EQ(got.bytes.substr(17), "\r\n");
  const long raw = std::strtol(got.bytes.substr(0, 5).c_str(), nullptr, 10);
  const double r = (raw - config.sensor_offset) / SENSOR_DIVISOR;
  // Rounding to the 0.1-ohm step takes up to 0.05 ohm of the tolerance. Only 0.001 ohm is left for
  // drift between reading the model's temperature and the answer to T.
  EXPECT_NEAR(r, config.sensor.Resistance(t), 0.051);
  EXPECT_LT(got.last_byte - got.first_byte + 0.15, 5.0);
}

// The steps share one device: the power of 123 set first is what the later "0000" has to bring
// down to 0.
TEST(TemperatureDevice, HeaterTakesFourDigitsAndWaitsForThem) {
  TemperatureOnLine line(Attachment::Furnace);
  Received got = line.Heat(123);
  EXPECT_EQ(got.bytes.substr(0, 1), "*");
  EXPECT_EQ(got.bytes.size(), 19u);
  EXPECT_EQ(line.device().HeaterPower(), 123);
  EXPECT_EQ(line.device().Commands().back(), "H0123");

  // "H" alone, as a re-send after a receive error writes it: no answer until digits come.
  got = line.Exchange("H", 25, 25);
  EXPECT_TRUE(got.bytes.empty());
  // The digits complete the "H" still waiting from the step before, so together they act as H0000.
  got = line.Exchange("0000");
  EXPECT_EQ(got.bytes, "** HEAT 0000     \r\n");
  EXPECT_EQ(line.device().HeaterPower(), 0);

  // A command letter in place of the digits drops the heater command and is taken itself.
  line.port().Write("H01");
  got = line.Exchange("T", 0.5);
  EXPECT_EQ(got.bytes.size(), 19u);
  EXPECT_EQ(line.device().HeaterPower(), 0);
  EXPECT_EQ(line.device().Commands().back(), "T");
}

// The level of the coil's samples in SI: the in-samples' mean less the out-samples' mean.
double BlockStep(const std::vector<int16_t>& words, double range_scale_constant) {
  const int range = words.front();
  double in = 0, out = 0;
  for (int i = 1; i <= 400; ++i) {
    // Samples 101 to 300 count as in, 1 to 100 and 301 to 400 as out, 200 on each side. A constant
    // level therefore cancels, and one division by 200 serves both means: in-samples 50 counts
    // higher give a difference of 10000, and 10000 / 200 = 50.
    const double v = words[static_cast<std::size_t>(i)] - SAMPLE_OFFSET;
    (i > 100 && i <= 300 ? in : out) += v;
  }
  return (in - out) / 200 * RangeScale(range_scale_constant, range);
}

TEST(TemperatureDevice, BulkBlockCarriesTheSpecimenAtItsTemperature) {
  TemperatureOnLine line(Attachment::Furnace);
  line.device().faults().Clear();
  // The first block ranges itself and may restart; the second starts in the right range.
  line.Exchange("B");
  const double sent = line.clock().Now();
  const Received got = line.Exchange("B");
  ASSERT_GE(got.bytes.size(), 19u);
  EXPECT_EQ(got.bytes.substr(0, 19), ReplyLine(REPLY_BULK));
  EXPECT_LT(got.first_byte - sent, 20.0);
  const std::vector<int16_t> words = Words(got.bytes, 19);
  // One range word and 400 samples. A block that restarted would be longer and stop the test here,
  // before BlockStep could misread it.
  ASSERT_EQ(words.size(), 401u);
  const TemperatureDevice& device = line.device();
  // The block carries the reading before the bulk gain, which the programs multiply in afterwards,
  // so the expected value is divided by it. The heater was never turned on, hence 22 degrees.
  const double expected = device.bench().CoilSusceptibility(22) / device.config().bridge.bulk_gain;
  EXPECT_NEAR(BlockStep(words, device.config().bridge.range_scale_constant), expected,
              0.01 * expected);
}

// The empty unit gives a small positive signal, under 2e-5, well below the specimen's. The
// standard must read exactly its own value even at 400 degrees, with no share of the unit and no
// change with temperature.
TEST(TemperatureDevice, CoilLoadsFromNothingToSpecimen) {
  TemperatureBench bench;
  bench.load = CoilLoad::Nothing;
  EXPECT_LT(std::fabs(bench.CoilSusceptibility(22)), 1e-6);
  bench.load = CoilLoad::EmptyUnit;
  EXPECT_GT(bench.CoilSusceptibility(22), 0);
  EXPECT_LT(bench.CoilSusceptibility(22), 2e-5);
  bench.load = CoilLoad::Standard;
  EXPECT_DOUBLE_EQ(bench.CoilSusceptibility(400), bench.standard_si);
  bench.load = CoilLoad::Specimen;
  EXPECT_GT(bench.CoilSusceptibility(22), 1e-4);
}

TEST(TemperatureDevice, StopCutsTheBlockShort) {
  TemperatureOnLine line(Attachment::Furnace);
  line.port().Write("B");
  Received got = line.RunUntil(line.clock().Now() + 4.5);
  // More than the 19 bytes of the reply line means that samples are already flowing, so the S
  // below does interrupt a block.
  ASSERT_GT(got.bytes.size(), 19u);
  got = line.Exchange("S");
  // Sample bytes may still come ahead of the stop reply, so only the tail is compared. With fewer
  // than 19 bytes the subtraction wraps and substr throws.
  EXPECT_EQ(got.bytes.substr(got.bytes.size() - 19), ReplyLine(REPLY_STOP));
  EXPECT_LT(got.bytes.size(), 2 * 401u);
}

// The events build on each other: the cryostat is attached at room temperature, soaks in nitrogen
// for an hour, and only then do argon and a heater power of 40 warm it from below -193 to above
// -150 degrees.
TEST(TemperatureDevice, CryostatEventsChangeTheAnswers) {
  TemperatureOnLine line(Attachment::None);
  EXPECT_EQ(line.Exchange("Y").bytes, ReplyLine("** NO CRYOSTAT"));
  EXPECT_EQ(line.ReadRaw(), 0) << "no sensor without a unit";
  line.device().AttachUnit(Attachment::Cryostat);
  EXPECT_EQ(line.Exchange("Y").bytes, ReplyLine("** CRYOSTAT READY"));
  EXPECT_NEAR(line.device().Temperature(), 22, 0.5);
  line.device().FillNitrogen();
  line.RunUntil(line.clock().Now() + 3600);
  EXPECT_LT(line.device().Temperature(), -193);
  const double r = line.ReadRaw() / SENSOR_DIVISOR;
  EXPECT_LT(r, 22);  // below about -190 degrees
  line.device().ApplyArgon();
  line.Heat(40);
  line.RunUntil(line.clock().Now() + 1800);
  EXPECT_GT(line.device().Temperature(), -150);
}

TEST(TemperatureDevice, FaultsSpoilTheChosenReplies) {
  struct Case {
    const char* name;
    Fault fault;
    const char* command;
    std::string expected;  // the whole answer
  };
  const Case CASES[] = {
      {"zeroing error", MakeFault(FaultKind::ZeroingError), "Z", ReplyLine(REPLY_ZEROING_ERROR)},
      {"zeroing error in a bulk reading", MakeFault(FaultKind::ZeroingError, "B"), "B",
       ReplyLine(REPLY_ZEROING_ERROR)},
      {"sensor error", ReplyFault("E5 SENSOR ERROR", "T"), "T", ReplyLine("E5 SENSOR ERROR")},
      {"unit error to H", ReplyFault("E3 HEATER ERROR", "H"), "H", ReplyLine("E3 HEATER ERROR")},
      {"error to u", ReplyFault("E6", "u"), "u", ReplyLine("E6")},
      {"other character to XP1", ReplyFault("0", "XP1"), "XP1", "0"},
      {"silence", MakeFault(FaultKind::Silence, "C"), "C", ""},
      {"lone LF", MakeFault(FaultKind::LoneLf, "R"), "R", "\n"},
      {"unterminated", MakeFault(FaultKind::Unterminated, "#"), "#", "** TQ-5 READY    \r"},
      {"unknown reply", ReplyFault("HELLO", "u"), "u", ReplyLine("HELLO")},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    TemperatureOnLine line(Attachment::Furnace);
    line.device().faults().Add(c.fault);
    // "H" alone gets no answer until its digits come, so this row goes through Heat. The fault is
    // tied to "H" and still has to match the full command with digits. The std::string makes this
    // a comparison of text, not of pointers.
    const Received got = std::string(c.command) == "H" ? line.Heat(10) : line.Exchange(c.command);
    EXPECT_EQ(got.bytes, c.expected);
    // One spoiled answer uses the fault up; left pending, it would spoil a later exchange as well.
    EXPECT_TRUE(line.device().faults().Pending().empty());
  }
}

// Both faults stay queued while T and Y are answered as usual. C and u then use up one each, and
// the last C shows that the queue is empty.
TEST(TemperatureDevice, BadCoolingSpoilsOnlyTheNextClassifiedReplies) {
  TemperatureOnLine line(Attachment::Furnace);
  for (int i = 0; i < 2; ++i) line.device().faults().Add(MakeFault(FaultKind::BadCooling));
  EXPECT_EQ(line.Exchange("T", 0.5).bytes.size(), 19u);
  EXPECT_NE(line.Exchange("T", 0.5).bytes.substr(0, 2), "E8");
  EXPECT_EQ(line.Exchange("Y").bytes, ReplyLine("** NO CRYOSTAT"));
  EXPECT_EQ(line.Exchange("C").bytes, ReplyLine("E8 BAD COOLING"));
  EXPECT_EQ(line.Exchange("u").bytes, ReplyLine("E8 BAD COOLING"));
  EXPECT_EQ(line.Exchange("C").bytes, ReplyLine("** COOLING IS OK"));
}

TEST(TemperatureDevice, SensorOpenReadsBelowTheMinimumResistance) {
  TemperatureOnLine line(Attachment::Furnace);
  line.device().faults().Add(MakeFault(FaultKind::SensorOpen));
  // Each ReadRaw asks the device anew. The single fault spoils this first reading; the next is
  // above 100 ohm again, as the sensor has 100 ohm at 0 degrees and the furnace is warmer.
  EXPECT_LE(line.ReadRaw() / SENSOR_DIVISOR, 10);
  EXPECT_GT(line.ReadRaw() / SENSOR_DIVISOR, 100) << "one reading only";
}

TEST(TemperatureDevice, LineFaultsInsideAndAroundTheBlock) {
  {
    TemperatureOnLine line(Attachment::Furnace);
    Fault fault = MakeFault(FaultKind::BlockSilence);
    fault.position = 150;
    line.device().faults().Add(fault);
    const Received got = line.Exchange("B", 25);
    // The reply line, the range word and 150 samples get through before the silence: 19 + 2 * 151
    // = 321 bytes.
    EXPECT_EQ(got.bytes.size(), 19u + 2 * 151);
    // A block that was not finished leaves range 0, the value the programs' side also uses for no
    // reading.
    EXPECT_EQ(line.device().LastBlockRange(), 0);
  }
  {
    TemperatureOnLine line(Attachment::Furnace);
    line.device().faults().Add(MakeFault(FaultKind::EndlessLine, "T"));
    const double sent = line.clock().Now();
    const Received got = line.Exchange("T", 1, 60);
    EXPECT_EQ(got.bytes.find('\n'), std::string::npos);
    EXPECT_GT(got.last_byte - sent, 20.0) << "ends before the longest time-out";
  }
  {
    TemperatureOnLine line(Attachment::Furnace);
    Fault fault = MakeFault(FaultKind::ReceiveError, "T");
    fault.position = 3;
    line.device().faults().Add(fault);
    const Received got = line.Exchange("T", 0.5);
    ASSERT_EQ(got.damaged.size(), 1u);
    // The fault's position counts from 1 and the damaged list from 0, so position 3 is index 2.
    EXPECT_EQ(got.damaged.front(), 2u);
  }
  {
    TemperatureOnLine line(Attachment::Furnace);
    Fault fault = MakeFault(FaultKind::LateReply, "C");
    // Well past the 5 seconds that the reply table above allows for C.
    fault.delay_s = 16;
    line.device().faults().Add(fault);
    const double sent = line.clock().Now();
    const Received got = line.Exchange("C", 2.5, 30);
    EXPECT_GT(got.first_byte - sent, 16.0);
  }
}

TEST(TemperatureDevice, LineGarbageLeavesItAnswering) {
  TemperatureOnLine line(Attachment::Cryostat);
  // The fixed seed gives the same 3000 bytes on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string garbage;
  for (int i = 0; i < 3000; ++i) garbage.push_back(static_cast<char>(rng() & 0xFF));
  line.port().Write(garbage);
  line.Collect(2.5, 600);
  // The garbage may happen to spell a heater command, so the power itself is not predicted, only
  // that it stays within four digits.
  EXPECT_GE(line.device().HeaterPower(), 0);
  EXPECT_LE(line.device().HeaterPower(), 9999);
  line.port().Write("S");  // ends whatever the garbage left half spelt
  // Takes in whatever S brings, so that the exchange below sees the answer to "t" alone.
  line.Collect();
  EXPECT_EQ(line.Exchange("t").bytes, ReplyLine(REPLY_BELT_DISABLE));
}

}  // namespace
}  // namespace sim
