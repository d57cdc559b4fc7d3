#pragma once
// A whole program run headless: virtual clock, scripted keys, recorded sound, and simulated
// instruments on their serial lines, wired into one Runtime without a renderer.
//
//   harness::Scenario s;                              // starts 1 s before midnight
//   s.keys().At(2.0, platform::Key::Function(1));
//   s.keys().When(3, 1, "Any changes", "y");
//   auto& port = s.AttachDevice(bridge, platform::LINE_4800_8N1);
//   int code = s.Run([&](platform::Runtime& rt) { program(rt, port); });
//
// Run() returns the exit code of ProgramEnd (0 when the program returns). A stalled script, an
// outcome that escaped the program's dispatcher or any other exception fails the test with
// the reason, the time and a dump of the shown page, and Run() returns -1.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/hidden_screen_keys.h"
#include "platform/runtime.h"
#include "platform/scripted_keys.h"
#include "platform/simulated_port.h"
#include "platform/sound.h"
#include "tests/harness/temp_dir.h"

namespace harness {

class Scenario {
 public:
  explicit Scenario(double seconds_of_day = 86399.0, int year = 2026, int month = 12, int day = 27);
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  platform::VirtualClock& clock() { return clock_; }
  platform::ScriptedKeys& keys() { return keys_; }
  platform::RecordingSound& sound() { return sound_; }
  platform::Runtime& runtime() { return runtime_; }
  platform::Screen& screen() { return runtime_.screen(); }
  platform::Events& events() { return runtime_.events(); }

  // A simulated line to `device`, watched by the runtime; lives as long as the scenario.
  platform::SimulatedPort& AttachDevice(platform::SerialDevice& device,
                                        const platform::LineSettings& settings,
                                        const std::string& name = "COM1 (simulated)");

  // The display is out of sight while `hidden` holds (a terminal too small for the screen):
  // keys then pass as they would from such a terminal.
  void SetScreenHidden(std::function<bool()> hidden) { screen_hidden_ = std::move(hidden); }

  int Run(const std::function<void(platform::Runtime&)>& program);
  // True when the last Run ended by ProgramEnd (not by returning or failing).
  bool EndedByProgramEnd() const { return ended_by_program_end_; }
  // What that ProgramEnd had to say on standard error.
  const std::string& ExitNote() const { return exit_note_; }

  // The shown page as text, for failure messages.
  std::string Dump() const;

 private:
  platform::VirtualClock clock_;
  platform::ScriptedKeys keys_;
  std::function<bool()> screen_hidden_;
  platform::HiddenScreenKeys gate_;
  platform::RecordingSound sound_;
  platform::Runtime runtime_;
  std::vector<std::unique_ptr<platform::SimulatedPort>> ports_;
  bool ended_by_program_end_ = false;
  std::string exit_note_;
};

}  // namespace harness
