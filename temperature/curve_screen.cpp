/*
 * Builds the screen a run is watched on and idles there, reading the temperature until a key
 * handler or the resumed run takes over. BuildCurveScreen sets up graphics, the two text rows and
 * the keys; IdleCurveScreen then loops without returning. Screens change by exception: CurveScreen
 * catches a SwitchScreen aimed at itself and builds everything again, and passes on the others.
 * The functions at the end join the program's state to the graph routines and copy back the
 * results the rest of the program reads.
 */
#include "temperature/curve_screen.h"

#include <string>

#include "link/alarm.h"
#include "link/dialogs.h"
#include "platform/number_text.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "temperature/calibration.h"
#include "temperature/curve_graph.h"
#include "temperature/measuring_cycle.h"
#include "temperature/parameter_menu.h"
#include "temperature/pre_run_wait.h"
#include "temperature/program.h"
#include "temperature/run_cycle_variant.h"
#include "temperature/run_screens_variant.h"
#include "temperature/sensor.h"
#include "temperature/startup.h"

namespace temperature {
namespace {

constexpr float IDLE_READING_PERIOD_S = 1;
constexpr int MISSING_UNIT_BLANKS = 60;
// Keys of the curve screen that other stages of the run bind.
constexpr int UNOFFERED_KEYS[] = {2, 3, 4, 5, 6, 7, 8, 9};

// The bundle holds references, so what the graph routines change in the axes lasts in the program
// after this short-lived object is gone.
CurveGraph GraphOf(TemperatureProgram& program) {
  return {program.rt, program.curve.fonts, RunScreensOf(program.variant).graph, program.curve.axes};
}

// Does not return, so the callers below need no exit of their own after a failed frame and may use
// the new scale straight away.
[[noreturn]] void ShowMissingUnit(TemperatureProgram& program) {
  auto& screen = program.screen;
  screen.ClearViewport();
  screen.Locate(1, 1);
  screen.Print(std::string(GraphOf(program).variant.missing_unit_text) +
               std::string(MISSING_UNIT_BLANKS, ' '));
  bridge_link::SoundAlarm(program.rt);
  AbortProgram(program);
}

void BuildCurveScreen(TemperatureProgram& program) {
  auto& screen = program.screen;
  auto& graphics = program.rt.graphics();
  auto& events = program.rt.events();
  graphics.SetMode(platform::ScreenMode::Graphics);
  OpenGraphViewport(graphics, program.graph_fill_colour, program.graph_border_colour);
  // Text is confined to the top two rows, which keeps printing and clearing there away from the
  // graph.
  screen.SetViewport(1, 2);
  screen.Color(15, 0);
  graphics.SetColour(15);

  bridge_link::ClearSoftKeys(program.rt, bridge_link::SoftKeyClearing::HideRow);
  screen.ShowKeyLabels(true);
  screen.SetKeyLabel(1, "Menu  ");
  events.Bind(1, [&program] { OnMenuKey(program); });
  events.SetState(1, platform::KeyState::Enabled);
  screen.SetKeyLabel(10, " EXIT ");
  events.Bind(10, [&program] { ExitProgram(program); });
  events.SetState(10, platform::KeyState::Enabled);
  // Not offered here: a press does nothing.
  for (int key : UNOFFERED_KEYS) events.Bind(key, nullptr);

  const auto& cycle = RunCycleOf(program.variant);
  // Some variants offer calibration only above zero: at -20 degrees they show neither key, at 20
  // both. The temperature is looked at when the screen is built, so the offer does not change
  // until it is built again. These bindings must follow the loop above, which unbinds keys 2, 3
  // and 5 too.
  if (cycle.calibration &&
      (!cycle.calibration_above_zero_only || program.current_temperature > 0)) {
    screen.SetKeyLabel(2, " ETAL ");
    events.Bind(2, [&program] { EditCalibrationStandard(program); });
    screen.SetKeyLabel(3, "CALIB");
    events.Bind(3, [&program] { RunCalibration(program); });
    for (int key : {2, 3}) events.SetState(key, platform::KeyState::Enabled);
  }
  // Variants with a pre-run wait get no START key; IdleCurveScreen calls WaitForStartTemperature
  // for them instead.
  if (!cycle.pre_run_wait) {
    screen.SetKeyLabel(5, "START ");
    events.Bind(5, [&program] { RunMeasuringCycle(program); });
    events.SetState(5, platform::KeyState::Enabled);
  }

  if (RunScreensOf(program.variant).dialog.limits_on_curve_screen) ShowRunLimits(program);
  screen.Color(7, 0);
  graphics.SetColour(7);
  // An optional hook, called once the screen is complete.
  if (program.curve_screen_built) program.curve_screen_built();
}

[[noreturn]] void IdleCurveScreen(TemperatureProgram& program) {
  auto& events = program.rt.events();
  if (RunCycleOf(program.variant).pre_run_wait) WaitForStartTemperature(program);
  for (;;) {
    // Points on the curve with run_active at 1 mean a run was interrupted, so measuring goes on
    // without START. With no points yet, the loop only shows the temperature.
    if (program.point_count > 0 && program.run_active == 1) {
      RunMeasuringCycle(program);
      continue;
    }
    ReadTemperature(program);
    // After F1 the reading re-arms only the run's keys; F10 stays offered on this screen.
    events.SetState(10, platform::KeyState::Enabled);
    program.link.WaitSeconds(IDLE_READING_PERIOD_S);
    // Key presses left over from the wait are dropped so that they do not pile up for a later
    // prompt.
    events.FlushKeys();
  }
}

}  // namespace

void CurveScreen(TemperatureProgram& program) {
  for (;;) {
    try {
      BuildCurveScreen(program);
      IdleCurveScreen(program);
    } catch (const platform::SwitchScreen& target) {
      // Other targets, such as the file-name step after a run, belong to SetUpCurveFile further up
      // the call chain.
      if (target.target != CURVE_SCREEN_ENTRY) throw;
    }
  }
}

void OnMenuKey(TemperatureProgram& program) {
  program.run_active = 1;
  // Keys typed on the curve screen did nothing there and are not menu choices.
  program.rt.events().FlushKeys();
  ParameterMenu(program);
  // The menu may have used other rows, so the two-row text area is set again before it is cleared;
  // clearing first could wipe the graph.
  program.screen.SetViewport(1, 2);
  program.screen.ClearViewport();
  // Without points there is no curve to preserve, and the screen is built anew with the changed
  // settings. With points, control returns to where the key was handled.
  if (program.point_count == 0) throw platform::SwitchScreen{CURVE_SCREEN_ENTRY};
}

void DrawCurveFrame(TemperatureProgram& program, float first_value, std::string_view title) {
  CurveGraph graph = GraphOf(program);
  // The CurveGraph argument selects the drawing overload from curve_graph.h, not this function
  // again.
  if (!DrawCurveFrame(graph, first_value, title, program.y_axis_min, program.y_axis_max))
    ShowMissingUnit(program);
  program.axis_top_si = program.curve.axes.axis_top_si;
}

void PlotCurvePoint(TemperatureProgram& program, float value, float point_number) {
  CurveGraph graph = GraphOf(program);
  PlotCurvePoint(graph, value, point_number, program.current_temperature,
                 program.settings.colour_flag);
  // The graph keeps its own record of the last point; the program's copy is brought level after
  // each plot.
  program.last_plotted_temperature = program.curve.axes.last_plotted_temperature;
}

void RedrawCurve(TemperatureProgram& program, float& value) {
  CurveGraph graph = GraphOf(program);
  auto& curve = program.curve;
  // The count and the current temperature are passed by reference: afterwards the count is one
  // lower and, if points were replayed, the temperature is that of the last one.
  if (!RedrawCurve(graph, value, program.point_count, program.current_temperature,
                   curve.point_temperatures, curve.point_susceptibilities, curve.curve_file_name,
                   program.y_axis_min, program.y_axis_max, program.settings.colour_flag))
    ShowMissingUnit(program);
  program.axis_top_si = curve.axes.axis_top_si;
  program.last_plotted_temperature = curve.axes.last_plotted_temperature;
  // Reached only after a successful redraw, since ShowMissingUnit does not return.
  program.redraw_request = 0;
}

}  // namespace temperature
