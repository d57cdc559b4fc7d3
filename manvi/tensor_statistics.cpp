#include "manvi/tensor_statistics.h"

#include <cmath>

#include "arvik/evaluation_numbers.h"
#include "arvik/tensor_evaluation.h"
#include "lib/eigen.h"
#include "lib/matrix_ops.h"

namespace manvi {

namespace {

using arvik::Checked;
using arvik::NO_VALUE;
using arvik::NOT_COMPUTED;
using arvik::Quotient;
using arvik::Single;

// arctan(1.4589 s0 / |λi - λj|), 90 degrees for two equal values.
double ConfidenceAngle(double s0s, double li, double lj) {
  return Checked(std::atan2(CONFIDENCE_ROOT_F29 * s0s, std::fabs(li - lj)) *
                 arvik::DEGREES_PER_RADIAN);
}

void ClearResult(arvik::EvaluationResult& r) {
  for (int i = 1; i <= 3; ++i) {
    r.k(i) = r.s(i) = NO_VALUE;
    for (int j = 1; j <= 3; ++j) r.L(i, j) = r.V(i, j) = NO_VALUE;
    r.E(1, i) = r.E(2, i) = NO_VALUE;
  }
  for (int i = 1; i <= 6; ++i) r.d(i) = NO_VALUE;
  r.mean = r.norming = r.standard_error = NO_VALUE;
  r.f = r.f12 = r.f23 = NO_VALUE;
}

}  // namespace

TensorStatistics ComputeTensorStatistics(const DirectionFit& fit, float nominal_volume,
                                         float actual_volume) {
  TensorStatistics st;
  arvik::EvaluationResult& r = st.result;
  ClearResult(r);
  const double sc = Quotient(nominal_volume, actual_volume);
  bool finite = std::isfinite(sc);
  for (int i = 1; i <= 6; ++i) {
    st.ks(i) = fit.K(i) * sc;
    finite = finite && std::isfinite(st.ks(i));
  }
  for (int i = 1; i <= 3; ++i) st.lambda(i) = st.e(i) = NOT_COMPUTED;
  // The rotations would never end on a tensor that is not finite.
  if (!finite) return st;
  st.s0s = Checked(fit.s0 * sc);

  lib::DoubleMatrix3 k, l, v;
  lib::DoubleComponents6 packed = st.ks;
  lib::PackTensor(k, packed, 0);
  lib::EigenDecompose(k, l, v);
  lib::NormalizeEigenvectorSigns(v, v, -1);
  r.V = lib::Matrix3(v);
  for (int i = 1; i <= 3; ++i) st.lambda(i) = l(i, i);
  st.decomposed = true;
  // Only the second row of angles belongs to the spinning specimen.
  for (int i = 1; i <= 6; ++i) r.d(i) = Single(st.ks(i));

  const double l1 = st.lambda(1), l2 = st.lambda(2), l3 = st.lambda(3);
  const double mean0 = (l1 + l2 + l3) / 3.0;
  const double s0s = st.s0s;
  for (int i = 1; i <= 3; ++i) st.e(i) = Checked(std::sqrt(0.4) * s0s);
  // A perfect fit (s0 = 0) has no tests and no confidence angles.
  if (!(s0s > 0)) return st;
  // The sum of squares about the mean: never negative, unlike the sum of squares less
  // 3 mean^2 when the values lie close together.
  const double spread =
      (l1 - mean0) * (l1 - mean0) + (l2 - mean0) * (l2 - mean0) + (l3 - mean0) * (l3 - mean0);
  r.f = Single(Quotient(0.4 * spread, s0s * s0s));
  const double q12 = Quotient(l1 - l2, s0s);
  const double q23 = Quotient(l2 - l3, s0s);
  r.f12 = Single(0.5 * q12 * q12);
  r.f23 = Single(0.5 * q23 * q23);
  r.E(1, 1) = Single(ConfidenceAngle(s0s, l1, l2));
  r.E(1, 2) = Single(ConfidenceAngle(s0s, l2, l3));
  r.E(1, 3) = Single(ConfidenceAngle(s0s, l3, l1));
  return st;
}

void NormPrincipalValues(TensorStatistics& st, float p5) {
  if (!st.decomposed) return;
  arvik::NormPrincipalValues(st.lambda, st.e, 0.0, p5, st.s0s, st.result);
}

}  // namespace manvi
