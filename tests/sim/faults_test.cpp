// Faults on demand: each spoils one answer, then the bridge behaves again.

#include <gtest/gtest.h>

#include "sim/sample_words.h"
#include "tests/sim/bridge_fixture.h"

namespace sim {
namespace {

using testing::BridgeOnLine;
using testing::LINE;

// Queues faults on the bridge, runs commands and checks that the chosen answer is spoiled as asked
// and that later ones are normal. A fault built with a command letter waits for that command, and
// some kinds wait for a fitting command by themselves. Once it has struck it is used up, which is
// why many tests send the same command twice. Each fault must be added before the command it is
// meant for.
TEST(Faults, SilenceThenNormal) {
  BridgeOnLine line;
  line.bridge().faults().Add(MakeFault(FaultKind::Silence));
  const auto silent = line.Exchange("u", 2.5, 25);
  EXPECT_TRUE(silent.bytes.empty());
  EXPECT_EQ(line.Exchange("u").bytes, "** LEVEL SET     \r\n");
}

TEST(Faults, SilenceInsideASpinBlock) {
  BridgeOnLine line;
  Fault cut = MakeFault(FaultKind::BlockSilence);
  cut.position = 100;
  line.bridge().faults().Add(cut);
  // Here the position counts the samples sent before the silence: 19 bytes of reply line, the
  // range word and 100 samples, 221 bytes in all.
  EXPECT_EQ(line.Exchange("A", 2.5, 30).bytes.size(), LINE + 2 * 101);
  EXPECT_EQ(line.bridge().LastBlockRange(), 0);
  // A full block in range 2 has 933 bytes, so passing 819 shows that the cut did not strike again.
  EXPECT_GT(line.Exchange("A", 2.5, 30).bytes.size(), LINE + 2 * 400) << "one block only";
}

TEST(Faults, LateFirstByte) {
  BridgeOnLine line;
  Fault late = MakeFault(FaultKind::LateReply);
  late.delay_s = 6;
  line.bridge().faults().Add(late);
  const double written = line.clock().Now();
  // The quiet time of 2.5 s counts only from the first byte on. Until then the limit of 30 s
  // applies, so a delay of 6 s does not end the exchange early.
  const auto got = line.Exchange("R", 2.5, 30);
  EXPECT_EQ(got.bytes, "** AUTO RANGE    \r\n");
  EXPECT_GT(got.first_byte - written, 6.0);
  EXPECT_LT(got.first_byte - written, 6.2);
}

TEST(Faults, SpoiledReplyLines) {
  struct Case {
    const char* name;
    Fault fault;
    std::string expected;
  };
  Fault unterminated = MakeFault(FaultKind::Unterminated);
  Fault longer = MakeFault(FaultKind::WrongLength);
  // The length includes the line end: 20 puts one more space before it, and 12 leaves two spaces
  // after READY. The text of the unknown reply is padded to the usual 19 bytes.
  longer.length = 20;
  Fault shorter = MakeFault(FaultKind::WrongLength);
  shorter.length = 12;
  Fault unknown = MakeFault(FaultKind::UnknownReply);
  unknown.text = "** WHAT";
  const Case cases[] = {
      {"unterminated", unterminated, "** READY         \r"},
      {"20 bytes", longer, "** READY          \r\n"},
      {"12 bytes", shorter, "** READY  \r\n"},
      {"unknown", unknown, "** WHAT          \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeOnLine line;
    line.bridge().faults().Add(c.fault);
    EXPECT_EQ(line.Exchange("i").bytes, c.expected);
    EXPECT_EQ(line.Exchange("i").bytes, "** READY         \r\n");
  }
}

TEST(Faults, SpoiledBlockReplyBringsNoBlock) {
  BridgeOnLine line;
  line.bridge().faults().Add(MakeFault(FaultKind::Unterminated, "A"));
  EXPECT_EQ(line.Exchange("R").bytes, "** AUTO RANGE    \r\n");  // waits for "A"
  // The comparison is exact, so it also shows that no range word or sample follows the spoiled
  // line.
  EXPECT_EQ(line.Exchange("A").bytes, "** ANISO         \r");
}

TEST(Faults, ZeroingErrorWaitsForZeroing) {
  BridgeOnLine line;
  // No command is named, yet the fault lets "i" pass and strikes at "Z".
  line.bridge().faults().Add(MakeFault(FaultKind::ZeroingError));
  EXPECT_EQ(line.Exchange("i").bytes, "** READY         \r\n");
  EXPECT_EQ(line.Exchange("Z").bytes, "E7 ZEROING ERROR \r\n");
  EXPECT_EQ(line.Exchange("Z").bytes, "** END OF ZEROING\r\n");
}

TEST(Faults, ReceiveErrorAtAChosenByte) {
  BridgeOnLine line;
  Fault damaged = MakeFault(FaultKind::ReceiveError);
  damaged.position = 5;
  line.bridge().faults().Add(damaged);
  const auto got = line.Exchange("R");
  ASSERT_EQ(got.damaged.size(), 1u);
  // The damaged byte is lost; the reader met it after the four bytes before it.
  EXPECT_EQ(got.bytes.substr(0, 4), "** A");
  // The fault counts bytes from 1 and the fixture from 0, so byte 5 is reported at position 4. The
  // fixture puts a zero byte in its place to keep later positions right.
  EXPECT_EQ(got.damaged[0], 4u);

  // Inside a block too.
  Fault in_block = MakeFault(FaultKind::ReceiveError, "B");
  // Byte 59 lies beyond the 19 of the reply line and the 2 of the range word, so it damages a
  // sample: the high byte of the 19th.
  in_block.position = LINE + 40;
  line.bridge().faults().Add(in_block);
  EXPECT_EQ(line.Exchange("B").damaged.size(), 1u);
}

TEST(Faults, StopIsAlwaysHeardEvenWithFaultsPending) {
  BridgeOnLine line;
  line.bridge().faults().Add(MakeFault(FaultKind::LateReply, "A"));
  line.port().Write("S");
  EXPECT_EQ(line.Collect().bytes, "** STOP          \r\n");
  // The fault is meant for "A", so "S" neither suffers from it nor uses it up.
  EXPECT_EQ(line.bridge().faults().Pending().size(), 1u);
}

}  // namespace
}  // namespace sim
