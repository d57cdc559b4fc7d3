// Sample blocks byte for byte: counts, range words, restarts and in-band codes.

#include <gtest/gtest.h>

#include "sim/sample_words.h"
#include "tests/sim/bridge_fixture.h"

namespace sim {
namespace {

using testing::BridgeOnLine;
using testing::LINE;
using testing::Words;

// Checks sample blocks as the 16-bit words that follow the 19-byte reply line. Exchange runs the
// virtual clock until the line falls quiet, and Words decodes the bytes from offset LINE, so word
// 0 is the range and samples or codes come after it. IsCode tells the in-band codes from samples,
// and Sample takes the offset off a sample. Exchanges on one line share the automatic range, so a
// first bulk block can hold a restart that a second one does not.
bool IsCode(int16_t w) {
  return w == CODE_RESTART || w == CODE_OUT_OF_RANGE || w == CODE_E4 || w == CODE_E9;
}

// The int16_t operand is promoted to int, so the difference does not wrap at 16 bits. It means
// something only for words that IsCode rejects.
int Sample(int16_t w) {
  return w - SAMPLE_OFFSET;
}

TEST(SpinBlock, RangeTwoHas456SamplesAfterItsRangeWord) {
  BridgeOnLine line;  // the default specimen needs range 2
  const auto got = line.Exchange("A");
  ASSERT_GE(got.bytes.size(), LINE);
  EXPECT_EQ(got.bytes.substr(0, LINE), "** ANISO         \r\n");
  // 19 bytes of reply line, 2 of range word and 912 of samples make 933. The byte count is checked
  // beside the word count because Words drops an odd byte at the end.
  EXPECT_EQ(got.bytes.size(), LINE + 2 + 456 * 2);
  const auto words = Words(got.bytes, LINE);
  ASSERT_EQ(words.size(), 457u);
  EXPECT_EQ(words[0], 2);
  for (std::size_t i = 1; i < words.size(); ++i) {
    ASSERT_FALSE(IsCode(words[i])) << i;
    ASSERT_LE(std::abs(Sample(words[i])), FULL_SCALE_COUNTS) << i;
  }
  // A block that runs to its end leaves its range here; one ended early by a code leaves 0, as the
  // tests below check.
  EXPECT_EQ(line.bridge().LastBlockRange(), 2);
}

TEST(SpinBlock, SampleCountFollowsTheRange) {
  const struct {
    double k;
    int range;
    // Each step up in range takes 64 samples off the count: 520, 456, 392, 328.
    int samples;
  } cases[] = {{5e-5, 1, 520}, {3e-4, 2, 456}, {3e-3, 3, 392}, {3e-2, 4, 328}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    BridgeOnLine line;
    // The first three components lie within 3 percent of k and the rest are zero, so k alone
    // decides which range is needed.
    line.bench().specimen = {c.k, c.k * 0.98, c.k * 0.97, 0, 0, 0};
    const auto words = Words(line.Exchange("A").bytes, LINE);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words[0], c.range);
    EXPECT_EQ(static_cast<int>(words.size()) - 1, c.samples);
  }
}

TEST(BulkBlock, AutomaticRangeRestartsWhenTheItemNeedsAnotherRange) {
  BridgeOnLine line;
  const auto first = Words(line.Exchange("B").bytes, LINE);
  // Range 1 from power-on: 100 samples of the empty coil, then the specimen comes in.
  ASSERT_EQ(first.size(), 1u + 100 + 1 + 1 + 400);
  // The 503 words are: 0 the range, 1-100 the empty coil, 101 the restart code, 102 the new range,
  // 103-302 item in, 303-502 item out. The samples taken before the restart stay in the stream,
  // and the count begins again after it.
  EXPECT_EQ(first[0], 1);
  EXPECT_EQ(first[101], CODE_RESTART);
  EXPECT_EQ(first[102], 2);
  // In, then out: 200 samples each.
  const int in_level = Sample(first[103]);
  // The level must stand far above the tolerance of 20 used below, or "in" and "out" could both
  // match the same samples.
  EXPECT_GT(in_level, 1500);
  EXPECT_NEAR(Sample(first[302]), in_level, 20);
  EXPECT_NEAR(Sample(first[303]), 0, 20);
  EXPECT_NEAR(Sample(first[502]), 0, 20);

  // The next block starts in the right range: out, in, out.
  const auto second = Words(line.Exchange("B").bytes, LINE);
  // Without a restart the block is one range word and 400 samples: out in words 1-100, in at
  // 101-300, out at 301-400.
  ASSERT_EQ(second.size(), 401u);
  EXPECT_EQ(second[0], 2);
  EXPECT_NEAR(Sample(second[100]), 0, 20);
  EXPECT_NEAR(Sample(second[101]), in_level, 20);
  EXPECT_NEAR(Sample(second[300]), in_level, 20);
  EXPECT_NEAR(Sample(second[301]), 0, 20);
  for (std::size_t i = 1; i < second.size(); ++i) ASSERT_FALSE(IsCode(second[i])) << i;
}

TEST(BulkBlock, ManualRangeTooSensitiveIsOutOfRangeWhenTheItemComesIn) {
  BridgeOnLine line;
  // Fixes range 1, so the bridge may not change range by itself. The block then ends with a code
  // at word 101, where the automatic block above has its restart.
  line.Exchange("1");
  const auto words = Words(line.Exchange("B").bytes, LINE);
  ASSERT_EQ(words.size(), 102u);
  EXPECT_EQ(words[0], 1);
  EXPECT_EQ(words[101], CODE_OUT_OF_RANGE);
  EXPECT_EQ(line.bridge().LastBlockRange(), 0);
}

TEST(Blocks, BeyondTheLargestRangeIsOutOfRange) {
  BridgeOnLine line;
  line.bench().specimen = SymmetricTensor::Isotropic(1.0);
  const auto spin = Words(line.Exchange("A").bytes, LINE);
  // The spin block has no samples at all: the range word 4 is followed directly by the code.
  ASSERT_EQ(spin.size(), 2u);
  EXPECT_EQ(spin[0], 4);
  EXPECT_EQ(spin[1], CODE_OUT_OF_RANGE);
  const auto bulk = Words(line.Exchange("B").bytes, LINE);
  // Only the last word is pinned for the bulk block, so the number of samples and restarts before
  // it is left open.
  ASSERT_GE(bulk.size(), 3u);
  EXPECT_EQ(bulk.back(), CODE_OUT_OF_RANGE);
}

TEST(Blocks, InBandCodesWhereAsked) {
  struct Case {
    const char* command;
    int16_t code;
    // Index into the words of the block. As word 0 is the range, it is also the number, from 1, of
    // the sample whose place the code takes: position 5 gives the range, four samples and the
    // code, 6 words.
    int position;
    std::size_t words;  // in all, range words included
  };
  const Case cases[] = {
      {"A", CODE_E4, 5, 6},
      {"A", CODE_E9, 1, 2},
      {"A", CODE_OUT_OF_RANGE, 456, 457},
      {"B", CODE_E4, 7, 8},
      {"B", CODE_OUT_OF_RANGE, 1, 2},
      {"A", CODE_RESTART, 10, 1 + 10 + 1 + 456},
      {"B", CODE_RESTART, 300, 1 + 300 + 1 + 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.code) + " at " +
                 std::to_string(c.position));
    BridgeOnLine line;
    // Must come before the fault is added. Otherwise this block would use the fault up, and a bulk
    // block under test would start in range 1 and put a restart of its own at word 101.
    line.Exchange("B");  // settles the automatic range on the specimen
    line.bridge().faults().Add(InBandFault(c.code, c.position));
    const auto words = Words(line.Exchange(c.command).bytes, LINE);
    ASSERT_EQ(words.size(), c.words);
    EXPECT_EQ(words[c.position], c.code);
    // A restart is followed by a whole block, which counts as complete. The other codes end the
    // block, so no range is recorded.
    if (c.code == CODE_RESTART) {
      EXPECT_EQ(words[c.position + 1], 2);  // a new range word, then the full count
      EXPECT_EQ(line.bridge().LastBlockRange(), 2);
    } else {
      EXPECT_EQ(line.bridge().LastBlockRange(), 0);
    }
  }
}

TEST(Blocks, RestartedBulkBlockIsInThenOut) {
  BridgeOnLine line;
  line.Exchange("B");
  line.bridge().faults().Add(InBandFault(CODE_RESTART, 300));
  const auto words = Words(line.Exchange("B").bytes, LINE);
  ASSERT_EQ(words.size(), 702u);
  // Word 150 lies in the first stretch with the item in, words 101 to 299, before the forced
  // restart at word 300. The new range word is 301, so in runs from 302 to 501 and out from 502 to
  // 701.
  const int in_level = Sample(words[150]);
  EXPECT_NEAR(Sample(words[302]), in_level, 20);  // first sample after the new range word
  EXPECT_NEAR(Sample(words[501]), in_level, 20);
  EXPECT_NEAR(Sample(words[502]), 0, 20);
  EXPECT_NEAR(Sample(words[701]), 0, 20);
}

TEST(Blocks, StopCutsABlockShort) {
  BridgeOnLine line;
  line.port().Write("A");
  const double start = line.clock().Now();
  const auto before = line.RunUntil(start + 2.5);
  // More than 20 bytes past the reply line means that samples are already flowing, so the stop
  // falls inside the block and not ahead of it.
  ASSERT_GT(before.bytes.size(), LINE + 20);
  line.port().Write("S");
  const double stop_written = line.clock().Now();
  const auto after = line.Collect();
  const std::string all = before.bytes + after.bytes;
  EXPECT_LT(all.size(), LINE + 2 + 456 * 2);
  ASSERT_GE(after.bytes.size(), LINE);
  // Only the tail is compared, since sample bytes may still come in ahead of the stop reply.
  EXPECT_EQ(after.bytes.substr(after.bytes.size() - LINE), "** STOP          \r\n");
  // The 19 bytes of the reply alone take about 0.04 s at 4800 baud, which leaves some room for
  // bytes already under way.
  EXPECT_LT(after.last_byte - stop_written, 0.2);
  // The bridge is free again at once.
  EXPECT_EQ(line.Exchange("R").bytes, "** AUTO RANGE    \r\n");
}

}  // namespace
}  // namespace sim
