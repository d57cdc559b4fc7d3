/*
 * Turns readings and axis limits into plain numbers for the graph without drawing anything.
 * ScaleSusceptibilityAxis picks bottom, top and a shared power of ten, TickStep and
 * SusceptibilityTicks divide that range, and AxisValue brings later readings to the same power.
 * Values are split through their four-digit engineering text, so the scale and the plotted points
 * are rounded alike.
 */
#include "temperature/curve_axes.h"

#include <cmath>
#include <limits>

#include "lib/number_format.h"
#include "lib/rounding.h"
#include "platform/number_text.h"

namespace temperature {
namespace {

constexpr float TICK_FILL_FRACTION = 0.97f;

float PowerOfTen(int exponent) {
  return static_cast<float>(std::pow(10.0, exponent));
}

}  // namespace

std::optional<EngineeringParts> SplitEngineering(float value) {
  if (!std::isfinite(value)) return std::nullopt;
  std::string text = lib::FormatEngineering(value, 4);
  std::size_t e = text.find('E');
  // Exactly four characters from the "E" on are accepted, so that stoi reads the sign and two
  // digits and the unit label keeps its width.
  if (e == std::string::npos || e + 4 != text.size()) return std::nullopt;
  EngineeringParts parts;
  parts.mantissa = static_cast<float>(platform::ParseNumber(text.substr(0, e)));
  parts.exponent = std::stoi(text.substr(e + 1));
  parts.exponent_text = text.substr(e);
  return parts;
}

std::optional<AxisScale> ScaleSusceptibilityAxis(float first_value, float y_axis_min,
                                                 float y_axis_max) {
  auto first = SplitEngineering(first_value);
  AxisScale scale;
  if (y_axis_max * y_axis_max + y_axis_min * y_axis_min != 0) {
    auto top = SplitEngineering(y_axis_max);
    auto bottom = SplitEngineering(y_axis_min);
    if (!top || !bottom) return std::nullopt;
    scale.exponent = top->exponent;
    scale.top = top->mantissa;
    scale.unit_exponent = top->exponent_text;
    // The bottom takes over the top's power of ten: limits of -200E-06 and 1.5E-03 give top 1.5
    // and bottom -200 * 10^-3 = -0.2.
    scale.bottom = bottom->mantissa * PowerOfTen(bottom->exponent - scale.exponent);
    return scale;
  }
  if (!first) return std::nullopt;
  float m = first->mantissa;
  switch (first->exponent) {
    case -6:
      scale.bottom = -200;
      // A first value of 250E-06 gives an axis from -200 to 1.5 * 250 + 150 = 525.
      scale.top = 1.5f * m + 150;
      break;
    case -3:
      scale.bottom = -1;
      scale.top = 1.5f * m;
      break;
    case 0:
      scale.bottom = -0.01f;
      scale.top = 1.5f * m;
      break;
    default:
      return std::nullopt;
  }
  scale.exponent = first->exponent;
  scale.unit_exponent = first->exponent_text;
  return scale;
}

float TickStep(float bottom, float top) {
  float s = (top - bottom) / 10;
  // An axis beyond the single range gets one tick.
  if (!std::isfinite(s)) return std::numeric_limits<float>::max();
  if (s < 1) s = 1;
  static constexpr float FACTORS[] = {1, 2, 5};
  for (float power = 1; std::isfinite(power); power *= 10) {
    for (float factor : FACTORS) {
      float d = factor * power;
      // For an axis from -200 to 525, s is 72.5: 72.5 / 20 rounds to 4, 72.5 / 50 to 1, so the
      // step is 50.
      if (lib::RoundHalfEven(s / d) == 1) return d;
    }
  }
  return s;
}

std::vector<float> SusceptibilityTicks(float bottom, float top, float step) {
  std::vector<float> ticks;
  float span = TICK_FILL_FRACTION * (top - bottom);
  for (int k = 1;; ++k) {
    ticks.push_back(bottom + k * step);
    // With step 50 on -200 to 525 the span is 703.25, so tick 14 at 500 is the last. The negated
    // test also stops on a NaN, and k ends the list at 1000 ticks.
    if (!((k + 1) * step < span) || k >= 1000) break;
  }
  return ticks;
}

std::optional<float> AxisValue(float value_si, int axis_exponent) {
  auto parts = SplitEngineering(value_si);
  if (!parts) return std::nullopt;
  // A reading of 0.0012 SI on an axis of exponent -6 lands at 1.2 * 10^3 = 1200.
  return parts->mantissa * PowerOfTen(parts->exponent - axis_exponent);
}

float AxisTopSI(const AxisScale& scale) {
  return PowerOfTen(scale.exponent) * scale.top;
}

std::string AxisNumberText(float value) {
  std::string text = platform::StandardNumberText(value);
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace temperature
