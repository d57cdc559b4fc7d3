#pragma once
// One stage of a temperature program run on its own, headless on the virtual clock: the
// example settings loaded, the line to the scripted instruments ("T" answered with 20
// degrees), the fonts of the example laboratory, Ctrl+Q armed. After the run the program's
// state is kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/outcomes.h"
#include "temperature/curve_dialog.h"
#include "temperature/curve_fonts.h"
#include "temperature/curve_screen.h"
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

class StageTest : public TemperatureTest {
 protected:
  explicit StageTest(const temperature::TemperatureVariant& variant)
      : TemperatureTest(variant), seen(null_renderer) {}

  void SetUp() override {
    TemperatureTest::SetUp();
    std::filesystem::copy_file(EXAMPLES / "tmsre.fon", "tmsre.fon");
    s.runtime().SetRenderer(&seen);
  }

  // Runs `stage` on a program set up as after its cooling test; returns the exit code.
  int RunStage(const std::function<void(temperature::TemperatureProgram&)>& stage) {
    return RunLayer([&](temperature::TemperatureProgram& program) {
      if (variant_.has_rate_change) {
        program.rate_change_temperature =
            temperature::ComputeRateChangeTemperature(program.settings.tmax, program.settings.tmin);
      }
      auto& events = program.rt.events();
      events.BindCtrlQ([&program] { temperature::ExitProgram(program); });
      events.SetCtrlQState(platform::KeyState::Enabled);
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

  // The fonts, then the curve-file dialog from its path step.
  int RunDialog() {
    return RunStage([](auto& p) {
      temperature::LoadCurveFonts(p);
      temperature::SetUpCurveFile(p);
    });
  }
  // The fonts, then the curve screen.
  int RunCurveScreen() {
    return RunStage([](auto& p) {
      temperature::LoadCurveFonts(p);
      temperature::CurveScreen(p);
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

  NullRenderer null_renderer;
  harness::SeenRenderer seen;
  std::function<void(temperature::TemperatureProgram&)> prepare;
  StageResult result;
};

}  // namespace temperature_test
