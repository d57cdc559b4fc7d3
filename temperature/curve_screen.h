#pragma once
// The curve screen of a run: two text rows on top, the graph below them, the key labels on
// the bottom row; and the graph routines in the program's terms (the run state, the settings,
// the fatal screen of a first reading the axis cannot scale).

#include <string_view>

namespace temperature {

class TemperatureProgram;

// Targets of platform::SwitchScreen within the curve stages.
inline constexpr int CURVE_SCREEN_ENTRY = 11;    // the curve screen built anew
inline constexpr int CURVE_FILE_NAME_STEP = 12;  // the dialog's file-name step, in text mode

// Builds the screen and its keys, then idles: the temperature in the header every second.
// Never returns; F1 before the first point builds the screen anew.
[[noreturn]] void CurveScreen(TemperatureProgram& program);

// F1 "Menu  ": the parameter menu as a key bar; before the first point the curve screen is
// built anew, during a run the interrupted pass goes on.
void OnMenuKey(TemperatureProgram& program);

// The graph routines on the program's run state. A first value the automatic axis cannot
// scale ends the program on "Missing cryostat " or "Missing furnace ".
void DrawCurveFrame(TemperatureProgram& program, float first_value, std::string_view title);
void PlotCurvePoint(TemperatureProgram& program, float value, float point_number);
// Leaves `value` at the last stored point's susceptibility and clears the redraw request.
void RedrawCurve(TemperatureProgram& program, float& value);

}  // namespace temperature
