#pragma once
// The arithmetic of both programs' tensor evaluations and repeat statistics. They run in double:
// the tests for anisotropy divide small differences of the principal values by a small error,
// and a scatter can be far below the rounding of its readings' squares, which single precision
// cannot resolve. A value that cannot be computed (a division by zero, an overflow) is
// a NaN that passes through everything computed from it; values are rounded to single only where
// they are stored or printed.

#include <cmath>
#include <limits>

#include "arvik/evaluation_result.h"

namespace arvik {

inline constexpr double NOT_COMPUTED = std::numeric_limits<double>::quiet_NaN();

inline double Checked(double x) {
  return std::isfinite(x) ? x : NOT_COMPUTED;
}

inline double Quotient(double a, double b) {
  return b == 0 ? NOT_COMPUTED : Checked(a / b);
}

// x rounded to single; NO_VALUE when it is not a number or beyond the single range.
inline float Single(double x) {
  if (!(std::fabs(x) <= std::numeric_limits<float>::max())) return NO_VALUE;
  return static_cast<float>(x);
}

// 180 / pi.
inline constexpr double DEGREES_PER_RADIAN = 57.29577951308232;

}  // namespace arvik
