/*
 * Checks the Scenario harness, which runs a program against scripted keys and simulated serial
 * devices and turns the way it ends into a code. A normal return gives 0, ProgramEnd gives the
 * code it carries, and a stalled wait gives -1 together with a test failure that shows the screen.
 * Other exceptions that escape the program are reported as failures too. The last test covers
 * ScopedTempDir, which makes a fresh directory the current one for as long as the object lives.
 */
#include "tests/harness/scenario.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/outcomes.h"

namespace platform {
namespace {

using harness::Scenario;
using harness::ScopedTempDir;

// A device that answers "?" with "ok\r\n" 0.5 s later.
class Answerer : public SerialDevice {
 public:
  void Attach(SimulatedLine& line) override { line_ = &line; }
  void OnByte(uint8_t byte, double t) override {
    if (byte == '?') line_->Send("ok\r\n", t + 0.5);
  }

 private:
  // Null until Attach is called, which has to happen before the first byte arrives.
  SimulatedLine* line_ = nullptr;
};

TEST(ScenarioTest, RunsAProgramAgainstScriptAndDevice) {
  Scenario s;
  Answerer device;
  SimulatedPort& port = s.AttachDevice(device, LINE_4800_8N1);
  // The first key answers the prompt. Ctrl-Q at 30 s ends the last WaitKey through its handler,
  // which explains both the code 4 and the final clock reading.
  s.keys().When(1, 1, "Ask the device", "y").At(30, Key::Char(CHAR_CTRL_Q));
  int code = s.Run([&](Runtime& rt) {
    rt.events().BindCtrlQ([] { throw ProgramEnd{4}; });
    rt.events().SetCtrlQState(KeyState::Enabled);
    rt.screen().Print("Ask the device ?");
    if (WaitKey(rt) != Key::Char('y')) return;
    port.Write("?");
    std::string reply;
    // The reply may arrive in pieces, so they are gathered up to the line end. Polling in each
    // pass lets Ctrl-Q end this wait as well.
    while (reply.find('\n') == std::string::npos) {
      rt.events().PollEvents();
      if (port.Waiting() > 0)
        reply += port.Read(port.Waiting());
      else
        rt.Idle(5);
    }
    rt.screen().Locate(2, 1);
    rt.screen().Print(reply.substr(0, 2));
    WaitKey(rt);
  });
  EXPECT_EQ(code, 4);
  EXPECT_TRUE(s.EndedByProgramEnd());
  EXPECT_EQ(port.Written(), "?");
  EXPECT_EQ(s.screen().RowText(1, 2).substr(0, 2), "ok");
  EXPECT_NEAR(s.clock().Now(), 30.0, 1e-9);
  EXPECT_EQ(s.clock().DateText(), "12-28-2026");
}

TEST(ScenarioTest, ReturningProgramGivesZero) {
  Scenario s;
  EXPECT_EQ(s.Run([](Runtime& rt) { Pause(rt, 1); }), 0);
  EXPECT_FALSE(s.EndedByProgramEnd());
}

TEST(ScenarioTest, StalledScriptFailsWithTheScreen) {
  // The macro passes only if the block produces exactly one non-fatal failure containing the given
  // text. The check of the code inside must therefore hold, or there would be two.
  EXPECT_NONFATAL_FAILURE(
      {
        Scenario s;
        s.keys().When(5, 1, "Never", "x");
        int code = s.Run([](Runtime& rt) {
          rt.screen().Print("Waiting for a key");
          WaitKey(rt);
        });
        EXPECT_EQ(code, -1);
      },
      "Waiting for a key");
  EXPECT_NONFATAL_FAILURE(
      {
        Scenario s;
        s.Run([](Runtime&) { throw SwitchScreen{9}; });
      },
      "SwitchScreen to 9 escaped");
  EXPECT_NONFATAL_FAILURE(
      {
        Scenario s;
        s.Run([](Runtime&) { throw std::runtime_error("broken file"); });
      },
      "broken file");
}

TEST(ScopedTempDirTest, WorksInAFreshDirectoryAndRemovesIt) {
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::path made;
  {
    ScopedTempDir dir;
    made = dir.path();
    EXPECT_EQ(std::filesystem::current_path(), made);
    EXPECT_TRUE(std::filesystem::is_empty(made));
    // A relative name lands in the new directory. With a file inside the subdirectory, the removal
    // has to be recursive.
    std::filesystem::create_directory("sub");
    std::ofstream("sub/ARVIK.SAV") << "data";
  }
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_FALSE(std::filesystem::exists(made));
}

}  // namespace
}  // namespace platform
