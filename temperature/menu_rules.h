#pragma once
// What the parameter menu accepts for each value, and what it falls back to, as pure rules.

#include <cstdint>

namespace temperature {

// Legal values low..high (both included) of a value the menu edits; `fallback` replaces an
// illegal entry. A rule whose range is empty has no legal value at all.
struct ValueRule {
  double low = 0;
  double high = 0;
  double fallback = 0;
  bool Empty() const { return low > high; }
};

// A typed value is legal when it is a number inside the rule and, for the 16-bit values, one
// that a 16-bit integer holds (a larger entry is refused, never wrapped).
bool IsLegal(const ValueRule& rule, double value);

// Tmax of the cryostat programs: -10 to 40, else 0.
ValueRule CryostatTmaxRule();
// Tmax of the furnace programs: 50 to `ceiling`, else `ceiling` rounded (TEVIK: item 15 x 100;
// the older furnace programs: 700).
ValueRule FurnaceTmaxRule(double ceiling);
// Tmin: 40 to 100 and below Tmax, else 40.
ValueRule TminRule(int16_t tmax);
// The temperature where the extra heating rate changes its slope: above Tmin and at most
// Tmax - 20, else `computed` (the value derived from Tmax and Tmin).
ValueRule RateChangeRule(int16_t tmin, int16_t tmax, int16_t computed);
// Heating rate 1 to `top_rate` (3, or 4 where the extra rate exists), else 3.
ValueRule HeatRateRule(int top_rate);
// Minutes at Tmax: 0 to 20, else 0.
ValueRule LingerRule();

// The axis pair: both 0 (automatic scaling) or max above min.
bool IsLegalAxisPair(float y_axis_min, float y_axis_max);

}  // namespace temperature
