#pragma once
// An older program headless on the virtual clock, from start-up to its runs, against the
// simulated BXM-4 behind its interface unit with the program's temperature unit and the demo
// operator. Tests script the menu, the dialog and the curve screen, and may change the bench.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "iface/older_program.h"
#include "lib/settings.h"
#include "platform/keys.h"
#include "sim/interface_policy.h"
#include "sim/interface_unit.h"
#include "tests/harness/lab_files.h"
#include "tests/harness/scenario.h"
#include "tests/harness/screen_assert.h"
#include "tests/harness/temp_dir.h"

namespace iface_test {

inline const std::filesystem::path EXAMPLES =
    std::filesystem::path(ROCKMAG_TEST_DATA) / ".." / ".." / "examples";

struct Program {
  const iface::OlderProgramVariant* variant;
  const char* model;
  const char* name;
};
// The program's name in test listings.
inline void PrintTo(const Program& program, std::ostream* os) {
  *os << program.name;
}
inline const Program PROGRAMS[] = {
    {&iface::TEVIK45L, "bxm4-tq5-cryostat", "Tevik45l"},
    {&iface::TEVIK44L, "bxm4-tq4-cryostat", "Tevik44l"},
    {&iface::TEVIK44, "bxm4-tq4-furnace", "Tevik44"},
    {&iface::TEVIK45, "bxm4-tq5-furnace", "Tevik45"},
};

// Item `item` of the settings file `file` written as `value`.
inline void SetItem(const std::string& file, int16_t item, float value, std::string_view name) {
  lib::LibraryCommon common;
  common.settings_file_name = file;
  ASSERT_TRUE(lib::WriteSettingsItem(common, item, value, name));
}

// Column of a key's label on row 25.
inline int LabelColumn(int key) {
  return (key - 1) * 8 + 2;
}

// The operator's policy plus a hook a test can add before a command reaches the unit.
struct HookedPolicy : sim::TemperaturePolicy {
  explicit HookedPolicy(sim::InterfaceDemoPolicy& demo) : demo(demo) {}
  void BeforeCommand(sim::TemperatureDevice& device, const std::string& command) override {
    demo.BeforeCommand(device, command);
    if (hook) hook(command);
  }
  sim::InterfaceDemoPolicy& demo;
  std::function<void(const std::string&)> hook;
};

class OlderTest : public ::testing::Test {
 protected:
  explicit OlderTest(const Program& program, double start = 36000.0)
      : program_(program),
        s(start),
        unit(sim::DefaultInterfaceConfig(*sim::FindInterfaceVariant(program.model))),
        demo(s.screen(), unit),
        policy(demo) {
    unit.SetPolicy(&policy);
  }

  void SetUp() override {
    const std::string file(Variant().settings_file_name);
    for (const std::string& name : {file, std::string("tmsre.fon")}) {
      std::filesystem::copy_file(EXAMPLES / name, name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }

  const temperature::TemperatureVariant& Variant() const { return program_.variant->temperature; }
  bool Cryostat() const { return Variant().unit == temperature::UnitKind::Cryostat; }
  std::string Extension() const { return Cryostat() ? ".clw" : ".cur"; }

  void PressWhenLabel(int key, std::string_view label) {
    s.keys().When(25, LabelColumn(key), label, platform::Key::Function(key));
  }
  // Menu left with F5, the current directory, the file `name`, the empty unit or a specimen.
  void AnswerDialog(const std::string& name, char unit_answer = 'F') {
    s.keys().When(25, 1, "F1:temp", platform::Key::Function(5));
    s.keys().When(1, 1, "Output path", "\r");
    s.keys().Type(0, name + "\r" + std::string(1, unit_answer) + (unit_answer == 'S' ? "\r" : ""));
  }
  void Start() { PressWhenLabel(5, "START "); }
  void ExitAfterRun() {
    s.keys().When(1, 1, " Press any key to continue ", "\r");
    PressWhenLabel(10, " EXIT ");
  }

  // Runs the program until it ends; `inspect` sees the program object while it runs.
  int Run(const std::function<void(iface::OlderProgram&)>& inspect = {}) {
    s.keys().WatchScreen(s.screen());
    s.runtime().SetRenderer(&eyes);
    return s.Run([this, &inspect](platform::Runtime& rt) {
      iface::OlderProgram older(
          rt, *program_.variant,
          [this](const std::string& com_name,
                 const platform::LineSettings& line) -> platform::SerialPort& {
            opened_line = line;
            return s.AttachDevice(unit, line, com_name + " (simulated)");
          });
      older_ = &older;
      if (inspect) inspect(older);
      try {
        iface::RunOlderProgram(older);
      } catch (...) {
        older_ = nullptr;
        throw;
      }
    });
  }

  std::vector<std::string> CurveLines(const std::string& name) const {
    return harness::CrLfLines(harness::ReadBytes(name + Extension()));
  }
  long Count(const std::string& command) const {
    const auto& c = unit.Commands();
    return std::count(c.begin(), c.end(), command);
  }
  bool ShownAnywhere(std::string_view text) {
    for (int row = 1; row <= 25; ++row) {
      if (s.screen().RowText(s.screen().ShownPage(), row).find(text) != std::string::npos)
        return true;
    }
    return false;
  }

  struct OperatorEyes : platform::Renderer {
    explicit OperatorEyes(sim::InterfaceDemoPolicy& demo) : demo(demo) {}
    void Render(const platform::Screen& screen) override {
      if (screen.Version() == seen) return;
      seen = screen.Version();
      demo.Watch();
      if (watch) watch(screen);
    }
    sim::InterfaceDemoPolicy& demo;
    // A test's own look at every changed screen.
    std::function<void(const platform::Screen&)> watch;
    uint64_t seen = ~uint64_t{0};
  };

  const Program& program_;
  harness::ScopedTempDir lab;
  harness::Scenario s;
  sim::InterfaceUnit unit;
  sim::InterfaceDemoPolicy demo;
  HookedPolicy policy;
  OperatorEyes eyes{demo};
  platform::LineSettings opened_line{};
  iface::OlderProgram* older_ = nullptr;
};

}  // namespace iface_test
