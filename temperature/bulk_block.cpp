/*
 * Receives a block of bulk samples word by word from the serial port and turns it into a value, a
 * drift and a standard error. ReadBulkMeasurement has ReadBulkBlock collect the samples, then fits
 * them and scales the results by range and bulk gain. Failures come back in two ways, a receive
 * error as range 0 and an error code as error -1, and ReadBulkMeasurement folds both into range 0.
 * Events are polled while waiting for each word, so keys still work during a long block.
 */
#include "temperature/bulk_block.h"

#include <cmath>
#include <string>

#include "lib/bulk_measurement.h"
#include "lib/fits.h"
#include "lib/sample_block.h"
#include "platform/clock.h"
#include "platform/number_text.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/serial_port.h"
#include "temperature/program.h"

namespace temperature {

namespace {

constexpr float BLOCK_END_PAUSE_S = 0.5f;
constexpr float RECEIVE_ERROR_PAUSE_S = 5;

enum class WordWait { Word, ReceiveError };

// Waits for two bytes and decodes them; events run meanwhile.
WordWait NextWord(TemperatureProgram& program, int16_t& word) {
  auto& rt = program.rt;
  platform::SerialPort& port = program.link.port();
  const float start = rt.clock().Timer();
  for (;;) {
    // Pending events go first, and neither the port nor the timeout is looked at until none is
    // left. The time they take still counts, since start is not reset.
    if (rt.events().PollEvents()) continue;
    if (port.Waiting() >= 2) {
      try {
        const std::string b = port.Read(2);
        if (b.size() == 2) {
          word = lib::DecodeWord(static_cast<uint8_t>(b[0]), static_cast<uint8_t>(b[1]));
          return WordWait::Word;
        }
      } catch (const platform::SerialReceiveError&) {
        return WordWait::ReceiveError;
      }
    }
    const float elapsed = platform::ElapsedSeconds(start, rt.clock().Timer());
    if (elapsed > BULK_WORD_TIMEOUT_S) program.link.FailNoMessage(true);
    // The wait asked for ends just past the limit: after 12 s it is 48.01 s, so the clock then
    // shows the timeout as exceeded.
    rt.Idle(BULK_WORD_TIMEOUT_S - elapsed + 0.01);
  }
}

void BlockError(TemperatureProgram& program, std::string_view message, int& error) {
  auto& screen = program.screen;
  screen.ClearViewport();
  screen.Locate(1, 1);
  screen.PrintLine(message);
  for (int i = 0; i < 3; ++i) {
    program.rt.Beep();
    program.link.WaitSeconds(1);
  }
  error = -1;
}

}  // namespace

void ReadBulkBlock(TemperatureProgram& program, int n, lib::Vector& samples, float& scale,
                   int& restart, int& error, int& range) {
  auto& screen = program.screen;
  auto& link = program.link;
  error = 0;
  const int row = screen.CursorRow(), col = screen.CursorCol();
  screen.Locate(1, 11);
  screen.Print(std::string(68, ' '));
  screen.Locate(1, 11);
  screen.Print("Transferred    0  %");
  int shown = 0;
  restart = 0;
  const int total = 2 * n;
  int i = 0;
  // Word 0 is the RangeWord and words 1 to 2n are the samples, so a block has 2n + 1 words and i
  // doubles as the index into the 1-based samples.
  while (i <= total) {
    int16_t w = 0;
    if (NextWord(program, w) == WordWait::ReceiveError) {
      link.WriteLogLine(" -> New meas");
      range = 0;
      link.Write("S");
      link.WaitSeconds(RECEIVE_ERROR_PAUSE_S);
      // Bytes of the stopped block that came in during the pause are dropped, or they would be
      // read as the start of the next block.
      link.DrainInput();
      return;
    }
    if (i == 0) {
      range = w;
      screen.Locate(1, 35);
      screen.PrintLine("Range" + platform::StandardNumberText(w) + "    ");
      screen.Locate(1, 61);
      screen.Print(program.rt.clock().DateText() + "  " + program.rt.clock().TimeText());
      if (range < lib::RANGE_MIN || range > lib::RANGE_MAX) {
        // A damaged RangeWord would scale the reading by a power of ten of garbage.
        BlockError(program, lib::MESSAGE_RANGE_ERROR, error);
        return;
      }
      ++i;
      continue;
    }
    switch (lib::ClassifySampleWord(w, lib::BlockKind::Bulk)) {
      case lib::WordMeaning::Restart:
        // The block begins again with a new RangeWord, and the samples are overwritten from index
        // 1. restart stays -1 to the end and makes ReadBulkMeasurement choose the two-phase fit.
        restart = -1;
        i = 0;
        continue;
      case lib::WordMeaning::OutOfRange:
        BlockError(program, "** OUT OF RANGE ", error);
        return;
      case lib::WordMeaning::E4:
        BlockError(program, "E4 POSITION ERROR", error);
        return;
      default:
        break;
    }
    samples(i) = lib::SampleValue(w);
    // Progress moves in steps of 5 %: with 40 samples, i = 7 gives floor(3.5) = 3 and so 15. The
    // screen is written only when the step changes.
    int p = 5 * static_cast<int>(std::floor(20.0 * i / total));
    if (p < 0) p = 0;
    if (p > 100) p = 100;
    if (p != shown) {
      screen.Locate(1, 25);
      screen.Print(platform::FormatUsing("###", p));
      shown = p;
    }
    ++i;
  }
  link.WaitSeconds(BLOCK_END_PAUSE_S);
  // Only columns 1 to 50 are blanked, so the date and time from column 61 stay.
  screen.Locate(1, 1);
  screen.Print(std::string(50, ' '));
  scale = lib::RangeScale(program.common, range);
  screen.Locate(row, col);
}

void ReadBulkMeasurement(TemperatureProgram& program, BulkResult& result) {
  lib::Vector samples(1, 2 * lib::BULK_HALF_SAMPLES);
  float scale = 0;
  int restart = 0, error = 0, range = 0;
  ReadBulkBlock(program, lib::BULK_HALF_SAMPLES, samples, scale, restart, error, range);
  // After an error code range still holds the RangeWord received, so error has to be tested as
  // well.
  result.range = error == -1 ? 0 : range;
  if (result.range == 0) {
    result.value = result.drift = result.std_error = 0;
    return;
  }
  const float s = scale * program.common.bulk_gain;
  lib::Vector2 b;
  float e = 0;
  if (restart == -1) {
    lib::FitBulkTwoPhase(program.common.fits, samples, lib::BULK_GAP, b, e);
  } else {
    lib::FitBulkThreePhase(program.common.fits, samples, lib::BULK_GAP, b, e);
  }
  result.value = b(1) * s;
  result.drift = b(2) * s * lib::BULK_DRIFT_FACTOR;
  result.std_error = e * s;
}

}  // namespace temperature
