#pragma once
// A temperature program from start-up to its runs, headless on the virtual clock against the
// simulated BXM-5 and TQ-5 with a furnace or a cryostat and the demo operator (nitrogen, argon,
// the standard in and out). The script answers the menu and the curve-file dialog; tests add
// what the operator does on the curve screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/png_snapshot.h"
#include "sim/temperature_device.h"
#include "sim/temperature_policy.h"
#include "temperature/run_stages.h"
#include "temperature_fixture.h"

namespace temperature_test {

inline sim::TemperatureDeviceConfig RunConfig(temperature::UnitKind unit) {
  return sim::RunBenchConfig(unit == temperature::UnitKind::Cryostat ? sim::Attachment::Cryostat
                                                                     : sim::Attachment::Furnace);
}

// Column of a key's label on row 25.
inline int LabelColumn(int key) {
  return (key - 1) * 8 + 2;
}

// The operator's policy plus hooks a test can add before a command reaches the instruments.
struct RunPolicy : sim::TemperaturePolicy {
  RunPolicy(sim::TemperatureDemoPolicy& demo, const platform::Screen& screen)
      : demo(demo), screen(screen) {}
  void BeforeCommand(sim::TemperatureDevice& device, const std::string& command) override {
    // The operator looks again only at a screen that changed.
    if (screen.Version() != seen) {
      seen = screen.Version();
      demo.BeforeCommand(device, command);
    }
    if (hook) hook(device, command);
  }
  sim::TemperatureDemoPolicy& demo;
  const platform::Screen& screen;
  uint64_t seen = ~uint64_t{0};
  std::function<void(sim::TemperatureDevice&, const std::string&)> hook;
};

// The demo operator looks at the screen when it changed before the program waits, at most
// every LOOK_PERIOD_S of the run (every prompt stays longer than that).
struct OperatorEyes : platform::Renderer {
  static constexpr double LOOK_PERIOD_S = 0.2;
  OperatorEyes(sim::TemperatureDemoPolicy& demo, const platform::Clock& clock)
      : demo(demo), clock(clock) {}
  void Render(const platform::Screen& screen) override { Look(screen, false); }
  void RenderGraphics(const platform::Screen& screen, const platform::GraphicsScreen&) override {
    Look(screen, true);
  }
  void Look(const platform::Screen& screen, bool graph) {
    if (screen.Version() == seen || clock.Now() < next_look) return;
    seen = screen.Version();
    next_look = clock.Now() + LOOK_PERIOD_S;
    // A run in progress asks nothing of the operator.
    if (!(graph && screen.KeyLabel(5) == " STOP ")) demo.Watch();
    if (on_screen) on_screen();
  }
  sim::TemperatureDemoPolicy& demo;
  const platform::Clock& clock;
  std::function<void()> on_screen;  // a test's look at the screen
  uint64_t seen = ~uint64_t{0};
  double next_look = 0;
};

class RunTest : public TemperatureTest {
 protected:
  explicit RunTest(const temperature::TemperatureVariant& variant, double start = 36000.0)
      : TemperatureTest(variant, start),
        device(RunConfig(variant.unit)),
        demo(s.screen(), device),
        policy(demo, s.screen()) {
    device_on_line = &device;
    device.SetPolicy(&policy);
  }

  bool Cryostat() const { return variant_.unit == temperature::UnitKind::Cryostat; }
  std::string Extension() const { return Cryostat() ? ".clw" : ".cur"; }

  // Menu left with F5, the current directory, the file `name`, a specimen with no name.
  void AnswerDialog(const std::string& name, char unit_answer = 'S') {
    s.keys().When(25, 1, "F1:temp", platform::Key::Function(5));
    AnswerFileName(name, unit_answer);
  }
  void AnswerFileName(const std::string& name, char unit_answer = 'S') {
    s.keys().When(1, 1, "Output path", "\r");
    NameAfterPath(name, unit_answer);
  }
  void NameAfterPath(const std::string& name, char unit_answer = 'S') {
    // The name prompt's row follows the listing: typed ahead, it waits in the buffer.
    s.keys().Type(0, name + "\r" + std::string(1, unit_answer) + (unit_answer == 'S' ? "\r" : ""));
  }
  void PressWhenLabel(int key, std::string_view label) {
    s.keys().When(25, LabelColumn(key), label, platform::Key::Function(key));
  }
  void Start() { PressWhenLabel(5, "START "); }
  // The normal end's prompt answered, then F10 on the file-name step's key row.
  void ExitAfterRun() {
    s.keys().When(1, 1, " Press any key to continue ", "\r");
    PressWhenLabel(10, " EXIT ");
  }

  int RunProgram() {
    std::filesystem::copy_file(EXAMPLES / "tmsre.fon", "tmsre.fon",
                               std::filesystem::copy_options::overwrite_existing);
    s.runtime().SetRenderer(renderer ? renderer : &eyes);
    device_on_line = line_device;
    const int code = Run([this](temperature::TemperatureProgram& program) {
      temperature::InstallRunStages(program);
      program_ = &program;
    });
    program_ = nullptr;
    return code;
  }

  std::vector<std::string> CurveLines(const std::string& name) const {
    return harness::CrLfLines(harness::ReadBytes(name + Extension()));
  }
  // The graphics screen as PNG in the lab, and in $TEMPERATURE_SNAPSHOTS when that is set.
  bool SaveGraph(const std::string& name) {
    const auto& graphics = s.runtime().graphics();
    bool ok = platform::WritePng(graphics, name + ".png", nullptr);
    if (const char* dir = std::getenv("TEMPERATURE_SNAPSHOTS"))
      platform::WritePng(graphics, std::string(dir) + "/" + name + ".png", nullptr);
    return ok && std::filesystem::file_size(name + ".png") > 0;
  }
  long Count(const std::string& command) const {
    const auto& c = device.Commands();
    return std::count(c.begin(), c.end(), command);
  }

  sim::TemperatureDevice device;
  sim::TemperatureDemoPolicy demo;
  RunPolicy policy;
  OperatorEyes eyes{demo, s.clock()};
  platform::Renderer* renderer = nullptr;               // in front of eyes, when a test adds one
  sim::TemperatureDevice* line_device = &device;        // the instruments on the line
  temperature::TemperatureProgram* program_ = nullptr;  // while the program runs
};

// The nine fields of a curve line.
struct ParsedLine {
  double temp = 0, tsusc = 0;
  std::vector<double> zeros;
  long time = 0;
  bool ok = false;
};
inline ParsedLine ParseCurveLine(const std::string& line) {
  ParsedLine p;
  std::istringstream in(line);
  double f[9];
  for (double& x : f)
    if (!(in >> x)) return p;
  std::string rest;
  if (in >> rest) return p;
  p.temp = f[0];
  p.tsusc = f[1];
  p.zeros = {f[2], f[3], f[4], f[5], f[6], f[8]};
  p.time = static_cast<long>(f[7]);
  p.ok = true;
  return p;
}

}  // namespace temperature_test
