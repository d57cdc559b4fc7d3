#pragma once
// Sample blocks of the newer bridge: after "** ANISO" (spin) or "** BULK" (bulk) the bridge
// sends 16-bit little-endian words, first the RangeWord (range 1-4), then the samples offset by
// SAMPLE_OFFSET, with in-band codes for a restart of the block and for errors.
//
// Decoding is a pure function over words and bytes (SampleBlockDecoder, DecodeSampleBlock); the
// readers add the serial line, the progress line on row 23, the operator's tones and the
// messages in the status line.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/library_common.h"
#include "lib/matrix_types.h"

namespace platform {
class Runtime;
class SerialPort;
}  // namespace platform

namespace lib {

inline constexpr int16_t SAMPLE_OFFSET = 8192;
inline constexpr int16_t CODE_RESTART = 32767;
inline constexpr int16_t CODE_OUT_OF_RANGE = -32768;
inline constexpr int16_t CODE_E4 = 32222;
inline constexpr int16_t CODE_E9 = -32555;
inline constexpr int RANGE_MIN = 1;
inline constexpr int RANGE_MAX = 4;
inline constexpr int PROGRESS_ROW = 23;

// The status-line messages, 17 characters each.
inline constexpr std::string_view MESSAGE_OUT_OF_RANGE = "** OUT OF RANGE  ";
inline constexpr std::string_view MESSAGE_E4_SPIN = "E4 LEVEL ERROR   ";
inline constexpr std::string_view MESSAGE_E4_BULK = "E4 POSITION ERROR";
inline constexpr std::string_view MESSAGE_E9 = "E9 TIMING ERROR  ";
// A RangeWord outside 1-4: the block is damaged.
inline constexpr std::string_view MESSAGE_RANGE_ERROR = "** RANGE ERROR   ";

enum class BlockKind { Spin, Bulk };

// Revolutions of a spin measurement for ranges 1-4: entry range - 1.
using RevsByRange = std::array<int, RANGE_MAX>;

// One word from its two bytes, low byte first.
int16_t DecodeWord(uint8_t low, uint8_t high);

// What a word at a sample position means.
enum class WordMeaning { Sample, Restart, OutOfRange, E4, E9 };
WordMeaning ClassifySampleWord(int16_t word, BlockKind kind);
// The sample of a word, exactly (no 16-bit overflow for damaged words).
float SampleValue(int16_t word);
// The status-line text of an error word (empty for samples and restarts).
std::string_view BlockErrorMessage(WordMeaning meaning, BlockKind kind);

// Samples of a spin block: nearest(P x revs + P / 4), halves to the even.
int SpinSampleCount(int points_per_rev, int revs);

// RangeScaleConstant x 10^(range - 5) / 7000: a sample times this is SI susceptibility before
// the calibration gain.
float RangeScale(const LibraryCommon& common, int range);

// Word-by-word decoding of one block.
class SampleBlockDecoder {
 public:
  enum class Event {
    Range,     // a RangeWord arrived (also after a restart); total() is known
    Sample,    // sample number index() arrived with value()
    Restart,   // the block starts again with a new RangeWord
    Error,     // an error code or a damaged RangeWord: the block is abandoned
    Complete,  // the last sample arrived
  };

  // Spin blocks take their length from the range; bulk blocks have `bulk_samples` (2n).
  SampleBlockDecoder(BlockKind kind, int points_per_rev, const RevsByRange& revs, int bulk_samples);

  Event Feed(int16_t word);

  int range() const { return range_; }
  int total() const { return total_; }
  int index() const { return index_; }
  float value() const { return value_; }
  bool restarted() const { return restarted_; }
  // The error of an Error event.
  std::string_view message() const { return message_; }
  // 5 x floor(20 x index / total), within 0..100.
  int Percent() const;

 private:
  BlockKind kind_;
  int points_per_rev_;
  RevsByRange revs_;
  int bulk_samples_;
  int position_ = 0;  // 0: the next word is a RangeWord
  int range_ = 0;
  int total_ = 0;
  int index_ = 0;
  float value_ = 0;
  bool restarted_ = false;
  bool done_ = false;
  std::string_view message_;
};

// A whole block decoded from its bytes (for tests and tools).
struct DecodedBlock {
  bool complete = false;
  int range = 0;        // 0 when abandoned or incomplete
  int restart = 0;      // -1 when a restart occurred
  std::string message;  // the error's status-line text
  Vector samples;       // 1..total
};
DecodedBlock DecodeSampleBlock(std::string_view bytes, BlockKind kind, int points_per_rev,
                               const RevsByRange& revs, int bulk_samples);

// How a program shows a bulk block's error: ARVIK clears the progress row first; MANVI leaves
// it for out of range and clears the whole work area for E4.
struct BulkBlockVariant {
  bool clear_progress_on_out_of_range = true;
  bool clear_work_area_on_e4 = false;
};
inline constexpr BulkBlockVariant ARVIK_BULK_BLOCK{true, false};
inline constexpr BulkBlockVariant MANVI_BULK_BLOCK{false, true};

// Receives one spin block after "** ANISO". samples is re-created with bounds 1..N when the
// RangeWord arrives. range: the last RangeWord, 0 when the block was abandoned (message in the
// status line, three beeps); restart: -1 after a restart, else 0; scale: RangeScale of the
// range, set only when the block completed. Waits for the bridge without a time-out, events
// polled; a receive error of the port goes to the caller.
void ReadSpinBlock(platform::Runtime& rt, platform::SerialPort& port, LibraryCommon& common,
                   int points_per_rev, const RevsByRange& revs, Vector& samples, float& scale,
                   int& restart, int& range);

// Receives one bulk block of 2n samples after "** BULK" (samples 1..2n), with the operator's
// tones that time the specimen's moves.
void ReadBulkBlock(platform::Runtime& rt, platform::SerialPort& port, LibraryCommon& common, int n,
                   Vector& samples, float& scale, int& restart, int& range,
                   const BulkBlockVariant& variant = ARVIK_BULK_BLOCK);

}  // namespace lib
