/*
 * Turns the bridge's stream of 16-bit words into numbered float samples. SampleBlockDecoder holds
 * the state between words: a range word fixes the block's length, sample words then count up to
 * it, and a restart word sends the decoder back to waiting for a range. DecodeSampleBlock feeds it
 * from a byte string and ReceiveBlock feeds it from the serial port, adding the progress row,
 * tones and error display. Both act on the event Feed returns and must read the decoder's values
 * before feeding the next word.
 */
#include "lib/sample_block.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "lib/message_bar.h"
#include "lib/rounding.h"
#include "lib/waits.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/serial_port.h"

namespace lib {

// The bytes are joined as an unsigned value before the sign is applied: low 0x00 and high 0x20
// give 8192, which is sample 0, while 0x00 and 0x80 give -32768.
int16_t DecodeWord(uint8_t low, uint8_t high) {
  return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

WordMeaning ClassifySampleWord(int16_t word, BlockKind kind) {
  switch (word) {
    case CODE_RESTART:
      return WordMeaning::Restart;
    case CODE_OUT_OF_RANGE:
      return WordMeaning::OutOfRange;
    case CODE_E4:
      return WordMeaning::E4;
    // Only spin blocks reserve this code. In a bulk block the same word, -32555, is an ordinary
    // sample of value -40747.
    case CODE_E9:
      return kind == BlockKind::Spin ? WordMeaning::E9 : WordMeaning::Sample;
    default:
      return WordMeaning::Sample;
  }
}

float SampleValue(int16_t word) {
  return static_cast<float>(int{word} - SAMPLE_OFFSET);
}

std::string_view BlockErrorMessage(WordMeaning meaning, BlockKind kind) {
  switch (meaning) {
    case WordMeaning::OutOfRange:
      return MESSAGE_OUT_OF_RANGE;
    case WordMeaning::E4:
      return kind == BlockKind::Spin ? MESSAGE_E4_SPIN : MESSAGE_E4_BULK;
    case WordMeaning::E9:
      return MESSAGE_E9;
    default:
      return {};
  }
}

int SpinSampleCount(int points_per_rev, int revs) {
  // The sum is formed in double so that the quarter revolution keeps its fraction: 10 points and 3
  // revolutions give 32.5, hence 32, while 6 points and 2 revolutions give 13.5, hence 14.
  return static_cast<int>(
      RoundHalfEven(static_cast<double>(points_per_rev) * revs + points_per_rev / 4.0));
}

float RangeScale(const LibraryCommon& common, int range) {
  // Each range step multiplies the scale by ten: the power is 0.0001 for range 1 and 0.1 for range
  // 4.
  return common.range_scale_constant * std::pow(10.0f, static_cast<float>(range - 5)) / 7000;
}

SampleBlockDecoder::SampleBlockDecoder(BlockKind kind, int points_per_rev, const RevsByRange& revs,
                                       int bulk_samples)
    : kind_(kind), points_per_rev_(points_per_rev), revs_(revs), bulk_samples_(bulk_samples) {}

SampleBlockDecoder::Event SampleBlockDecoder::Feed(int16_t word) {
  // A finished decoder ignores further words and repeats its outcome. An empty message is what
  // tells completion from an error.
  if (done_) return message_.empty() ? Event::Complete : Event::Error;
  if (position_ == 0) {
    // Stored before the check so that range() can still report a damaged value for display.
    range_ = word;
    index_ = 0;
    if (word < RANGE_MIN || word > RANGE_MAX) {
      // Never index the revolutions table with a damaged range.
      message_ = MESSAGE_RANGE_ERROR;
      done_ = true;
      return Event::Error;
    }
    // The range has passed the check, so word - 1 stays within the table: range 3 takes entry 2.
    total_ = kind_ == BlockKind::Spin
                 ? SpinSampleCount(points_per_rev_, revs_[static_cast<size_t>(word - 1)])
                 : bulk_samples_;
    // A negative length counts as zero. Such a block is finished by its range word alone, yet Feed
    // still returns Range, so callers have to test total() themselves.
    total_ = std::max(total_, 0);
    position_ = 1;
    if (total_ == 0) done_ = true;
    return Event::Range;
  }
  const WordMeaning meaning = ClassifySampleWord(word, kind_);
  if (meaning == WordMeaning::Restart) {
    // This flag stays set for the rest of the block, while position 0 makes the next word a range
    // again and so replaces the total and the numbering.
    restarted_ = true;
    position_ = 0;
    return Event::Restart;
  }
  if (meaning != WordMeaning::Sample) {
    message_ = BlockErrorMessage(meaning, kind_);
    done_ = true;
    return Event::Error;
  }
  // The range word left position_ at 1, so samples are numbered from 1 and the one numbered total_
  // completes the block.
  index_ = position_++;
  value_ = SampleValue(word);
  if (index_ >= total_) {
    done_ = true;
    return Event::Complete;
  }
  return Event::Sample;
}

int SampleBlockDecoder::Percent() const {
  if (total_ <= 0) return 100;
  // Integer division comes first, which gives steps of 5: with a total of 80, index 3 gives 0 and
  // index 4 gives 5.
  return std::clamp(5 * (20 * index_ / total_), 0, 100);
}

DecodedBlock DecodeSampleBlock(std::string_view bytes, BlockKind kind, int points_per_rev,
                               const RevsByRange& revs, int bulk_samples) {
  DecodedBlock out;
  SampleBlockDecoder decoder(kind, points_per_rev, revs, bulk_samples);
  // An odd last byte is ignored, and input of fewer than two bytes gives an incomplete block with
  // range 0.
  for (size_t k = 0; k + 1 < bytes.size(); k += 2) {
    const auto event = decoder.Feed(
        DecodeWord(static_cast<uint8_t>(bytes[k]), static_cast<uint8_t>(bytes[k + 1])));
    if (decoder.restarted()) out.restart = -1;
    switch (event) {
      case SampleBlockDecoder::Event::Range:
        // Runs again after a restart, dropping the samples gathered so far, since the new range
        // may change the length.
        out.samples = Vector(1, decoder.total());
        if (decoder.total() == 0) {
          out.complete = true;
          out.range = decoder.range();
          return out;
        }
        break;
      case SampleBlockDecoder::Event::Restart:
        break;
      case SampleBlockDecoder::Event::Error:
        out.message = std::string(decoder.message());
        return out;
      case SampleBlockDecoder::Event::Sample:
      case SampleBlockDecoder::Event::Complete:
        // Complete carries the last sample too, so both events must store before the block is
        // closed.
        out.samples(decoder.index()) = decoder.value();
        if (event == SampleBlockDecoder::Event::Complete) {
          out.complete = true;
          out.range = decoder.range();
          return out;
        }
        break;
    }
  }
  return out;
}

namespace {

// Waits for two characters on the line (no time-out, events polled) and decodes them.
int16_t WaitForWord(platform::Runtime& rt, platform::SerialPort& port) {
  for (;;) {
    rt.events().PollEvents();
    if (port.Waiting() >= 2) break;
    rt.Idle(-1);
  }
  std::string bytes = port.Read(2);
  // A read may bring fewer than two bytes. Topping up here keeps the words aligned, because a lost
  // byte would pair every later low byte with the wrong high byte.
  while (bytes.size() < 2) {
    rt.events().PollEvents();
    if (port.Waiting() == 0) rt.Idle(-1);
    bytes += port.Read(2 - bytes.size());
  }
  return DecodeWord(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]));
}

enum class ClearBefore { ProgressRow, WorkArea, Nothing };

void ShowBlockError(platform::Runtime& rt, LibraryCommon& common, std::string_view message,
                    ClearBefore clear) {
  platform::Screen& screen = rt.screen();
  if (clear == ClearBefore::ProgressRow) {
    screen.Locate(PROGRESS_ROW, 1);
    screen.Print(std::string(80, ' '));
  } else if (clear == ClearBefore::WorkArea) {
    screen.ClearViewport();
  }
  SetMessageBarMode(screen, common.message_bar, 1);
  screen.Locate(1, 60);
  screen.Color(16 + 0, 7);
  screen.PrintLine(message);
  for (int k = 0; k < 3; ++k) rt.Beep();
  SetMessageBarMode(screen, common.message_bar, 0);
}

// Spin errors clear the progress row whatever the variant. For bulk blocks, a damaged range
// arrives here as OutOfRange and is treated like that code.
ClearBefore ClearFor(WordMeaning meaning, BlockKind kind, const BulkBlockVariant& variant) {
  if (kind == BlockKind::Bulk) {
    if (meaning == WordMeaning::E4 && variant.clear_work_area_on_e4) return ClearBefore::WorkArea;
    if (meaning != WordMeaning::E4 && !variant.clear_progress_on_out_of_range) {
      return ClearBefore::Nothing;
    }
  }
  return ClearBefore::ProgressRow;
}

void ReceiveBlock(platform::Runtime& rt, platform::SerialPort& port, LibraryCommon& common,
                  BlockKind kind, int points_per_rev, const RevsByRange& revs, int bulk_samples,
                  Vector& samples, float& scale, int& restart, int& range,
                  const BulkBlockVariant& variant) {
  platform::Screen& screen = rt.screen();
  const platform::CursorPosition saved = platform::ResumePosition(screen);
  screen.Locate(PROGRESS_ROW, 1);
  screen.Print("Transferred  0  %");
  screen.Tab(25);
  screen.Print("Range");
  // Matches the 0 already printed. It is not reset by a restart, so a fall from 40 back to 0
  // counts as a change and is redrawn.
  int last_percent = 0;
  restart = 0;
  // The bulk length is known before any word arrives, so a vector with the right bounds is reused
  // and its elements are overwritten.
  if (kind == BlockKind::Bulk && (samples.Low() != 1 || samples.High() != bulk_samples)) {
    samples = Vector(1, bulk_samples);
  }

  SampleBlockDecoder decoder(kind, points_per_rev, revs, bulk_samples);
  for (bool done = false; !done;) {
    const int16_t word = WaitForWord(rt, port);
    const auto event = decoder.Feed(word);
    switch (event) {
      case SampleBlockDecoder::Event::Range:
        screen.Locate(PROGRESS_ROW, 31);
        screen.PrintNumber(decoder.range());
        if (kind == BlockKind::Spin) samples = Vector(1, decoder.total());
        // With no samples expected, waiting for another word could block forever.
        done = decoder.total() == 0;
        break;
      case SampleBlockDecoder::Event::Restart:
        restart = -1;
        break;
      case SampleBlockDecoder::Event::Error: {
        if (decoder.message() == MESSAGE_RANGE_ERROR) {
          screen.Locate(PROGRESS_ROW, 31);
          screen.PrintNumber(decoder.range());
        }
        // The word is not classified after a range error, because codes have no meaning in the
        // range position: 32222 there is a damaged range, not E4.
        const WordMeaning meaning = decoder.message() == MESSAGE_RANGE_ERROR
                                        ? WordMeaning::OutOfRange
                                        : ClassifySampleWord(word, kind);
        ShowBlockError(rt, common, decoder.message(), ClearFor(meaning, kind, variant));
        range = 0;
        return;
      }
      case SampleBlockDecoder::Event::Sample:
      case SampleBlockDecoder::Event::Complete: {
        samples(decoder.index()) = decoder.value();
        const int percent = decoder.Percent();
        if (percent != last_percent) {
          screen.Locate(PROGRESS_ROW, 13);
          screen.PrintUsing("###", percent);
          last_percent = percent;
          if (kind == BlockKind::Bulk) {
            // An uninterrupted block sounds at 25 and 75 percent, a restarted one only at 50. The
            // test for a changed percentage keeps a tone from repeating on later samples of the
            // same step.
            if (!decoder.restarted()) {
              if (percent == 25) rt.Tone(500, 8);
              if (percent == 75) rt.Tone(1200, 4);
            } else if (percent == 50) {
              rt.Tone(1200, 4);
            }
          }
        }
        done = event == SampleBlockDecoder::Event::Complete;
        break;
      }
    }
  }
  // Leaves the final percentage readable for a moment before the row is blanked.
  WaitSeconds(rt, 0.5f);
  screen.Locate(screen.CursorRow(), 1);
  screen.Print(std::string(80, ' '));
  screen.SetViewport(3, 24);
  screen.Locate(saved.row, saved.col);
  range = decoder.range();
  scale = RangeScale(common, range);
}

}  // namespace

void ReadSpinBlock(platform::Runtime& rt, platform::SerialPort& port, LibraryCommon& common,
                   int points_per_rev, const RevsByRange& revs, Vector& samples, float& scale,
                   int& restart, int& range) {
  // The bulk length of 0 and the variant are placeholders, as neither is consulted for a spin
  // block.
  ReceiveBlock(rt, port, common, BlockKind::Spin, points_per_rev, revs, 0, samples, scale, restart,
               range, ARVIK_BULK_BLOCK);
}

void ReadBulkBlock(platform::Runtime& rt, platform::SerialPort& port, LibraryCommon& common, int n,
                   Vector& samples, float& scale, int& restart, int& range,
                   const BulkBlockVariant& variant) {
  // The length comes from n alone, so the points per revolution and the revolutions table are left
  // at zero.
  ReceiveBlock(rt, port, common, BlockKind::Bulk, 0, RevsByRange{}, 2 * n, samples, scale, restart,
               range, variant);
}

}  // namespace lib
