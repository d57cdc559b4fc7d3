#pragma once
// The parameter menu of the temperature programs: the limits of the run, the graph's
// susceptibility axis, the heating rate and the minutes at the maximum. A full page at
// start-up (left with F5), a key bar and a one-line editor above the graph from the curve
// screen (one edit, then back). ";" to "?" act as F1 to F5.

namespace temperature {

class TemperatureProgram;

// The form follows run_active: 0 the full page, 1 the key bar.
void ParameterMenu(TemperatureProgram& program);

}  // namespace temperature
