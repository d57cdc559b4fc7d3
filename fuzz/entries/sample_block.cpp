// Sample-block reception from any byte stream: the pure decoder and the reader on the serial
// line must agree on every block, and neither may fail on damaged words.

#include "lib/sample_block.h"

#include <string>

#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"
#include "lib/library_common.h"

namespace fuzz {

int FuzzSampleBlock(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const uint8_t shape = in.Byte();
  const lib::BlockKind kind = (shape & 1) ? lib::BlockKind::Bulk : lib::BlockKind::Spin;
  // The programs' own lengths most of the time, small odd ones to reach every branch quickly.
  int points_per_rev = 32;
  lib::RevsByRange revs{16, 14, 12, 10};
  int n = 200;
  if (shape & 2) {
    points_per_rev = in.Byte() % 40;
    for (int& r : revs) r = in.Byte() % 20;
    n = in.Byte() % 64;
  }
  const bool manvi = (shape & 4) != 0;
  const std::string bytes(in.Rest());

  const lib::DecodedBlock decoded =
      lib::DecodeSampleBlock(bytes, kind, points_per_rev, revs, 2 * n);
  Check(decoded.range >= 0 && decoded.range <= lib::RANGE_MAX, "decoded range");
  Check(decoded.complete == (decoded.range != 0), "a complete block has a range");

  FuzzRun run;
  StreamDevice device(bytes, 0.01);
  platform::SimulatedPort& port = run.Attach(device, platform::LINE_4800_8N1);
  lib::LibraryCommon common;
  common.range_scale_constant = 1;
  lib::Vector samples(1, 2 * n);
  float scale = -1;
  int restart = 7, range = 9;
  run.screen().Locate(5, 7);
  const RunEnd end = run.Run([&](platform::Runtime& rt) {
    if (kind == lib::BlockKind::Spin) {
      lib::ReadSpinBlock(rt, port, common, points_per_rev, revs, samples, scale, restart, range);
    } else {
      lib::ReadBulkBlock(rt, port, common, n, samples, scale, restart, range,
                         manvi ? lib::MANVI_BULK_BLOCK : lib::ARVIK_BULK_BLOCK);
    }
  });
  CheckScreen(run.screen());

  const bool decided = decoded.complete || !decoded.message.empty();
  if (!decided) {
    // The bridge stopped in mid-block: the reader still waits for it.
    Check(end == RunEnd::Stalled, "the reader ended a block that had not ended");
    return 0;
  }
  Check(end == RunEnd::Returned, "the reader did not end a block that had ended");
  Check(restart == decoded.restart, "reader and decoder disagree on the restart");
  if (!decoded.complete) {
    Check(range == 0, "an abandoned block gave a range");
    Check(scale == -1, "an abandoned block changed the scale");
    return 0;
  }
  Check(range == decoded.range, "reader and decoder disagree on the range");
  Check(scale == lib::RangeScale(common, range), "scale of the range");
  Check(samples.Low() == 1 && samples.High() == decoded.samples.High(), "sample count");
  for (int i = 1; i <= samples.High(); ++i)
    Check(samples(i) == decoded.samples(i), "reader and decoder disagree on a sample");
  Check(run.screen().CursorRow() == 5 && run.screen().CursorCol() == 7,
        "the cursor was not put back after the block");
  return 0;
}

}  // namespace fuzz
