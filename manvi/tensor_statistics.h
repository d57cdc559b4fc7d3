#pragma once
// From the fitted tensor to what the report prints: volume scaling, principal values and
// directions, their errors, the tests for anisotropy, the confidence angles, then (shared with
// the spinning-specimen program) the optional demagnetisation correction and the norming.
//
// Carried in double (arvik/evaluation_numbers.h). A value whose computation would divide by zero
// or overflow is NaN and is printed as blanks; everything that does not depend on it is still
// computed.

#include "arvik/evaluation_numbers.h"
#include "lib/matrix_types.h"
#include "manvi/direction_fit.h"

namespace manvi {

// sqrt(F / 2), F the 95 % point of the F distribution with 2 and 9 degrees of freedom.
inline constexpr double CONFIDENCE_ROOT_F29 = 1.4589;

struct TensorStatistics {
  // False when the scaled tensor is not finite (an actual volume of 0): nothing below is known.
  bool decomposed = false;
  lib::DoubleComponents6 ks;         // the fitted components scaled to the nominal volume
  double s0s = arvik::NOT_COMPUTED;  // the error of one reading, scaled alike
  lib::DoubleVector3 lambda;         // principal values, descending
  lib::DoubleVector3 e;              // their standard errors
  // V, F, F12, F23 and the confidence angles E12, E23, E13 in row 1 of E (degrees, axis pairs
  // 1-2, 2-3, 3-1); the normed values follow from NormPrincipalValues.
  arvik::EvaluationResult result;
};

// nominal_volume P6, actual_volume ACT VOL.
TensorStatistics ComputeTensorStatistics(const DirectionFit& fit, float nominal_volume,
                                         float actual_volume);
// p5 = 1 switches the demagnetisation correction on. Fills the normed values of stats.result.
void NormPrincipalValues(TensorStatistics& stats, float p5);

}  // namespace manvi
