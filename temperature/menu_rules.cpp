/*
 * Builds the ranges and fallbacks of the menu's numbers from the limits passed in, and tests
 * entries against them; no state is kept.
 */
#include "temperature/menu_rules.h"

#include <cmath>
#include <limits>

#include "lib/rounding.h"

namespace temperature {

bool IsLegal(const ValueRule& rule, double value) {
  if (!std::isfinite(value)) return false;
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
    return false;
  return value >= rule.low && value <= rule.high;
}

ValueRule CryostatTmaxRule() {
  return {-10, 40, 0};
}

ValueRule FurnaceTmaxRule(double ceiling) {
  return {50, ceiling, static_cast<double>(lib::RoundToInt16(ceiling))};
}

ValueRule TminRule(int16_t tmax) {
  // A tmax of 50 gives an upper bound of min(100, 49) = 49; from 101 upwards it stays at 100.
  return {40, std::fmin(100.0, tmax - 1.0), 40};
}

ValueRule RateChangeRule(int16_t tmin, int16_t tmax, int16_t computed) {
  // Empty when tmax is less than 21 above tmin: 40 and 60 give 41 to 40, while 40 and 61 leave
  // just 41.
  return {tmin + 1.0, tmax - 20.0, static_cast<double>(computed)};
}

ValueRule HeatRateRule(int top_rate) {
  return {1, static_cast<double>(top_rate), 3};
}

ValueRule LingerRule() {
  return {0, 20, 0};
}

bool IsLegalAxisPair(float y_axis_min, float y_axis_max) {
  return (y_axis_min == 0 && y_axis_max == 0) || y_axis_max > y_axis_min;
}

}  // namespace temperature
