/*
 * Follows the word stream of a measuring bridge from raw bytes to samples, scale and fitted value,
 * and checks the waits and the message bar that reception relies on. A block is a range word from
 * 1 to 4 followed by offset samples, and code words among them report a restart or an error. The
 * decoding tests work on byte strings alone. The BlockReception tests send the same words over a
 * simulated 4800 baud line and check results, progress line, tones and messages. A range of 0 is
 * the sign of failure throughout, so callers must look at it before they use the other results.
 */
#include "lib/sample_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lib/bulk_measurement.h"
#include "lib/message_bar.h"
#include "lib/waits.h"
#include "platform/runtime.h"
#include "platform/simulated_port.h"
#include "tests/harness/scenario.h"
#include "tests/harness/screen_assert.h"

namespace lib {
namespace {

constexpr int POINTS = 32;
// One entry per range from 1 to 4. A spin block therefore has a length that is known only once its
// range word has arrived.
const RevsByRange REVS{16, 14, 12, 10};

std::string Bytes(const std::vector<int>& words) {
  std::string b;
  for (int w : words) {
    // Going through int16_t and uint16_t keeps the two's complement pattern, so negative words can
    // be split into bytes: -3 is 0xfffd and goes out as fd, then ff.
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(w));
    b += static_cast<char>(u & 0xff);
    b += static_cast<char>(u >> 8);
  }
  return b;
}

// A range word and `count` samples of value i (word i + 8192).
std::vector<int> Block(int range, int count, int first = 1) {
  // Block(2, 3) gives 2, 8193, 8194, 8195, which decode to range 2 and the samples 1, 2, 3. Sample
  // values equal their index, so a lost or shifted word shows at once.
  std::vector<int> w{range};
  for (int i = first; i < first + count; ++i) w.push_back(i + SAMPLE_OFFSET);
  return w;
}

// A bridge that sends the words it is given, paced by the line.
class WordDevice : public platform::SerialDevice {
 public:
  void Attach(platform::SimulatedLine& line) override { line_ = &line; }
  // Bytes from the program are ignored: the words come at the time given to Send, whatever the
  // program asks for.
  void OnByte(uint8_t, double) override {}
  // The time is counted from the start of the scenario and is not a time of day. The line must be
  // attached first, as line_ is null until then.
  void Send(const std::vector<int>& words, double at) { line_->Send(Bytes(words), at); }

 private:
  platform::SimulatedLine* line_ = nullptr;
};

// Notes what the progress line shows each time the program waits.
class ProgressRecorder : public platform::Renderer {
 public:
  void Render(const platform::Screen& s) override {
    // "Transferred " is 12 characters long, so this cuts out the three-character percentage field
    // behind it.
    const std::string shown = s.RowText(s.ShownPage(), PROGRESS_ROW).substr(12, 3);
    // Only changes are noted, so repeated renders add nothing, but a percentage that comes back
    // after a restart is listed again.
    if (seen.empty() || seen.back() != shown) seen.push_back(shown);
    renders.push_back({now ? *now : 0, shown});
  }
  std::vector<std::string> seen;
  struct Render_ {
    double at;
    std::string percent;
  };
  std::vector<Render_> renders;
  const double* now = nullptr;
};

TEST(SampleWords, DecodingAndCodes) {
  // The low byte comes first: ff 7f is 0x7fff, or 32767, and 00 80 is 0x8000, or -32768.
  EXPECT_EQ(DecodeWord(0x02, 0x00), 2);
  EXPECT_EQ(DecodeWord(0xff, 0x7f), CODE_RESTART);
  EXPECT_EQ(DecodeWord(0x00, 0x80), CODE_OUT_OF_RANGE);
  EXPECT_EQ(DecodeWord(0xde, 0x7d), CODE_E4);
  EXPECT_EQ(DecodeWord(0xd5, 0x80), CODE_E9);
  EXPECT_EQ(ClassifySampleWord(CODE_E9, BlockKind::Spin), WordMeaning::E9);
  // A bulk block knows no E9: the word is a (damaged) sample, taken without 16-bit overflow.
  EXPECT_EQ(ClassifySampleWord(CODE_E9, BlockKind::Bulk), WordMeaning::Sample);
  // The code is -32555, and less the offset of 8192 it gives -40747. That is below the 16-bit
  // range, which is why the value is a float.
  EXPECT_EQ(SampleValue(CODE_E9), -40747.0f);
  EXPECT_EQ(SampleValue(8192), 0.0f);
  EXPECT_EQ(SampleValue(0), -8192.0f);
  EXPECT_EQ(BlockErrorMessage(WordMeaning::E4, BlockKind::Spin), "E4 LEVEL ERROR   ");
  EXPECT_EQ(BlockErrorMessage(WordMeaning::E4, BlockKind::Bulk), "E4 POSITION ERROR");
  for (auto m :
       {MESSAGE_OUT_OF_RANGE, MESSAGE_E4_SPIN, MESSAGE_E4_BULK, MESSAGE_E9, MESSAGE_RANGE_ERROR}) {
    // Equal lengths let a new message cover the old one completely: from column 60 each one fills
    // columns 60 to 76.
    EXPECT_EQ(m.size(), 17u);
  }
  // The count is points * (revs + 1/4): 32 * 16 + 8 = 520, and for 14, 12 and 10 revs 456, 392 and
  // 328.
  EXPECT_EQ(SpinSampleCount(POINTS, 16), 520);
  EXPECT_EQ(SpinSampleCount(POINTS, 14), 456);
  EXPECT_EQ(SpinSampleCount(POINTS, 12), 392);
  EXPECT_EQ(SpinSampleCount(POINTS, 10), 328);
  EXPECT_EQ(SpinSampleCount(2, 3), 6);  // 6.5 rounds to the even 6
}

TEST(SampleWords, DecodeWholeBlocks) {
  // Range 2 picks 14 revs and so 456 samples. The last argument is the sample count of a bulk
  // block and plays no part for spin.
  DecodedBlock d = DecodeSampleBlock(Bytes(Block(2, 456)), BlockKind::Spin, POINTS, REVS, 0);
  EXPECT_TRUE(d.complete);
  EXPECT_EQ(d.range, 2);
  EXPECT_EQ(d.samples.High(), 456);
  EXPECT_EQ(d.samples(1), 1);
  EXPECT_EQ(d.samples(456), 456);

  // A restart: new range word, the count starts again.
  std::vector<int> w = Block(1, 100);
  w.push_back(CODE_RESTART);
  const auto again = Block(4, 328, 1000);
  w.insert(w.end(), again.begin(), again.end());
  d = DecodeSampleBlock(Bytes(w), BlockKind::Spin, POINTS, REVS, 0);
  EXPECT_TRUE(d.complete);
  EXPECT_EQ(d.range, 4);
  // -1 marks a block that was restarted; it stays 0 when the block came through in one go.
  EXPECT_EQ(d.restart, -1);
  // The 100 samples before the restart are dropped, and the new range 4 also sets a new length of
  // 328.
  EXPECT_EQ(d.samples.High(), 328);
  EXPECT_EQ(d.samples(1), 1000);

  // Only ranges 1 to 4 are valid. The last case shows that the word after a restart is read as a
  // range: 32767 there is a range error and not a second restart.
  const struct {
    std::vector<int> words;
    BlockKind kind;
    const char* message;
  } errors[] = {
      {{2, CODE_OUT_OF_RANGE}, BlockKind::Bulk, "** OUT OF RANGE  "},
      {{2, 9000, CODE_E4}, BlockKind::Spin, "E4 LEVEL ERROR   "},
      {{2, 9000, CODE_E9}, BlockKind::Spin, "E9 TIMING ERROR  "},
      {{0}, BlockKind::Spin, "** RANGE ERROR   "},
      {{5}, BlockKind::Bulk, "** RANGE ERROR   "},
      {{-3}, BlockKind::Spin, "** RANGE ERROR   "},
      {{2, 9000, CODE_RESTART, 32767}, BlockKind::Spin, "** RANGE ERROR   "},
  };
  for (const auto& e : errors) {
    d = DecodeSampleBlock(Bytes(e.words), e.kind, POINTS, REVS, 400);
    EXPECT_FALSE(d.complete) << e.message;
    EXPECT_EQ(d.range, 0);
    EXPECT_EQ(d.message, e.message);
  }
  // A block cut off is incomplete.
  d = DecodeSampleBlock(Bytes(Block(3, 100)), BlockKind::Bulk, POINTS, REVS, 400);
  EXPECT_FALSE(d.complete);
  EXPECT_EQ(d.range, 0);
}

class BlockReception : public ::testing::Test {
 protected:
  BlockReception() : port_(s_.AttachDevice(device_, platform::LINE_4800_8N1)) {
    // The scale of range r is 3.5 * 10^(r - 5) / 7000, so range 2 gives 3.5e-3 / 7000 = 5e-7, and
    // each further range is ten times coarser.
    common_.range_scale_constant = 3.5f;
    recorder_.now = &now_;
    s_.runtime().SetRenderer(&recorder_);
  }
  // Runs `body` with the bridge sending `words` from t = 0.1 s.
  void Run(const std::vector<int>& words, const std::function<void(platform::Runtime&)>& body) {
    // The words start 0.1 s after the current time, so the body is already waiting for them and a
    // test can call Run more than once.
    device_.Send(words, s_.clock().Now() + 0.1);
    ASSERT_EQ(s_.Run([&](platform::Runtime& rt) {
      rt.screen().SetViewport(3, 24);
      // An arbitrary place in the work area, so that a test can tell whether the cursor was put
      // back.
      rt.screen().Locate(9, 17);
      body(rt);
    }),
              0);
  }
  size_t Tones(double hz) {
    size_t n = 0;
    for (const auto& e : s_.sound().events()) n += e.hz == hz;
    return n;
  }

  harness::Scenario s_;
  WordDevice device_;
  // Set from s_ and device_ in the constructor's initialiser list. Members are initialised in the
  // order of declaration, so both must stay above this line.
  platform::SimulatedPort& port_;
  LibraryCommon common_;
  ProgressRecorder recorder_;
  double now_ = 0;
};

TEST_F(BlockReception, SpinBlockOfRangeTwo) {
  // 400 places are too few for the 456 samples of range 2, so the reader has to give the vector
  // its new bounds. The 9s below show that restart and range are overwritten.
  Vector samples(1, 400);
  float scale = -1;
  int restart = 9, range = 9;
  Run(Block(2, 456), [&](platform::Runtime& rt) {
    ReadSpinBlock(rt, port_, common_, POINTS, REVS, samples, scale, restart, range);
    EXPECT_EQ(rt.screen().CursorRow(), 9);
    EXPECT_EQ(rt.screen().CursorCol(), 17);
  });
  EXPECT_EQ(range, 2);
  EXPECT_EQ(restart, 0);
  EXPECT_FLOAT_EQ(scale, 3.5f * 1e-3f / 7000);
  EXPECT_EQ(samples.Low(), 1);
  EXPECT_EQ(samples.High(), 456);
  EXPECT_EQ(samples(456), 456);
  // Every percentage from 5 to 100 once, in steps of 5.
  std::vector<std::string> expected{" 0 "};
  for (int p = 5; p <= 100; p += 5) {
    char t[4];
    std::snprintf(t, sizeof t, "%3d", p);
    expected.push_back(t);
  }
  std::vector<std::string> seen = recorder_.seen;
  ASSERT_FALSE(seen.empty());
  // Drops whatever stood in that row before the progress line was first drawn.
  seen.erase(seen.begin(), std::find(seen.begin(), seen.end(), " 0 "));
  while (!seen.empty() && seen.back() == "   ") seen.pop_back();  // cleared at the end
  EXPECT_EQ(seen, expected);
  // The progress line is cleared, the viewport is the work area again; no tones for spin.
  EXPECT_SCREEN_ROW(s_.screen(), PROGRESS_ROW, 1, std::string(80, ' '));
  EXPECT_EQ(s_.screen().ViewTop(), 3);
  EXPECT_EQ(s_.sound().events().size(), 0u);
}

TEST_F(BlockReception, BulkRestartAtWord300GivesOneToneAtHalf) {
  std::vector<int> words = Block(3, 299);
  // The restart comes in place of sample 300. 299 of 400 samples are 74.75 %, so the display has
  // reached 70 and the tone due at 75 % has not sounded.
  words.push_back(CODE_RESTART);
  const auto again = Block(3, 400, 5000);
  words.insert(words.end(), again.begin(), again.end());
  Vector samples(1, 400);
  float scale = 0;
  int restart = 0, range = 0;
  Run(words, [&](platform::Runtime& rt) {
    // The argument 200 stands for a block of 400 samples. Once restarted, the block sounds only at
    // sample 200, with no tone at 25 % or 75 %.
    ReadBulkBlock(rt, port_, common_, 200, samples, scale, restart, range);
  });
  EXPECT_EQ(range, 3);
  EXPECT_EQ(restart, -1);
  EXPECT_EQ(samples(1), 5000);
  EXPECT_EQ(samples(400), 5399);
  EXPECT_FLOAT_EQ(scale, 3.5f * 1e-2f / 7000);
  EXPECT_EQ(Tones(500), 1u);   // 25 % before the restart
  EXPECT_EQ(Tones(1200), 1u);  // 50 % after it; 75 % was never reached before
  const auto& sounds = s_.sound().events();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].hz, 500);
  EXPECT_EQ(sounds[0].ticks, 8);
  EXPECT_EQ(sounds[1].hz, 1200);
  EXPECT_EQ(sounds[1].ticks, 4);
  // The percentages go up to 70, start again from 0 after the restart and reach 100.
  const auto& seen = recorder_.seen;
  const auto at70 = std::find(seen.begin(), seen.end(), " 70");
  ASSERT_NE(at70, seen.end());
  EXPECT_EQ(*(at70 + 1), "  0");
  EXPECT_EQ(*(at70 + 2), "  5");
  EXPECT_NE(std::find(at70, seen.end(), "100"), seen.end());
}

TEST_F(BlockReception, NormalBulkBlockTonesAtQuarterAndThreeQuarters) {
  Vector samples(1, 400);
  float scale = 0;
  int restart = 0, range = 0;
  // Without a restart the tones fall at samples 100 and 300, the low one first.
  Run(Block(1, 400), [&](platform::Runtime& rt) {
    ReadBulkBlock(rt, port_, common_, 200, samples, scale, restart, range);
  });
  EXPECT_EQ(range, 1);
  ASSERT_EQ(s_.sound().events().size(), 2u);
  EXPECT_EQ(s_.sound().events()[0].hz, 500);
  EXPECT_EQ(s_.sound().events()[1].hz, 1200);
}

TEST_F(BlockReception, OutOfRangeAsFirstSample) {
  Vector samples(1, 400);
  float scale = 123;
  int restart = 0, range = 7;
  Run({2, CODE_OUT_OF_RANGE}, [&](platform::Runtime& rt) {
    ReadBulkBlock(rt, port_, common_, 200, samples, scale, restart, range);
    // The cursor is back where the message bar found it, in the work area: after the cleared
    // progress row, at the start of the next one.
    EXPECT_EQ(rt.screen().CursorRow(), common_.message_bar.row);
    EXPECT_EQ(rt.screen().CursorCol(), common_.message_bar.col);
    EXPECT_EQ(rt.screen().CursorRow(), PROGRESS_ROW + 1);
    EXPECT_EQ(rt.screen().CursorCol(), 1);
    EXPECT_EQ(rt.screen().ViewTop(), 3);
    EXPECT_EQ(rt.screen().Foreground(), 7);
    EXPECT_EQ(rt.screen().Background(), 0);
    rt.screen().Print("NEXT");
  });
  EXPECT_SCREEN_ROW(s_.screen(), PROGRESS_ROW + 1, 1, "NEXT");
  EXPECT_EQ(range, 0);
  // A failed block leaves the scale as the caller had it; only the range tells that it must not be
  // used.
  EXPECT_EQ(scale, 123);
  EXPECT_SCREEN_ROW(s_.screen(), 1, 60, "** OUT OF RANGE  ");
  EXPECT_SCREEN_BLINK(s_.screen(), 1, 60, 17);
  EXPECT_SCREEN_ROW(s_.screen(), PROGRESS_ROW, 1, std::string(80, ' '));
  ASSERT_EQ(s_.sound().events().size(), 3u);
  for (const auto& e : s_.sound().events()) EXPECT_EQ(e.hz, 0);  // three beeps
}

TEST_F(BlockReception, RestartThenErrorAndDamagedRange) {
  Vector samples;
  float scale = 5;
  int restart = 0, range = 2;
  // The restart is reported as -1 even though the block then fails with E9, so restart alone does
  // not mean that there are samples.
  Run({1, 9000, 9001, CODE_RESTART, 1, 9000, CODE_E9}, [&](platform::Runtime& rt) {
    ReadSpinBlock(rt, port_, common_, POINTS, REVS, samples, scale, restart, range);
  });
  EXPECT_EQ(range, 0);
  EXPECT_EQ(restart, -1);
  EXPECT_EQ(scale, 5);
  EXPECT_SCREEN_ROW(s_.screen(), 1, 60, "E9 TIMING ERROR  ");

  // Set back to 2 so that the 0 below must come from the second block, whose range word 40 is
  // refused.
  range = 2;
  Run({40, 9000}, [&](platform::Runtime& rt) {
    ReadSpinBlock(rt, port_, common_, POINTS, REVS, samples, scale, restart, range);
  });
  EXPECT_EQ(range, 0);
  EXPECT_SCREEN_ROW(s_.screen(), 1, 60, "** RANGE ERROR   ");
}

TEST_F(BlockReception, ManviVariantClearsTheWorkAreaOnE4) {
  Vector samples(1, 400);
  float scale = 0;
  int restart = 0, range = 0;
  Run({2, 9000, CODE_E4}, [&](platform::Runtime& rt) {
    rt.screen().Locate(5, 1);
    rt.screen().Print("READINGS");
    // This variant clears the whole work area on E4, so the text printed in row 5 must be gone
    // afterwards.
    ReadBulkBlock(rt, port_, common_, 200, samples, scale, restart, range, MANVI_BULK_BLOCK);
  });
  EXPECT_EQ(range, 0);
  EXPECT_SCREEN_ROW(s_.screen(), 1, 60, "E4 POSITION ERROR");
  EXPECT_SCREEN_ROW(s_.screen(), 5, 1, "        ");

  Run({2, CODE_OUT_OF_RANGE}, [&](platform::Runtime& rt) {
    ReadBulkBlock(rt, port_, common_, 200, samples, scale, restart, range, MANVI_BULK_BLOCK);
  });
  // Out of range leaves the progress line standing.
  EXPECT_SCREEN_ROW(s_.screen(), PROGRESS_ROW, 1, "Transferred  0  %       Range  2");
}

TEST_F(BlockReception, BulkMeasurementFitsTheBlock) {
  // Out 0, in 100, out 0 in sample units, range 4: value = 100 x scale x gain.
  std::vector<int> words{4};
  // Samples 101 to 300 are the 200 taken with the specimen in; the 100 before and the 100 after
  // are the two zero readings.
  for (int i = 1; i <= 400; ++i) words.push_back(SAMPLE_OFFSET + (i > 100 && i <= 300 ? 100 : 0));
  common_.bulk_gain = 2;
  float value = 0, drift = 1, err = 1;
  int range = 0;
  Run(words, [&](platform::Runtime& rt) {
    ReadBulkMeasurement(rt, port_, common_, value, drift, range, ARVIK_BULK_BLOCK, &err);
  });
  EXPECT_EQ(range, 4);
  // 100 * 2 * 0.35 / 7000 = 0.01. Both zero readings are equal, so drift and error come out as 0.
  EXPECT_NEAR(value, 100 * 2 * 3.5e-1 / 7000, 1e-9);
  EXPECT_NEAR(drift, 0, 1e-9);
  EXPECT_NEAR(err, 0, 1e-9);
  // The fit for this block shape is kept in common_, and one measurement must have built it
  // exactly once.
  EXPECT_EQ(common_.fits.bulk_three_phase.builds, 1);

  Run({4, CODE_OUT_OF_RANGE},
      [&](platform::Runtime& rt) { ReadBulkMeasurement(rt, port_, common_, value, drift, range); });
  EXPECT_EQ(range, 0);
  // On failure value and drift are set to 0, so the 0.01 of the block before cannot pass for a new
  // reading.
  EXPECT_EQ(value, 0);
  EXPECT_EQ(drift, 0);
}

TEST(Waits, WaitSecondsIsStrictlyLongerAndCrossesMidnight) {
  harness::Scenario s(86399.8);  // 0.2 s before midnight
  double start = 0, end = 0;
  s.Run([&](platform::Runtime& rt) {
    start = rt.clock().Now();
    // Midnight falls 0.2 s into this wait, and a time of day then drops from 86400 to 0. A plain
    // difference of two such times would be negative and the wait would not end in time.
    WaitSeconds(rt, 0.5f);
    end = rt.clock().Now();
  });
  EXPECT_GT(end - start, 0.5);
  EXPECT_LT(end - start, 0.56);
  s.Run([&](platform::Runtime& rt) {
    start = rt.clock().Now();
    // Even a wait of 0 must let the clock move on, because the elapsed time has to exceed the
    // request and not just reach it.
    WaitSeconds(rt, 0);
    end = rt.clock().Now();
  });
  EXPECT_GT(end - start, 0.0);
  EXPECT_LT(end - start, 0.06);
}

TEST(Waits, DrainInputReturnsAfterTheLineIsQuiet) {
  harness::Scenario s(86399.5);
  WordDevice device;
  platform::SimulatedPort& port = s.AttachDevice(device, platform::LINE_4800_8N1);
  // The bridge keeps talking for about 0.85 s, over midnight.
  std::vector<int> words(200, 0x4141);
  device.Send(words, 0.02);
  double end = 0;
  s.Run([&](platform::Runtime& rt) {
    DrainInput(rt, port);
    end = rt.clock().Now();
    // Nothing may be left over, or old bytes would be taken for the range word of the next block.
    EXPECT_EQ(port.Waiting(), 0u);
  });
  // With 8N1 a byte takes 10 bits, so 4800 baud carry 480 bytes/s and the 400 bytes last 0.83 s.
  // The drain may end only after a further quiet time of a little over 0.1 s.
  const double last_byte = 0.02 + 400.0 / 480;
  EXPECT_GT(end, last_byte + 0.1);
  EXPECT_LT(end, last_byte + 0.16);
}

}  // namespace
}  // namespace lib

namespace lib {
namespace {

TEST(MessageBar, SavesAndRestoresTheWorkAreaCursor) {
  platform::Screen screen;
  MessageBarState state;
  screen.SetViewport(3, 24);
  screen.Locate(12, 34);
  // Mode 1 saves the cursor, opens the view from row 1 and sets black on white. Mode 0 puts back
  // the viewport, the cursor and the normal colours, so the two calls belong in pairs.
  SetMessageBarMode(screen, state, 1);
  EXPECT_EQ(screen.ViewTop(), 1);
  EXPECT_EQ(screen.Foreground(), 0);
  EXPECT_EQ(screen.Background(), 7);
  screen.Locate(1, 60);
  screen.Print("** BULK");
  SetMessageBarMode(screen, state, 5);  // not a mode: nothing happens
  EXPECT_EQ(screen.ViewTop(), 1);
  SetMessageBarMode(screen, state, 0);
  EXPECT_EQ(screen.ViewTop(), 3);
  EXPECT_EQ(screen.ViewBottom(), 24);
  EXPECT_EQ(screen.CursorRow(), 12);
  EXPECT_EQ(screen.CursorCol(), 34);
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);

  // A work-area row written up to column 80: printing goes on at the start of the next row,
  // also after the status line was written meanwhile; on the viewport's last row it goes on
  // where the cursor stands.
  screen.Locate(20, 1);
  screen.Print(std::string(80, '='));
  SetMessageBarMode(screen, state, 1);
  screen.Locate(1, 60);
  screen.Print("** BULK");
  SetMessageBarMode(screen, state, 0);
  // Restoring the cursor simply to column 80 would make this x overwrite the last = of row 20. It
  // has to land in row 21, column 1.
  screen.Print("x");
  EXPECT_EQ(screen.RowText(1, 20), std::string(80, '='));
  EXPECT_EQ(screen.RowText(1, 21).substr(0, 2), "x ");
  screen.Locate(24, 1);
  screen.Print(std::string(80, '-'));
  SetMessageBarMode(screen, state, 1);
  SetMessageBarMode(screen, state, 0);
  EXPECT_EQ(screen.CursorRow(), 24);
  // Below row 24 there is no next row in the viewport, so the cursor stays at column 80 and
  // switching the mode does not scroll the work area.
  EXPECT_EQ(screen.CursorCol(), 80);
}

}  // namespace
}  // namespace lib
