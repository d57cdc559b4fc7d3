#pragma once
// A whole ARVIK run headless: a temporary laboratory directory with ARVIK.SAV and PAFA.SAV,
// the simulated bridge with the demo operator on the virtual clock, and the program's shell.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "arvik/program.h"
#include "arvik/shell.h"
#include "arvik/startup.h"
#include "arvik/variant.h"
#include "platform/keys.h"
#include "sim/bridge.h"
#include "sim/demo_policy.h"
#include "tests/harness/lab_files.h"
#include "tests/harness/scenario.h"
#include "tests/harness/temp_dir.h"

namespace arvik_test {

using SettingsLine = harness::SettingsItem;
using harness::WriteBytes;

inline platform::Key F(int n) {
  return platform::Key::Function(n);
}
inline platform::Key CtrlQ() {
  return platform::Key::Char(platform::CHAR_CTRL_Q);
}

class ShellScenario : public ::testing::Test {
 protected:
  explicit ShellScenario(double start_of_day = 36000.0, sim::BridgeConfig config = {});

  // Writes the default laboratory files; a test changes them before RunArvik().
  void SetUp() override;
  // Runs ARVIK from its start-up; the exit code (-1 when the scenario failed).
  int RunArvik();

  // Scripts F`key` once the MAIN screen waits, after the previous entry.
  void PressAtMain(int key);
  // After the measurement of `axis` (1-3, 4 the bulk) has shown its result and ended, `next`.
  void AfterMeasurement(int axis, platform::Key next);

  // The four measurements of the specimen on MAIN, then F5 and, for a new pair of result files
  // TRIP in `folder`, the specimen SIM-1 with manual orientation (no locality data, azimuth 70,
  // dip 40); `systems` answers the tectonic-system question and what follows it.
  void MeasureAndEvaluateManually(const std::string& folder, const std::string& systems);

  // The labels F1-F10 as shown now.
  std::vector<std::string> ShownLabels() const;
  // F7 " Help " at MAIN runs the next probe (the viewer's place) and returns to MAIN.
  void Probe(std::function<void()> probe) { probes_.push_back(std::move(probe)); }

  harness::ScopedTempDir dir;
  harness::Scenario s;
  sim::Bridge bridge;
  sim::DemoBenchPolicy policy;
  sim::WatchingRenderer watching;
  platform::SimulatedPort* port = nullptr;
  std::string opened_port;
  std::string open_error;  // when set, opening the port fails with this reason
  arvik::Shell shell;

 private:
  std::vector<std::function<void()>> probes_;
  std::size_t next_probe_ = 0;
};

// The laboratory's ARVIK.SAV, calibrated for the simulated bridge's default gains and phase.
inline std::vector<SettingsLine> CalibratedSettings() {
  return {{1, "COMPORT"},   {2.5e-2f, "ETALB"}, {1.04f, "GAINB"},     {2.0e-2f, "ETALA"},
          {0.97f, "GAINA"}, {-17.5f, "DELTA"},  {-8.0e-6f, "HOLDER"}, {0, "HOLDERC"},
          {0, "HOLDERS"},   {10, "ACT VOL"},    {1, "RANGE CONSTANT"}};
}

inline void WriteSettingsFile(const std::vector<SettingsLine>& items,
                              const std::string& file_name = "ARVIK.SAV") {
  WriteBytes(file_name, harness::SettingsBytes(items));
}

// PAFA.SAV with both sections valid.
inline void WritePafaFile() {
  WriteBytes("PAFA.SAV", harness::PafaBytes());
}

// The row of the written page that holds `text`, 0 when none does.
inline int RowWith(const platform::Screen& screen, std::string_view text) {
  for (int row = 1; row <= platform::SCREEN_ROWS; ++row)
    if (screen.RowText(screen.WrittenPage(), row).find(text) != std::string::npos) return row;
  return 0;
}

inline ShellScenario::ShellScenario(double start_of_day, sim::BridgeConfig config)
    : s(start_of_day),
      bridge(config),
      policy(s.screen()),
      watching(policy, nullptr),
      shell(s.runtime(), arvik::ARVIK_VARIANT,
            [this](const std::string& com_name) -> platform::SerialPort& {
              opened_port = com_name;
              if (!open_error.empty()) throw platform::SerialOpenError(open_error);
              return *port;
            }) {
  port = &s.AttachDevice(bridge, platform::LINE_4800_8N1);
  bridge.SetPolicy(&policy);
  s.runtime().SetRenderer(&watching);
  s.keys().WatchScreen(s.screen());
  arvik::RegisterArvikScreens(shell);
  shell.show_text_file = [this](arvik::Shell&, const std::string&) {
    if (next_probe_ < probes_.size()) probes_[next_probe_++]();
    return true;
  };
}

inline void ShellScenario::MeasureAndEvaluateManually(const std::string& folder,
                                                      const std::string& systems) {
  PressAtMain(1);
  AfterMeasurement(1, F(2));
  AfterMeasurement(2, F(3));
  AfterMeasurement(3, F(4));
  AfterMeasurement(4, F(5));
  s.keys().When(3, 1, "Path ? ", folder + "\r");
  s.keys().Type(0, "trip\r");
  s.keys().Type(0, "sim-1\r");
  s.keys().Type(0, "2");   // manual input
  s.keys().Type(0, "\r");  // no locality data
  s.keys().Type(0, "70, 40\r");
  s.keys().Type(0, systems);
}

inline std::vector<std::string> ShellScenario::ShownLabels() const {
  std::vector<std::string> labels;
  for (int k = 1; k <= platform::KEY_COUNT; ++k) labels.push_back(shell.screen.KeyLabel(k));
  return labels;
}

inline void ShellScenario::SetUp() {
  WriteSettingsFile(CalibratedSettings());
  WritePafaFile();
}

inline int ShellScenario::RunArvik() {
  return s.Run([this](platform::Runtime&) { arvik::RunProgram(shell); });
}

inline void ShellScenario::PressAtMain(int key) {
  s.keys().When(1, 31, "MAIN  ", F(key));
}

inline void ShellScenario::AfterMeasurement(int axis, platform::Key next) {
  if (axis <= 3) {
    const std::string number = "   " + std::to_string(axis);
    s.keys().When(2 * axis + 3, 1, number, " ");
    s.keys().When(24, 8 * axis - 4, " ", next);
  } else {
    s.keys().When(13, 11, "Range", " ");
    s.keys().When(24, 28, " ", next);
  }
}

}  // namespace arvik_test
