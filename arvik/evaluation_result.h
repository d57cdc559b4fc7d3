#pragma once
// What the specimen report prints from a tensor evaluation. Both programs fill it with their own
// statistics (the spinning specimen's evaluation, the static program's least-squares fit).
//
// A number that could not be computed (a division by zero, an overflow) is NaN; the report
// prints such a number as blanks in its field and everything else as usual.

#include <cmath>
#include <limits>

#include "lib/matrix_types.h"

namespace arvik {

inline constexpr float NO_VALUE = std::numeric_limits<float>::quiet_NaN();

inline bool HasValue(float x) {
  return std::isfinite(x);
}

struct EvaluationResult {
  lib::TensorComponents6 d;  // deviatoric tensor, specimen frame
  lib::Matrix3 V;            // principal directions, unit columns pointing down, column i to ki
  lib::Vector3 k;            // normed principal susceptibilities, k1 >= k2 >= k3
  lib::Vector3 s;            // their normed standard errors
  float mean = NO_VALUE;     // mean susceptibility before norming (SI)
  float norming = NO_VALUE;  // norming factor (SI)
  float standard_error = NO_VALUE;  // of one reading, normed
  float f = NO_VALUE;
  float f12 = NO_VALUE;
  float f23 = NO_VALUE;
  // Confidence angles in degrees: E(u, p). The spinning specimen gives two per principal axis
  // (rows 1 and 2); the static program gives E12, E23, E13 in row 1 only.
  lib::FixedMatrix<2, 3> E;
  lib::Matrix3 L;  // diag(k1, k2, k3)
};

}  // namespace arvik
