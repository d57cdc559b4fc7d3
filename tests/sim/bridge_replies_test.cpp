// Replies of the simulated bridge to every command, through the in-process line.

#include <gtest/gtest.h>

#include "sim/replies.h"
#include "tests/sim/bridge_fixture.h"

namespace sim {
namespace {

using testing::BridgeOnLine;
using testing::LINE;

// Sends commands to the simulated bridge and compares the exact reply text, the state it leaves
// behind and the time it takes. Replies come through Exchange, which moves a virtual clock and
// returns once the line has been quiet, so seconds of measuring cost no real waiting. Times are
// differences of that clock, which starts at 36000. State such as belt and range lasts from one
// exchange to the next on the same line, so the order of commands within a test matters.
TEST(BridgeReplies, GreetingOfEachModel) {
  BridgeOnLine spinner;
  auto got = spinner.Exchange("e");
  EXPECT_EQ(got.bytes, "** BELT ENABLE   \r\n");
  EXPECT_LT(got.last_byte - 36000, 3.0);  // within the greeting time
  EXPECT_EQ(spinner.Exchange("t").bytes, "** BELT DISABLE  \r\n");

  BridgeConfig config;
  config.model = BridgeModel::Bxm5;
  BridgeOnLine static_bridge(config);
  EXPECT_EQ(static_bridge.Exchange("t").bytes, "** BELT DISABLE  \r\n");
  // No belt: a program that needs one hears so at once.
  EXPECT_EQ(static_bridge.Exchange("e").bytes, "** BELT DISABLE  \r\n");
}

TEST(BridgeReplies, FirmwareDateReply) {
  BridgeConfig config;
  config.firmware_month = 12;
  config.firmware_year = 74;
  BridgeOnLine line(config);
  const std::string reply = line.Exchange("XV").bytes;
  // 56 characters of text and the line end. The substr offsets below count from 0, so offset 10 is
  // character 11.
  ASSERT_EQ(reply.size(), 58u);
  EXPECT_EQ(reply.substr(10, 2), "12");  // characters 11-12
  EXPECT_EQ(reply.substr(13, 2), "74");  // characters 14-15
  EXPECT_EQ(reply.substr(56), "\r\n");
  // The two letters are logged as one command, not as X and then V.
  EXPECT_EQ(line.bridge().Commands().back(), "XV");
}

TEST(BridgeReplies, StatusTexts) {
  struct Case {
    const char* command;
    const char* reply;
  };
  const Case cases[] = {
      {"i", "** READY         "}, {"u", "** LEVEL SET     "},  {"d", "** LEVEL HALT    "},
      {"h", "** BELT DISABLE  "}, {"R", "** AUTO RANGE    "},  {"1", "** MANUAL RANGE  "},
      {"4", "** MANUAL RANGE  "}, {"Z", "** END OF ZEROING"},  {"S", "** STOP          "},
      {"q", "E1 COMMAND ERROR "}, {"XA", "E1 COMMAND ERROR "},
  };
  BridgeOnLine line;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The table holds 17 characters for each reply; the line end brings it to the 19 bytes of
    // LINE. One bridge serves all the cases, so a reply must not depend on the commands before it.
    EXPECT_EQ(line.Exchange(c.command).bytes, std::string(c.reply) + "\r\n");
  }
}

TEST(BridgeReplies, BeltAndRangeState) {
  BridgeOnLine line;
  EXPECT_TRUE(line.bridge().BeltEnabled());
  line.Exchange("h");
  EXPECT_FALSE(line.bridge().BeltEnabled());
  line.Exchange("i");
  // "i" turns the belt back on after "h" has turned it off.
  EXPECT_TRUE(line.bridge().BeltEnabled());
  line.Exchange("3");
  EXPECT_EQ(line.bridge().Ranges().manual, 3);
  line.Exchange("R");
  // 0 stands for automatic range; 1 to 4 would be a fixed one.
  EXPECT_EQ(line.bridge().Ranges().manual, 0);
}

TEST(BridgeReplies, StaticBridgeHasNoSpinner) {
  BridgeConfig config;
  config.model = BridgeModel::Bxm5;
  BridgeOnLine line(config);
  EXPECT_EQ(line.Exchange("A").bytes, "E1 COMMAND ERROR \r\n");
  EXPECT_EQ(line.Exchange("u").bytes, "E1 COMMAND ERROR \r\n");
  // With a quiet time of 1 s the exchange may return at a pause inside the block. That is enough
  // here, as only the reply line is compared.
  EXPECT_EQ(line.Exchange("B", 1.0).bytes.substr(0, LINE), "** BULK          \r\n");
}

TEST(BridgeReplies, BytesArePacedAtTheLineRate) {
  BridgeOnLine line;
  line.port().Write("R");
  std::vector<double> arrivals;
  std::string bytes;
  // The guard ends the loop if the bytes stop short of a full line.
  for (int guard = 0; guard < 100 && bytes.size() < LINE; ++guard) {
    const double next = line.port().NextArrivalTime();
    ASSERT_GE(next, 0);
    // Steps from one arrival to the next, because Exchange keeps only the first and last times.
    // Bytes read in one step get the same time, so two arriving together would fail the spacing
    // check.
    line.clock().AdvanceTo(next);
    const std::size_t before = bytes.size();
    bytes += line.port().Read(line.port().Waiting());
    for (std::size_t i = before; i < bytes.size(); ++i) arrivals.push_back(next);
  }
  ASSERT_EQ(arrivals.size(), LINE);
  // A byte on an 8N1 line is 10 bits with its start and stop bits, so the spacing is 10 / 4800 s,
  // about 2.08 ms.
  for (std::size_t i = 1; i < arrivals.size(); ++i)
    EXPECT_NEAR(arrivals[i] - arrivals[i - 1], 10.0 / 4800, 1e-9);
}

TEST(BridgeReplies, MeasuringTimes) {
  BridgeOnLine line;
  line.Exchange("Z");
  // Range 2: 456 samples of a 0.25 s signal period after a second of spin-up.
  const auto spin = line.Exchange("A");
  EXPECT_GT(spin.last_byte - spin.first_byte, 4.0);
  EXPECT_LT(spin.last_byte - spin.first_byte, 6.0);
  // 1200 sample periods of 5 ms, the moves included, and the restart of a new range.
  line.Exchange("B");
  // The second block is the one timed, as the first may hold a restart that lengthens it. 1200
  // periods of 5 ms are 6 s, inside the limits of 5.5 and 7.5.
  const auto bulk = line.Exchange("B");
  EXPECT_GT(bulk.last_byte - bulk.first_byte, 5.5);
  EXPECT_LT(bulk.last_byte - bulk.first_byte, 7.5);
  // Zeroing takes seconds, a range command a moment.
  const double before_z = line.clock().Now();
  EXPECT_GT(line.Exchange("Z").first_byte - before_z, 2.0);
  // The clock is read again because the exchange before it also ran through its quiet time.
  const double before_r = line.clock().Now();
  EXPECT_LT(line.Exchange("R").first_byte - before_r, 0.1);
}

TEST(BridgeReplies, WordTimeAnswer) {
  BridgeOnLine line;
  const auto got = line.Exchange("w");
  // This answer has no text line in front, so decoding starts at byte 0. 0.25 s / 9 microseconds
  // is 27777.8, rounded to 27778, which still fits an int16_t.
  const auto words = testing::Words(got.bytes, 0);
  ASSERT_EQ(words.size(), 4u);
  // 0.25 s in units of 9 microseconds.
  EXPECT_EQ(words[0], 27778);
}

TEST(BridgeReplies, ANewCommandCutsOffTheWorkInProgress) {
  BridgeOnLine line;
  // Settles the range, so that the block to be cut off starts without a restart.
  line.Exchange("B");
  line.port().Write("B");
  const double start = line.clock().Now();
  // A program that drains its input in the move's pause and sends its next command.
  const auto before = line.RunUntil(start + 1.5);
  ASSERT_GT(before.bytes.size(), testing::LINE + 100);
  line.port().Write("R");
  const auto after = line.Collect();
  // The whole text is compared, so a single sample left over from the abandoned block would fail
  // here. The cut-off "B" still stays in the command log.
  EXPECT_EQ(after.bytes, "** AUTO RANGE    \r\n");
  const std::vector<std::string> expected{"B", "B", "R"};
  EXPECT_EQ(line.bridge().Commands(), expected);
}

}  // namespace
}  // namespace sim
