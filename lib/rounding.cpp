/*
 * Rounds and narrows doubles without leaving the target type's range, so that extreme input gives
 * a limit and NaN gives 0.
 */
#include "lib/rounding.h"

#include <cmath>
#include <limits>

namespace lib {

double RoundHalfEven(double x) {
  if (!std::isfinite(x)) return x;
  const double lower = std::floor(x);
  const double diff = x - lower;
  if (diff < 0.5) return lower;
  if (diff > 0.5) return lower + 1;
  // For -2.5 lower is -3, which is odd, so the result is -2.
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

namespace {
template <class T>
T RoundSaturated(double x) {
  if (std::isnan(x)) return 0;
  const double r = RoundHalfEven(x);
  // Limits are applied before the cast, which is undefined outside the range: 40000 gives 32767 as
  // int16_t, and infinities become limits too.
  if (r <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (r >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(r);
}
}  // namespace

int16_t RoundToInt16(double x) {
  return RoundSaturated<int16_t>(x);
}
int32_t RoundToInt32(double x) {
  return RoundSaturated<int32_t>(x);
}

float ToSingle(double x) {
  if (std::isnan(x)) return 0;
  constexpr double MAX = std::numeric_limits<float>::max();
  if (x > MAX) return std::numeric_limits<float>::max();
  if (x < -MAX) return -std::numeric_limits<float>::max();
  return static_cast<float>(x);
}

}  // namespace lib
