#pragma once
// One stage of a temperature program run on its own, headless on the virtual clock: the
// example settings loaded, the line to a scripted TQ-5 that answers "T" with 20 degrees, the
// fonts of the example laboratory, Ctrl+Q armed. After the run the program's state is kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/outcomes.h"
#include "temperature/program.h"
#include "temperature/settings.h"
#include "temperature/startup.h"
#include "tests/harness/lab_files.h"
#include "tests/harness/scenario.h"
#include "tests/harness/screen_assert.h"
#include "tests/harness/seen_renderer.h"
#include "tests/temperature/temperature_fixture.h"

namespace temperature_test {

// The state a stage leaves behind.
struct StageResult {
  temperature::TemperatureSettings settings;
  float y_axis_min = 0, y_axis_max = 0;
  int16_t rate_change_temperature = 0;
  int16_t redraw_request = 0;
  int16_t run_active = 0;
  std::string curve_path, curve_file_name, free_unit_name;
};

class NullRenderer : public platform::Renderer {
 public:
  void Render(const platform::Screen&) override {}
};

class StageTest : public ::testing::Test {
 protected:
  explicit StageTest(const temperature::TemperatureVariant& variant)
      : variant_(variant), s(36000.0), seen(null_renderer) {}

  void SetUp() override {
    const std::string file(variant_.settings_file_name);
    std::filesystem::copy_file(EXAMPLES / file, file);
    std::filesystem::copy_file(EXAMPLES / "tmsre.fon", "tmsre.fon");
    bridge.Answer("T", {{TemperatureReply(20), 0.3}});
    s.keys().WatchScreen(s.screen());
    s.runtime().SetRenderer(&seen);
  }

  // Runs `stage` on a program set up as after its cooling test; returns the exit code.
  int RunStage(const std::function<void(temperature::TemperatureProgram&)>& stage) {
    return s.Run([&](platform::Runtime& rt) {
      temperature::TemperatureProgram program(
          rt, variant_,
          [](const std::string&, const platform::LineSettings&) -> platform::SerialPort& {
            throw std::logic_error("the port is open");
          });
      program.port = &s.AttachDevice(bridge, variant_.line);
      program.link.AttachPort(*program.port);
      auto load = temperature::LoadTemperatureSettings(program.common, variant_.settings_item_count,
                                                       program.settings);
      EXPECT_EQ(load.fault, temperature::SettingsFault::None);
      if (variant_.has_rate_change) {
        program.rate_change_temperature =
            temperature::ComputeRateChangeTemperature(program.settings.tmax, program.settings.tmin);
      }
      rt.events().BindCtrlQ([&program] { temperature::ExitProgram(program); });
      rt.events().SetCtrlQState(platform::KeyState::Enabled);
      if (prepare) prepare(program);
      try {
        stage(program);
      } catch (...) {
        Keep(program);
        throw;
      }
      Keep(program);
    });
  }

  void Keep(const temperature::TemperatureProgram& program) {
    result.settings = program.settings;
    result.y_axis_min = program.y_axis_min;
    result.y_axis_max = program.y_axis_max;
    result.rate_change_temperature = program.rate_change_temperature;
    result.redraw_request = program.redraw_request;
    result.run_active = program.run_active;
    result.curve_path = program.curve_path;
    result.curve_file_name = program.curve.curve_file_name;
    result.free_unit_name = program.curve.free_unit_name;
  }

  std::string SettingsBytes() const {
    return harness::ReadBytes(std::string(variant_.settings_file_name));
  }
  // Record n of the settings file as stored.
  std::string Record(int n) const { return SettingsBytes().substr((n - 1) * 50, 50); }
  platform::Screen& screen() { return s.screen(); }

  const temperature::TemperatureVariant& variant_;
  harness::ScopedTempDir lab;
  harness::Scenario s;
  link_test::ScriptedBridge bridge;
  NullRenderer null_renderer;
  harness::SeenRenderer seen;
  std::function<void(temperature::TemperatureProgram&)> prepare;
  StageResult result;
};

}  // namespace temperature_test
