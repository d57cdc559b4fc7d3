#include "manvi/tensor_statistics.h"

#include <cmath>

#include "arvik/tensor_evaluation.h"
#include "lib/eigen.h"
#include "lib/geometry.h"
#include "lib/matrix_ops.h"

namespace manvi {

namespace {

using arvik::HasValue;
using arvik::NO_VALUE;

float Checked(float x) {
  return std::isfinite(x) ? x : NO_VALUE;
}
float Quotient(float a, float b) {
  return b == 0.0f ? NO_VALUE : Checked(a / b);
}

// The program's pi: 4 atan(1) in double, kept as a single.
const float PI = static_cast<float>(4.0 * std::atan(1.0));
const float DEGREES_PER_RADIAN = 180.0f / PI;

float ConfidenceAngle(float s0s, float li, float lj) {
  return Checked(lib::ComputeAtan2(CONFIDENCE_ROOT_F29 * s0s, std::fabs(li - lj)) *
                 DEGREES_PER_RADIAN);
}

void ClearResult(arvik::EvaluationResult& r) {
  for (int i = 1; i <= 3; ++i) {
    r.k(i) = r.s(i) = NO_VALUE;
    for (int j = 1; j <= 3; ++j) r.L(i, j) = r.V(i, j) = NO_VALUE;
    r.E(1, i) = r.E(2, i) = NO_VALUE;
  }
  r.mean = r.norming = r.standard_error = NO_VALUE;
  r.f = r.f12 = r.f23 = NO_VALUE;
}

}  // namespace

TensorStatistics ComputeTensorStatistics(const DirectionFit& fit, float nominal_volume,
                                         float actual_volume) {
  TensorStatistics st;
  arvik::EvaluationResult& r = st.result;
  ClearResult(r);
  const float sc = Quotient(nominal_volume, actual_volume);
  bool finite = HasValue(sc);
  for (int i = 1; i <= 6; ++i) {
    st.ks(i) = fit.K(i) * sc;
    finite = finite && HasValue(st.ks(i));
  }
  for (int i = 1; i <= 3; ++i) st.lambda(i) = st.e(i) = NO_VALUE;
  // The rotations would never end on a tensor that is not finite.
  if (!finite) return st;
  st.s0s = Checked(fit.s0 * sc);

  lib::Matrix3 k;
  lib::TensorComponents6 packed = st.ks;
  lib::PackTensor(k, packed, 0);
  lib::Matrix3 l;
  lib::EigenDecompose(k, l, r.V);
  lib::NormalizeEigenvectorSigns(r.V, r.V, -1);
  for (int i = 1; i <= 3; ++i) st.lambda(i) = l(i, i);
  st.decomposed = true;
  // Only the second row of angles belongs to the spinning specimen.
  r.d = st.ks;

  const float l1 = st.lambda(1), l2 = st.lambda(2), l3 = st.lambda(3);
  const float mean0 = (l1 + l2 + l3) / 3.0f;
  const float s0s = st.s0s;
  for (int i = 1; i <= 3; ++i) st.e(i) = Checked(std::sqrt(0.4f) * s0s);
  r.f = Quotient(0.4f * (l1 * l1 + l2 * l2 + l3 * l3 - 3.0f * mean0 * mean0), s0s * s0s);
  const float q12 = Quotient(l1 - l2, s0s);
  const float q23 = Quotient(l2 - l3, s0s);
  r.f12 = Checked(0.5f * q12 * q12);
  r.f23 = Checked(0.5f * q23 * q23);
  if (HasValue(s0s)) {
    r.E(1, 1) = ConfidenceAngle(s0s, l1, l2);
    r.E(1, 2) = ConfidenceAngle(s0s, l2, l3);
    r.E(1, 3) = ConfidenceAngle(s0s, l3, l1);
  }
  return st;
}

void NormPrincipalValues(TensorStatistics& st, float p5) {
  if (!st.decomposed) return;
  arvik::NormPrincipalValues(st.lambda, st.e, 0.0f, p5, st.result);
  st.result.standard_error = Quotient(st.s0s, st.result.norming);
}

}  // namespace manvi
