// Durability of the curve file of TEVIK45L, TEVIK44L, TEVIK44 and TEVIK45: a child process runs
// the whole program against the simulated interface unit with the demo operator, reporting each
// point as it is shown, and the run is stopped at its 250th point; SIGKILL at random moments must
// leave the header whole, every point shown before the last one on disk as a whole line, at most
// the line in progress cut short (only the file's last bytes), and the settings file as it was.
// These programs keep no run log.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "temperature/curve_file.h"
#include "tests/harness/lab_files.h"
#include "tests/iface/older_fixture.h"
#include "tests/reliability/curve_durability.h"
#include "tests/reliability/kill_at_random.h"

namespace reliability {
namespace {

using iface_test::Program;
using iface_test::PROGRAMS;

constexpr const char* CURVE_NAME = "KILL";
// Long enough for the kills to land among the points, short enough for 44 runs in a few seconds.
constexpr int STOP_AT = 250;

// Each child is forked from the fixture as built and not yet run, so every run starts from a
// fresh bench, clock and key script of its own.
class OlderDurability : public iface_test::OlderTest,
                        public ::testing::WithParamInterface<Program> {
 protected:
  OlderDurability() : OlderTest(GetParam()) {}

  std::string CurvePath() const { return CURVE_NAME + Extension(); }
  std::string SettingsName() const { return std::string(Variant().settings_file_name); }

  void Prepare() {
    SetUp();
    std::remove(CurvePath().c_str());
  }

  void RunChild(Reporter& reporter) {
    eyes.watch = [&reporter](const platform::Screen& screen) {
      reporter.Written(ShownPoint(screen) - 1);
    };
    AnswerDialog(CURVE_NAME);
    Start();
    s.keys().When(2, 1, ShownPointText(STOP_AT), platform::Key::Function(5));
    PressWhenLabel(10, " EXIT ");
    EXPECT_EQ(Run(), 0) << s.Dump();
  }

  void Check(int reported, bool killed) {
    CheckCurveFile(CurvePath(), temperature::CurveFileHeader("   EMPTY") + "\r\n", reported,
                   killed);
    EXPECT_EQ(harness::ReadBytes(SettingsName()),
              harness::ReadBytes((iface_test::EXAMPLES / SettingsName()).string()))
        << "the settings file changed";
  }
};

TEST_P(OlderDurability, CurveFileAndSettingsSurviveAKill) {
#if defined(__SANITIZE_ADDRESS__)
  // Whole runs under the sanitizer take minutes each; the plain build kills them.
  GTEST_SKIP() << "whole runs killed at random take too long under the address sanitizer";
#endif
  KillAtRandom([this] { Prepare(); }, [this](Reporter& reporter) { RunChild(reporter); },
               [this](int reported, bool killed) { Check(reported, killed); });
}

INSTANTIATE_TEST_SUITE_P(Programs, OlderDurability, ::testing::ValuesIn(PROGRAMS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace reliability
