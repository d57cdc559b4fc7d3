#pragma once
// A temperature run: one measuring pass after the other (bulk reading, temperature, heater,
// the point stored, written and plotted), and every way a run ends: the normal end, STOP, the
// run-time limit and the furnace's heating check.

namespace temperature {

class TemperatureProgram;

// One pass. The handler of F5 "START " and, while a run is active, the idle loops' step. It
// returns to its caller, or ends the run by leaving for the dialog's file-name step.
void RunMeasuringCycle(TemperatureProgram& program);

// F5 " STOP ": stops the bridge, switches the heating off, waits while the unit is too hot,
// then the curve screen (no point yet) or the file-name step. Never returns.
[[noreturn]] void StopRun(TemperatureProgram& program);

// The furnace's heating check: more than WATCHDOG_MIN_RISE above the last passed check.
bool HeatingCheckPasses(float t, float watchdog_temperature);

// "Tmax:" and "Tmin:" on row 2 of the curve screen.
void ShowRunLimits(TemperatureProgram& program);

}  // namespace temperature
