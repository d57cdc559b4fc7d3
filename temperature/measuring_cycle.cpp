/*
 * Runs a measurement one pass at a time. A normal pass takes susceptibility and temperature, steps
 * the heater and run clock, then shows, stores, writes and plots the point; a pass with a redraw
 * request rebuilds the graph instead and writes the line held back for it. The program object
 * carries the point count, phases and held line between passes. STOP, a failed write and the
 * natural end all leave by throwing a screen switch, so code after them in a pass does not run.
 */
#include "temperature/measuring_cycle.h"

#include <cstdio>
#include <string>

#include "lib/number_format.h"
#include "lib/rounding.h"
#include "link/dialogs.h"
#include "link/temperature_reply.h"
#include "platform/clock.h"
#include "platform/number_text.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "temperature/calibration.h"
#include "temperature/cool_down.h"
#include "temperature/curve_file.h"
#include "temperature/curve_graph.h"
#include "temperature/curve_screen.h"
#include "temperature/heater.h"
#include "temperature/program.h"
#include "temperature/run_cycle_variant.h"
#include "temperature/sensor.h"

namespace temperature {
namespace {

constexpr int RUN_KEYS[] = {1, 5};
constexpr float WRITE_FAILURE_PAUSE_S = 3;

bool Cryostat(const TemperatureProgram& program) {
  return program.variant.unit == UnitKind::Cryostat;
}

void BlankRow(TemperatureProgram& program, int row, int width) {
  program.screen.Locate(row, 1);
  program.screen.Print(std::string(width, ' '));
}

// The text rows above the graph (or the top of the text screen during a calibration).
void ClearTextRows(TemperatureProgram& program) {
  BlankRow(program, 1, platform::SCREEN_COLS);
  BlankRow(program, 2, platform::SCREEN_COLS);
}

// Only F1 and F5 belong to a run; every other key does nothing, whatever it was bound to.
void ArmRunKeys(TemperatureProgram& program) {
  auto& screen = program.screen;
  auto& events = program.rt.events();
  bridge_link::ClearSoftKeys(program.rt, bridge_link::SoftKeyClearing::HideRow);
  screen.ShowKeyLabels(true);
  // Old handlers are removed first and the two run keys enabled last, so no key can act with a
  // handler from another screen.
  for (int k = 1; k <= platform::KEY_COUNT; ++k) events.Bind(k, nullptr);
  screen.SetKeyLabel(1, "Menu  ");
  events.Bind(1, [&program] { OnMenuKey(program); });
  screen.SetKeyLabel(5, " STOP ");
  events.Bind(5, [&program] { StopRun(program); });
  for (int k : RUN_KEYS) events.SetState(k, platform::KeyState::Enabled);
}

void DisarmRunKeys(TemperatureProgram& program) {
  for (int k : RUN_KEYS) {
    program.screen.SetKeyLabel(k, "");
    program.rt.events().SetState(k, platform::KeyState::Disabled);
    program.rt.events().Bind(k, nullptr);
  }
}

void SuspendRunKeys(TemperatureProgram& program) {
  for (int k : RUN_KEYS) program.rt.events().SetState(k, platform::KeyState::Suspended);
}

// "B" until a reading with a range arrives; between two exchanges STOP is served.
float ReadRunBulk(TemperatureProgram& program) {
  auto& events = program.rt.events();
  for (;;) {
    program.screen.Locate(1, 1);
    program.screen.Print("Zeroing in progress ...");
    // Keys are held during the exchange because StopRun may send commands of its own, which must
    // not fall between "B" and its reply.
    SuspendRunKeys(program);
    if (TakeBulkReading(program)) return program.bulk.value;
    // Only STOP comes back here; F1 stays suspended until the end of the pass. StopRun throws, and
    // that is how the operator leaves this loop when no range ever arrives.
    events.SetState(5, platform::KeyState::Enabled);
    while (events.PollEvents()) {
    }
  }
}

// The run-time step: RunSeconds from the first point, or the fatal end past the limit.
void StepRunTime(TemperatureProgram& program) {
  auto& run = program.run;
  const float now = program.rt.clock().Timer();
  // A clock behind the start counts as a pass of midnight. With a start of 100.6 rounded to 101
  // and a clock at 100.8, this would give almost a whole day, hence the correction before the
  // limit is tested.
  float elapsed = platform::ElapsedSeconds(run.run_start_time, now);
  // A start rounded up to its whole second lies up to half a second ahead of the clock: that
  // is no pass of midnight.
  if (now < run.run_start_time && run.run_start_time - now <= 0.5f) elapsed = 0;
  if (RunCycleOf(program.variant).run_time_limit && elapsed > RUN_TIME_LIMIT) {
    program.link.WriteLogLine(" Too long execution");
    program.link.ShowFatalError();
  }
  // Halves go to the even second: 12.5 s is stored as 12.
  run.run_seconds = static_cast<int32_t>(lib::RoundHalfEven(elapsed));
}

void StartRunClock(TemperatureProgram& program) {
  const float now = program.rt.clock().Timer();
  program.run.run_start_time =
      RunCycleOf(program.variant).whole_second_start ? lib::RoundHalfEven(now) : now;
}

// Point 7 reads "007"; from 1000 on the text grows to four digits. The buffer holds any int.
std::string PointNumberText(float point_count) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", static_cast<int>(point_count));
  return text;
}

void ShowPointLine(TemperatureProgram& program, float susceptibility) {
  program.screen.Locate(2, 1);
  program.screen.Print(PointNumberText(program.point_count) +
                       ": susc: " + lib::FormatEngineering(susceptibility, 4));
  // Printed after the point's text because both share row 2, so the limits end up on top.
  ShowRunLimits(program);
}

void CheckHeating(TemperatureProgram& program) {
  auto& run = program.run;
  const float t = program.current_temperature;
  // Measured from the last check, not the last pass, so the temperature has a whole period to
  // rise.
  if (!(static_cast<float>(run.run_seconds) - run.watchdog_time > WATCHDOG_PERIOD)) return;
  run.watchdog_time = run.run_seconds;
  if (HeatingCheckPasses(t, run.watchdog_temperature)) {
    // The reference moves only at a passed check, so the next period must bring its own rise.
    run.watchdog_temperature = t;
    return;
  }
  program.link.last_reply = "Wrong heating or temperature sensor";
  program.link.ShowFatalError();
}

void StorePoint(TemperatureProgram& program, float susceptibility) {
  auto& run = program.run;
  // Filled even when the arrays are full, because the file line is written from here and not from
  // the arrays.
  run.held = {program.current_temperature, susceptibility, static_cast<float>(run.run_seconds)};
  // Beyond the arrays the run goes on in the file and the header; a redraw shows the stored
  // points.
  const auto i = static_cast<std::size_t>(lib::RoundHalfEven(program.point_count));
  // Index 0 stays unused, so with a capacity of 1000 points 1 to 999 are stored; point 1000 goes
  // only to the file and the screen.
  if (i < static_cast<std::size_t>(POINT_CAPACITY)) {
    program.curve.point_temperatures[i] = program.current_temperature;
    program.curve.point_susceptibilities[i] = susceptibility;
  }
  const bool automatic =
      program.y_axis_min * program.y_axis_min + program.y_axis_max * program.y_axis_max == 0;
  // Only asks for the redraw: this pass still plots the point on the old scale, and the next pass
  // rebuilds the graph. The sum of squares above is 0 just when both axis limits are 0, which
  // selects automatic scaling.
  if (automatic && susceptibility > AUTOSCALE_FRACTION * program.axis_top_si)
    program.redraw_request = 1;
}

// Appends the held point's line; a line that cannot be written stops the run as STOP does,
// after a message naming the file.
void WriteHeldLine(TemperatureProgram& program) {
  auto& run = program.run;
  // Cleared before the write: on failure StopRun calls WriteHeldLineIfHeld, which would otherwise
  // try the same line again and recurse without end.
  run.line_held = false;
  // Joined without a separator, so curve_path must already end in one.
  const std::string path = program.curve_path + program.curve.curve_file_name;
  std::string error;
  if (AppendCurveLine(path, run.held.temperature, run.held.susceptibility,
                      static_cast<int>(run.held.run_seconds), &error))
    return;
  auto& screen = program.screen;
  ClearTextRows(program);
  screen.Locate(1, 1);
  screen.Color(program.FailureColour(), 0);
  // Cut one column short of the row so that a long path cannot run on into row 2.
  screen.Print(("Cannot write " + path).substr(0, platform::SCREEN_COLS - 1));
  screen.Color(7, 0);
  program.rt.Beep();
  // StopRun clears these rows at once, so the message needs its own time on the screen.
  program.link.WaitSeconds(WRITE_FAILURE_PAUSE_S);
  StopRun(program);
}

void WriteHeldLineIfHeld(TemperatureProgram& program) {
  if (program.run.line_held) WriteHeldLine(program);
}

bool RunHasEnded(const TemperatureProgram& program) {
  const float t = program.current_temperature;
  // A cryostat warms up, so its run ends above tmax. A furnace starts cold, often below tmin
  // already, so falling below tmin counts only in the cooling phase: at 20 degrees with tmin 50 a
  // heating furnace goes on.
  if (Cryostat(program)) return program.wait_state == STATE_MEASURING && t > program.settings.tmax;
  return program.heat_phase == PHASE_COOLING && t < program.settings.tmin;
}

[[noreturn]] void EndRun(TemperatureProgram& program) {
  // Keys go first so that STOP cannot start a second ending. The held line is written next, before
  // the heater exchange, whose failure would be fatal and lose the point.
  DisarmRunKeys(program);
  WriteHeldLineIfHeld(program);
  SwitchHeatingOff(program);
  ClearTextRows(program);
  program.screen.Locate(1, 1);
  program.screen.Print(" Press any key to continue ");
  // Keys pressed during the run are dropped, or one of them would answer the prompt unseen.
  program.rt.events().FlushKeys();
  platform::WaitKey(program.rt);
  throw platform::SwitchScreen{CURVE_FILE_NAME_STEP};
}

void RedrawPass(TemperatureProgram& program, float& susceptibility) {
  auto& graphics = program.rt.graphics();
  graphics.ClearViewport();
  OpenGraphViewport(graphics, program.graph_fill_colour, program.graph_border_colour);
  susceptibility = program.run.held.susceptibility;
  // Also clears the redraw request; otherwise each following pass would redraw and measure
  // nothing.
  RedrawCurve(program, susceptibility);
}

}  // namespace

bool TakeBulkReading(TemperatureProgram& program) {
  // The old result is wiped first, since a range left from the last reading would make a failed
  // exchange look like a new value.
  program.bulk = BulkResult{};
  program.link.SendCommand("B");
  return program.bulk.range != 0;
}

bool HeatingCheckPasses(float t, float watchdog_temperature) {
  // The rise must be greater than the minimum; a rise of exactly WATCHDOG_MIN_RISE fails.
  return t - WATCHDOG_MIN_RISE > watchdog_temperature;
}

void ShowRunLimits(TemperatureProgram& program) {
  auto& screen = program.screen;
  const bool colour = program.settings.colour_flag != 0;
  const auto& v = RunCycleOf(program.variant);
  const float tmax = program.settings.tmax, tmin = program.settings.tmin;
  screen.Locate(2, v.limits_column);
  screen.Color(colour ? 12 : 7, 0);
  screen.Print(v.limits_as_printed ? "Tmax:" + platform::StandardNumberText(tmax) + "  "
                                   : platform::FormatUsing("Tmax:####  ", tmax));
  // "Tmax:####  " is 5 + 4 + 2 = 11 characters wide, so Tmin starts right behind it.
  screen.Locate(2, v.limits_column + 11);
  screen.Color(colour ? 11 : 7, 0);
  screen.Print(v.limits_as_printed ? "Tmin:" + platform::StandardNumberText(tmin) + " "
                                   : platform::FormatUsing("Tmin:####", tmin));
  screen.Color(7, 0);
}

void RunMeasuringCycle(TemperatureProgram& program) {
  const auto& v = RunCycleOf(program.variant);
  auto& run = program.run;
  program.run_active = 1;
  // Ends the cooling state, so SendHeaterPower stops using the cooling bases and RunHasEnded
  // begins to watch tmax.
  if (Cryostat(program)) program.wait_state = STATE_MEASURING;
  if (v.blank_row_1_each_pass) BlankRow(program, 1, platform::SCREEN_COLS);
  ArmRunKeys(program);
  program.point_count += 1;
  if (program.point_count == 1) {
    // Nothing of an earlier run is carried into this one.
    program.redraw_request = 0;
    run.line_held = false;
  }
  ShowRunLimits(program);

  float susceptibility = 0;
  RunReading reading;
  // Kept as it was at the start of the pass: RedrawCurve clears the request and StorePoint may set
  // it, yet the writing step below must know which kind of pass this is.
  const bool redraw = program.redraw_request != 0;
  if (redraw) {
    RedrawPass(program, susceptibility);
  } else {
    // A variant's own reading decides itself whether the point is stored and written; the plain
    // bulk reading always does both.
    reading = program.read_run_reading ? program.read_run_reading()
                                       : RunReading{ReadRunBulk(program), true, true};
    susceptibility = reading.susceptibility;
    ReadTemperature(program);
    const bool first = program.point_count == 1;
    // The cryostat's power depends on temperature alone, so it is sent before the clock starts.
    // The furnace's power depends on the run's seconds, so there the clock is started and stepped
    // first.
    if (v.heater == HeaterForm::CryostatEveryPass) {
      SendHeaterPower(program);
      if (first) {
        StartRunClock(program);
        DrawCurveFrame(program, susceptibility, program.curve.curve_file_name);
      }
      StepRunTime(program);
    } else {
      if (first) {
        StartRunClock(program);
        run.watchdog_time = 0;
        // The first heating check compares with the temperature before any power was sent in this
        // run.
        run.watchdog_temperature = program.current_temperature;
      }
      StepRunTime(program);
      SendFurnacePower(program);
      if (first) DrawCurveFrame(program, susceptibility, program.curve.curve_file_name);
    }
    ShowPointLine(program, susceptibility);
    // Follows the heater step, which may just have left the heating phase; a furnace told to
    // linger or cool is no longer expected to rise.
    if (v.heating_check && program.heat_phase == PHASE_HEATING) CheckHeating(program);
    // Must come before the writing step: it fills the held point that is written and may raise the
    // request that delays the writing.
    if (reading.store) StorePoint(program, susceptibility);
  }

  // A line held back by a redraw is written by the redraw pass, and only then.
  if (redraw) {
    WriteHeldLineIfHeld(program);
  } else if (!reading.write) {
    // A rejected reading: the next pass measures this point again.
  } else if (program.redraw_request == 0) {
    WriteHeldLine(program);
  } else {
    // If point 7 outgrows the axis, its line waits here, and the next pass redraws the graph and
    // then writes it. EndRun and StopRun write it too, so an ending in between does not lose it.
    run.line_held = true;
  }
  if (reading.store) PlotCurvePoint(program, susceptibility, program.point_count);

  // Tested while the keys are still suspended and after the point is saved, so the last point is
  // always handled before the ending.
  if (RunHasEnded(program)) EndRun(program);
  for (int k : RUN_KEYS) program.rt.events().SetState(k, platform::KeyState::Enabled);
  ServePendingKeys(program);
}

// Ends the run from the STOP key or a failed write. It does not return: after the heater is off
// and the wait for cooling is over, it throws to the next screen.
void StopRun(TemperatureProgram& program) {
  const auto& v = RunCycleOf(program.variant);
  auto& link = program.link;
  program.run_active = 0;
  ClearTextRows(program);
  DisarmRunKeys(program);

  if (v.stop_command) {
    // The reply to "S" comes quickly: the input is emptied before the write, not after it.
    link.DrainInput();
    link.current_command = "S";
    link.Write("S");
    link.reply_timeout = program.variant.stop_timeout_s;
    link.ReadReplyLine();
    if (bridge_link::ReplyStartsWith(link.last_reply, "E")) link.ShowFatalError();
  }
  // Saved before the heater exchange, which may end the program.
  WriteHeldLineIfHeld(program);
  SwitchHeatingOff(program);
  // A request left over from this run would make a later pass redraw instead of measure.
  program.redraw_request = 0;

  WaitWhileTooHot(program, v.stop_blank_width);
  // Without a point the curve screen is built anew, after closing a calibration series if one was
  // running; with points the dialog asks for the next file name.
  if (program.point_count == 0) {
    if (program.run.calibrating) EndCalibrationSeries(program);
    throw platform::SwitchScreen{CURVE_SCREEN_ENTRY};
  }
  throw platform::SwitchScreen{CURVE_FILE_NAME_STEP};
}

}  // namespace temperature
