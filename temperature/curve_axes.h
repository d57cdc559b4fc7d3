#pragma once
// The scale of the live graph as arithmetic: the susceptibility axis from the first reading or
// the operator's fixed limits, its tick step, and where a reading lands on it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace temperature {

// A value in engineering notation with 4 significant digits, taken apart: the mantissa, the
// power of ten (a multiple of 3) and the four characters "E-06" of the unit label. Not finite
// values have no parts.
struct EngineeringParts {
  float mantissa = 0;
  int exponent = 0;
  std::string exponent_text;
};
std::optional<EngineeringParts> SplitEngineering(float value);

// The susceptibility axis in axis units (SI times 10 to the minus `exponent`).
struct AxisScale {
  float bottom = 0;
  float top = 0;
  int exponent = 0;
  std::string unit_exponent;  // "E-06"
};

// Fixed limits when y_max^2 + y_min^2 is not 0, else automatic scaling from the first value.
// nullopt when the automatic axis has no scale for the value (below 1E-06 SI in magnitude, or
// of 1000 SI or more): the run cannot be drawn.
std::optional<AxisScale> ScaleSusceptibilityAxis(float first_value, float y_axis_min,
                                                 float y_axis_max);

// The tick step: a tenth of the axis (at least 1) rounded to the nearest of 1, 2, 5 times a
// power of ten, the first of them in that order for which the tenth divided by it rounds to 1.
float TickStep(float bottom, float top);

// Axis values of the susceptibility ticks: bottom + k step for k = 1, 2, ...; tick 1 always,
// tick k + 1 while (k + 1) step < 0.97 (top - bottom).
std::vector<float> SusceptibilityTicks(float bottom, float top, float step);

// Where a reading lands on an axis of the given exponent, placed with four significant digits;
// nullopt for a value that is not finite.
std::optional<float> AxisValue(float value_si, int axis_exponent);

// The top of the axis in SI.
float AxisTopSI(const AxisScale& scale);

// A number as the console's number text without the trailing blank (" 50", "-200").
std::string AxisNumberText(float value);

}  // namespace temperature
