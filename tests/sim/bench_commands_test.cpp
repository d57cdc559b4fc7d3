// The simulator tool's typed bench commands and its command line.

#include "sim/bench_commands.h"

#include <gtest/gtest.h>

#include "sim/sample_words.h"
#include "sim/tool_options.h"
#include "tests/sim/bridge_fixture.h"

namespace sim {
namespace {

using testing::BridgeOnLine;

// Typed bench commands and tool arguments are passed in as text, and the resulting state is read
// back. ApplyBenchCommand changes a bridge's bench or its queue of pending faults and returns an
// answer, while ParseToolOptions returns options or an empty result with an error text. One test
// also talks to a bridge over a line, to show that a queued fault alters the bytes received. Tests
// share no bridge, but commands within a test build on one another, so their order matters.
TEST(BenchCommands, PlaceItems) {
  Bridge bridge;
  Bench& bench = bridge.bench();
  EXPECT_EQ(ApplyBenchCommand(bridge, "load standard"), "the standard in the coil");
  EXPECT_EQ(bench.item, CoilItem::Standard);
  ApplyBenchCommand(bridge, "load holder");
  EXPECT_EQ(bench.item, CoilItem::EmptyHolder);
  ApplyBenchCommand(bridge, "load nothing");
  EXPECT_EQ(bench.item, CoilItem::Nothing);
  EXPECT_EQ(ApplyBenchCommand(bridge, "axis 2"), "the specimen in spin axis 2");
  // The coil was empty before this: choosing an axis puts the specimen in without a separate load
  // command.
  EXPECT_EQ(bench.item, CoilItem::Specimen);
  EXPECT_EQ(bench.axis, 2);
  EXPECT_EQ(ApplyBenchCommand(bridge, "direction 7"), "the specimen in direction 7");
  EXPECT_EQ(bench.direction, 7);
  // Going back to an axis clears the direction 7 set just before. The value 0 can stand for no
  // direction because typing "direction 0" is refused.
  ApplyBenchCommand(bridge, "axis 1");
  EXPECT_EQ(bench.direction, 0);

  // The order is K11, K22, K33, K12, K23, K31, so the second number lands in k22 and the fifth in
  // k23.
  ApplyBenchCommand(bridge, "specimen 3e-4,2.9e-4,2.8e-4,1e-6,-2e-6,3e-6");
  EXPECT_DOUBLE_EQ(bench.specimen.k22, 2.9e-4);
  EXPECT_DOUBLE_EQ(bench.specimen.k23, -2e-6);
  // A single number fills the diagonal and leaves the off-diagonal terms at zero.
  ApplyBenchCommand(bridge, "holder -8e-6");
  EXPECT_DOUBLE_EQ(bench.holder.k33, -8e-6);
  EXPECT_DOUBLE_EQ(bench.holder.k12, 0);
  ApplyBenchCommand(bridge, "standard 0.03,0.024");
  EXPECT_DOUBLE_EQ(bench.standard.bulk_max, 0.03);
  EXPECT_DOUBLE_EQ(bench.standard.bulk_min, 0.024);
  // Blank lines and comments get an empty answer, which sets them apart from mistakes, whose
  // answers start with "error:".
  EXPECT_EQ(ApplyBenchCommand(bridge, "  "), "");
  EXPECT_EQ(ApplyBenchCommand(bridge, "# a comment"), "");
}

TEST(BenchCommands, MistakesAreAnsweredAndChangeNothing) {
  // Covers missing, non-numeric and surplus values, unknown words, and numbers just outside the
  // range, such as axis 4 and directions 0 and 16.
  const char* lines[] = {"axis 4",       "axis",           "direction 0",      "direction 16",
                         "specimen 1,2", "specimen x",     "load sofa",        "standard 1,2,3",
                         "fault late",   "fault length x", "fault restart -1", "fault sneeze",
                         "fault",        "shake the bench"};
  Bridge bridge;
  // A copy and not a reference, or the comparison below would set the bench against itself.
  const Bench before = bridge.bench();
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix.
    EXPECT_EQ(ApplyBenchCommand(bridge, line).rfind("error:", 0), 0u);
  }
  EXPECT_EQ(bridge.bench().item, before.item);
  EXPECT_EQ(bridge.bench().axis, before.axis);
  EXPECT_DOUBLE_EQ(bridge.bench().specimen.k11, before.specimen.k11);
  EXPECT_TRUE(bridge.faults().Pending().empty());
}

TEST(BenchCommands, FaultsAsTyped) {
  Bridge bridge;
  ApplyBenchCommand(bridge, "fault late 6.5 on u");
  ApplyBenchCommand(bridge, "fault restart 300 on B");
  ApplyBenchCommand(bridge, "fault e9");
  ApplyBenchCommand(bridge, "fault length 20");
  ApplyBenchCommand(bridge, "fault unknown ** WHAT NOW");
  ApplyBenchCommand(bridge, "fault receive 3");
  const auto& p = bridge.faults().Pending();
  // An assertion that ends the test, because the lines below index up to p[5].
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[0].kind, FaultKind::LateReply);
  EXPECT_DOUBLE_EQ(p[0].delay_s, 6.5);
  EXPECT_EQ(p[0].command, "u");
  EXPECT_EQ(p[1].kind, FaultKind::InBandCode);
  EXPECT_EQ(p[1].code, CODE_RESTART);
  EXPECT_EQ(p[1].position, 300);
  EXPECT_EQ(p[1].command, "B");
  EXPECT_EQ(p[2].code, CODE_E9);
  // Typed without a position, the code goes to position 1; "restart 300" above shows a position
  // given.
  EXPECT_EQ(p[2].position, 1);
  EXPECT_EQ(p[3].length, 20);
  // The text runs to the end of the line, spaces included.
  EXPECT_EQ(p[4].text, "** WHAT NOW");
  EXPECT_EQ(p[5].position, 3);
  ApplyBenchCommand(bridge, "fault clear");
  EXPECT_TRUE(bridge.faults().Pending().empty());
}

TEST(BenchCommands, TypedFaultReachesTheLine) {
  BridgeOnLine line;
  ApplyBenchCommand(line.bridge(), "fault zeroing");
  EXPECT_EQ(line.Exchange("Z").bytes, "E7 ZEROING ERROR \r\n");
  ApplyBenchCommand(line.bridge(), "fault silence on R");
  // The fault names "R", so "i" is answered normally and the fault stays queued until "R" arrives.
  // The zeroing fault above names no command and hits the "Z" sent next.
  EXPECT_EQ(line.Exchange("i").bytes, "** READY         \r\n");
  EXPECT_EQ(line.Exchange("R", 2.5, 25).bytes, "");
}

TEST(ToolOptions, EveryOption) {
  std::string error;
  const auto options = ParseToolOptions({"--model",       "bxm5",
                                         "--link",        "/tmp/com1",
                                         "--specimen",    "3e-4,2.9e-4,2.8e-4,0,0,1e-6",
                                         "--holder",      "-7e-6",
                                         "--standard",    "0.03,0.025",
                                         "--gain",        "1.1,0.9",
                                         "--phase",       "-22",
                                         "--noise",       "1e-8",
                                         "--range-scale", "2",
                                         "--seed",        "42"},
                                        error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->config.model, BridgeModel::Bxm5);
  EXPECT_EQ(options->link, "/tmp/com1");
  EXPECT_DOUBLE_EQ(options->bench.specimen.k31, 1e-6);
  // As with the typed command, one holder value sets the diagonal, here seen in k22.
  EXPECT_DOUBLE_EQ(options->bench.holder.k22, -7e-6);
  EXPECT_DOUBLE_EQ(options->bench.standard.bulk_min, 0.025);
  // The gain pair is bulk first, then spin.
  EXPECT_DOUBLE_EQ(options->config.bulk_gain, 1.1);
  EXPECT_DOUBLE_EQ(options->config.spin_gain, 0.9);
  EXPECT_DOUBLE_EQ(options->config.phase_deg, -22);
  EXPECT_DOUBLE_EQ(options->config.noise_si, 1e-8);
  EXPECT_DOUBLE_EQ(options->config.range_scale_constant, 2);
  EXPECT_EQ(options->config.seed, 42u);
  // The static bridge starts with the specimen along axis 1.
  EXPECT_EQ(options->bench.direction, 3);
}

TEST(ToolOptions, ValuesMayFollowAnEqualsSign) {
  std::string error;
  // The space in the path survives, since an argument arrives as one string and is divided at the
  // equals sign.
  const auto options = ParseToolOptions({"--link=/tmp/com 1", "--model=bxm5", "--seed=7"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->link, "/tmp/com 1");
  EXPECT_EQ(options->config.model, BridgeModel::Bxm5);
  EXPECT_EQ(options->config.seed, 7u);
}

TEST(ToolOptions, MistakesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Parsing succeeds in the first case until the missing link is noticed. With the equals form the
  // message names the option without its value: "--colour=red" is reported as "--colour".
  const std::vector<Case> cases = {
      {{"--model", "bxm5s"}, "--link PATH is needed"},
      {{"--model", "bxm6", "--link", "x"}, "--model bxm6: the model is bxm5s or bxm5"},
      {{"--link", "x", "--specimen", "1,2"},
       "--specimen 1,2: six values K11,K22,K33,K12,K23,K31 (SI) or one"},
      {{"--link", "x", "--gain", "0"}, "--gain 0: GAINB[,GAINA], positive"},
      {{"--link", "x", "--phase", "abc"}, "--phase abc: degrees, -180 to 180"},
      {{"--link", "x", "--seed", "-"}, "--seed -: a whole number"},
      {{"--link", "x", "--seed", "-3"}, "--seed -3: a whole number"},
      {{"--link", "x", "--colour", "red"}, "unknown option --colour"},
      {{"--colour=red", "--link", "x"}, "unknown option --colour"},
      {{"--link", "x", "-q"}, "unknown option -q"},
      {{"--link"}, "--link needs a value"},
      {{"--link", "x", "extra"}, "unexpected argument extra"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseToolOptions(c.args, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  // Help is accepted without a link, although other calls require one.
  const auto help = ParseToolOptions({"--help"}, error);
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->help);
}

}  // namespace
}  // namespace sim
