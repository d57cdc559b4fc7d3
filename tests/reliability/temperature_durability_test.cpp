// Durability of the curve file and the run log of TEVIK and TEVIKL: a child process runs the
// whole program against the simulated instruments (a receive error inside every twelfth bulk
// block leaves a run-log line), reporting each point as it is shown; SIGKILL at random moments
// must leave the header whole, every point shown before the last one on disk as a whole line,
// at most the line in progress cut short (only the file's last bytes), and only whole lines in the
// run log.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "lib/settings.h"
#include "temperature/curve_file.h"
#include "tests/reliability/curve_durability.h"
#include "tests/reliability/kill_at_random.h"
#include "tests/reliability/peak_memory.h"
#include "tests/temperature/run_fixture.h"

namespace reliability {
namespace {

constexpr const char* CURVE_NAME = "KILL";

class RunDurability : public ::testing::TestWithParam<bool> {
 protected:
  const temperature::TemperatureVariant& Variant() const {
    return GetParam() ? temperature::TEVIKL_VARIANT : temperature::TEVIK_VARIANT;
  }
  std::string CurvePath() const { return std::string(CURVE_NAME) + (GetParam() ? ".clw" : ".cur"); }

  void Prepare() {
    const std::string settings(Variant().settings_file_name);
    for (const std::string& file : {settings, std::string("tmsre.fon")})
      std::filesystem::copy_file(temperature_test::EXAMPLES / file, file,
                                 std::filesystem::copy_options::overwrite_existing);
    std::remove(CurvePath().c_str());
    std::remove(std::string(Variant().run_log_name).c_str());
  }

  // The whole program from start-up to the end of one run, then Ctrl+Q; with `stop_at` the run
  // is stopped when that point is shown. A furnace `rate` of 4 is chosen in the menu.
  void RunChild(Reporter& reporter, int stop_at = 0, int rate = 0) {
    const auto& variant = Variant();
    harness::Scenario s(36000.0);
    sim::TemperatureDevice device(temperature_test::RunConfig(variant.unit));
    sim::TemperatureDemoPolicy demo(s.screen(), device);
    temperature_test::RunPolicy policy(demo, s.screen());
    policy.hook = [count = 0](sim::TemperatureDevice& d, const std::string& command) mutable {
      if (command != "B" || ++count % 12 != 0) return;
      sim::Fault damaged = sim::MakeFault(sim::FaultKind::ReceiveError, "B");
      damaged.position = 300;
      d.faults().Add(damaged);
    };
    device.SetPolicy(&policy);
    temperature_test::OperatorEyes eyes(demo, s.clock());
    ScreenWatcher watcher(
        eyes, [&](const platform::Screen& screen) { reporter.Written(ShownPoint(screen) - 1); });
    s.runtime().SetRenderer(&watcher);
    auto& keys = s.keys();
    keys.WatchScreen(s.screen());
    if (rate == 4) {
      keys.When(25, 1, "F1:temp", platform::Key::Function(3));
      keys.Type(0, "4\r\r");
    }
    keys.When(25, 1, "F1:temp", platform::Key::Function(5));
    keys.When(1, 1, "Output path", "\r");
    keys.Type(0, std::string(CURVE_NAME) + "\rS\r");
    keys.When(25, temperature_test::LabelColumn(5), "START ", platform::Key::Function(5));
    if (stop_at > 0) {
      keys.When(2, 1, ShownPointText(stop_at), platform::Key::Function(5));
    } else {
      keys.When(1, 1, " Press any key to continue ", "\r");
    }
    keys.When(0, 1, "Enter file name", platform::Key::Char(platform::CHAR_CTRL_Q));
    s.Run([&](platform::Runtime& rt) {
      temperature::TemperatureProgram program(
          rt, variant,
          [&](const std::string& com, const platform::LineSettings& line) -> platform::SerialPort& {
            return s.AttachDevice(device, line, com + " (simulated)");
          });
      temperature::InstallRunStages(program);
      temperature::RunTemperatureProgram(program);
    });
  }

  void Check(int reported, bool killed) {
    const int lines = CheckCurveFile(CurvePath(), temperature::CurveFileHeader("  NONAME") + "\r\n",
                                     reported, killed);

    const std::string log = ReadAll(std::string(Variant().run_log_name));
    std::size_t at = 0;
    int log_lines = 0;
    for (std::size_t end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2) {
      EXPECT_EQ(log.substr(at + 19, end - at - 19), " -> New meas") << log.substr(at, end - at);
      ++log_lines;
    }
    if (!killed) {
      EXPECT_EQ(at, log.size()) << "the run log ends inside a line";
      EXPECT_GE(log_lines, lines / 12 - 1) << "a re-measurement left no log line";
    }
  }

  harness::ScopedTempDir dir;
};

// A whole run (9 hours of furnace programme at each heating rate, or a cryostat run from the
// cold start to the maximum) needs no more memory than a run stopped at its 50th point:
// nothing grows with the points.
TEST_P(RunDurability, LongRunsKeepPeakMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps freed memory: resident sizes say nothing here";
#endif
  Reporter quiet(-1);
  Prepare();
  const long short_kb = PeakRssOfChild([&] { RunChild(quiet, 50); });
  const std::vector<int> rates = GetParam() ? std::vector<int>{0} : std::vector<int>{1, 2, 3, 4};
  for (int rate : rates) {
    Prepare();
    if (rate != 0 && rate != 4) {
      lib::LibraryCommon common;
      common.settings_file_name = std::string(Variant().settings_file_name);
      ASSERT_TRUE(lib::WriteSettingsItem(common, 6, static_cast<float>(rate), "HEAT RATE"));
    }
    const long run_kb = PeakRssOfChild([&] { RunChild(quiet, 0, rate); });
    const auto lines = ReadAll(CurvePath());
    const long points = std::count(lines.begin(), lines.end(), '\n') - 1;
    std::printf("%s rate %d: %ld points on disk, peak RSS %ld kB (50 points: %ld kB)\n",
                GetParam() ? "TEVIKL" : "TEVIK", rate, points, run_kb, short_kb);
    EXPECT_GT(points, 300);
    EXPECT_LT(run_kb - short_kb, 1024) << "memory grew with the run";
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, RunDurability, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tevikl" : "Tevik"; });

TEST_P(RunDurability, CurveFileAndRunLogSurviveAKill) {
#if defined(__SANITIZE_ADDRESS__)
  // Whole runs under the sanitizer take minutes each; the plain build kills them.
  GTEST_SKIP() << "whole runs killed at random take too long under the address sanitizer";
#endif
  KillAtRandom([this] { Prepare(); }, [this](Reporter& reporter) { RunChild(reporter); },
               [this](int reported, bool killed) { Check(reported, killed); });
}

}  // namespace
}  // namespace reliability
