// Bulk readings of the temperature programs against the simulated bridge: a reading with its
// gain, the in-band error codes, a receive error inside the block, a bridge that falls silent.

#include <gtest/gtest.h>

#include <regex>

#include "sim/faults.h"
#include "sim/temperature_device.h"
#include "temperature/program.h"
#include "temperature_fixture.h"

namespace temperature_test {
namespace {

using temperature::TemperatureProgram;

class BulkTest : public TemperatureTest {
 protected:
  BulkTest() : TemperatureTest(temperature::TEVIK_VARIANT) { device_on_line = &device; }

  // One "B" exchange; true when it returned.
  bool MeasureBulk() {
    bool returned = false;
    s.keys().At(s.clock().Now() + 1000, platform::Key::Char(13));
    RunLayer([&](TemperatureProgram& p) {
      p.link.SendCommand("B");
      result = p.bulk;
      returned = true;
    });
    if (returned) s.keys().At(s.clock().Now() + 1, platform::Key::Char(13));
    return returned;
  }
  int Beeps() const {
    int n = 0;
    for (const auto& e : const_cast<harness::Scenario&>(s).sound().events()) n += e.hz == 0;
    return n;
  }

  sim::TemperatureDevice device;
  temperature::BulkResult result;
};

TEST_F(BulkTest, ReadingIsTheSpecimensSusceptibility) {
  ASSERT_TRUE(MeasureBulk()) << s.Dump();
  EXPECT_GE(result.range, 1);
  EXPECT_LE(result.range, 4);
  // The settings' gain is the one the simulated bridge needs.
  const double want = device.bench().CoilSusceptibility(device.Temperature());
  EXPECT_NEAR(result.value, want, 0.01 * std::fabs(want));
  EXPECT_GT(result.std_error, 0);
  EXPECT_LT(result.std_error, 0.01 * std::fabs(want));
  EXPECT_EQ(Beeps(), 0) << "no operator tones";
  // The progress is cleared, the date and time of the block stay.
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, std::string(50, ' '));
  EXPECT_TRUE(std::regex_match(s.screen().RowText(1, 1).substr(60, 20),
                               std::regex("\\d\\d-\\d\\d-\\d{4}  \\d\\d:\\d\\d:\\d\\d")));
  EXPECT_EQ(RunLog(), "");
}

TEST_F(BulkTest, InBandErrorCodesGiveNoReading) {
  struct Case {
    int16_t code;
    std::string message;
  };
  const Case cases[] = {{-32768, "** OUT OF RANGE "}, {32222, "E4 POSITION ERROR"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    device.faults().Add(sim::InBandFault(c.code, 50, "B"));
    s.sound().Clear();
    ASSERT_TRUE(MeasureBulk());
    EXPECT_EQ(result.range, 0);
    EXPECT_EQ(result.value, 0);
    EXPECT_SCREEN_ROW(s.screen(), 1, 1, c.message);
    EXPECT_EQ(Beeps(), 3);
  }
}

TEST_F(BulkTest, ReceiveErrorInsideTheBlockStopsTheBridgeAndIsLogged) {
  sim::Fault fault = sim::MakeFault(sim::FaultKind::ReceiveError, "B");
  fault.position = 19 + 2 * 120;  // inside the samples, after the reply line
  device.faults().Add(fault);
  ASSERT_TRUE(MeasureBulk());
  EXPECT_EQ(result.range, 0);
  const auto& c = device.Commands();
  ASSERT_GE(c.size(), 2u);
  EXPECT_EQ(c.back(), "S");
  EXPECT_TRUE(
      std::regex_match(RunLog(), std::regex("12-27-2026 \\d\\d:\\d\\d:\\d\\d -> New meas\r\n")))
      << RunLog();
}

// A bridge that falls silent inside a block no longer holds the program for ever.
TEST_F(BulkTest, SilentBridgeInsideABlockEndsAfterSixtySeconds) {
  sim::Fault fault = sim::MakeFault(sim::FaultKind::BlockSilence, "B");
  fault.position = 100;
  device.faults().Add(fault);
  EXPECT_FALSE(MeasureBulk());
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "No message received");
  EXPECT_TRUE(std::regex_match(
      RunLog(), std::regex("12-27-2026 \\d\\d:\\d\\d:\\d\\d No message received for Cmd B\r\n")))
      << RunLog();
}

// A block as the bridge sends it after "** BULK": the RangeWord and samples, little-endian.
class ScriptedBulkTest : public TemperatureTest {
 protected:
  ScriptedBulkTest() : TemperatureTest(temperature::TEVIK_VARIANT) {}
  static void AddWord(std::string& bytes, int16_t word) {
    const auto w = static_cast<uint16_t>(word);
    bytes += static_cast<char>(w & 0xff);
    bytes += static_cast<char>(w >> 8);
  }
};

// A restart after 100 samples: the range, date and time are shown again, the progress starts
// again at 0 and counts up to 100 with each value printed once, and the restarted block (in,
// then out) is fitted in two phases.
TEST_F(ScriptedBulkTest, RestartShowsTheRangeAgainAndCountsFromZero) {
  constexpr int IN = 1000;
  std::string block = Line("** BULK");
  AddWord(block, 3);
  for (int i = 0; i < 100; ++i) AddWord(block, 8192);
  AddWord(block, 32767);
  AddWord(block, 3);
  for (int i = 1; i <= 400; ++i) AddWord(block, static_cast<int16_t>(8192 + (i <= 200 ? IN : 0)));
  bridge.Answer("B", {{block, 0.5}});

  // Each print on row 1, by where it ended.
  std::vector<std::string> progress, ranges, starts;
  auto& screen = s.screen();
  screen.SetPrintHook([&] {
    if (screen.CursorRow() != 1) return;
    const std::string row = screen.RowText(screen.WrittenPage(), 1);
    if (screen.CursorCol() == 28 && !starts.empty()) progress.push_back(row.substr(24, 3));
    if (screen.CursorCol() == 47) ranges.push_back(row.substr(34, 12));
    if (screen.CursorCol() == 30) starts.push_back(row.substr(10, 19));
  });
  temperature::BulkResult result;
  s.keys().At(1000, platform::Key::Char(13));
  RunLayer([&](TemperatureProgram& p) {
    p.link.SendCommand("B");
    result = p.bulk;
  });
  screen.SetPrintHook(nullptr);

  EXPECT_EQ(starts, std::vector<std::string>{"Transferred    0  %"});
  EXPECT_EQ(ranges, (std::vector<std::string>{"Range 3     ", "Range 3     "}));
  std::vector<std::string> want = {"  5", " 10", " 15", " 20", " 25", "  0"};
  for (int p = 5; p <= 100; p += 5)
    want.push_back((p < 10 ? "  " : p < 100 ? " " : "") + std::to_string(p));
  EXPECT_EQ(progress, want);
  EXPECT_EQ(result.range, 3);
  // RangeScale: constant 1 x 10^(3 - 5) / 7000; the example's gain 1.04.
  const float scale = 0.01f / 7000 * 1.04f;
  EXPECT_NEAR(result.value, IN * scale, 1e-3 * IN * scale);
}

}  // namespace
}  // namespace temperature_test
