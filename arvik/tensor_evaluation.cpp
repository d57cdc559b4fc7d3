#include "arvik/tensor_evaluation.h"

#include <cmath>

#include "lib/matrix.h"

namespace arvik {
namespace {

constexpr int DEGREES_OF_FREEDOM = 7;

// A quotient, or NO_VALUE when the divisor is 0 or the result overflows.
float Quotient(float a, float b) {
  if (b == 0) return NO_VALUE;
  float q = a / b;
  return HasValue(q) ? q : NO_VALUE;
}

float Checked(float x) {
  return HasValue(x) ? x : NO_VALUE;
}

float DegreesPerRadian() {
  static const float PI = static_cast<float>(4.0 * std::atan(1.0));
  static const float DEGREES = 180.0f / PI;
  return DEGREES;
}

bool AllFinite(const lib::TensorComponents6& v) {
  for (int i = 1; i <= 6; ++i) {
    if (!HasValue(v(i))) return false;
  }
  return true;
}

void FailEverything(EvaluationResult& r) {
  for (int i = 1; i <= 3; ++i) {
    r.k(i) = r.s(i) = NO_VALUE;
    r.E(1, i) = r.E(2, i) = NO_VALUE;
    for (int j = 1; j <= 3; ++j) r.L(i, j) = NO_VALUE;
  }
  r.V = lib::Matrix3::Identity();
  r.mean = r.norming = r.standard_error = r.f = r.f12 = r.f23 = NO_VALUE;
}

// F12 (j = 1) or F23 (j = 2) from the principal-frame covariance.
float PairTest(const lib::Matrix6& cp, const lib::Vector3& lambda, int j, float s0_squared) {
  lib::Matrix3 w;
  for (int a = 1; a <= 3; ++a) {
    for (int b = 1; b <= 3; ++b) {
      w(a, b) = cp(PAIR_INDEX[a - 1] + j - 1, PAIR_INDEX[b - 1] + j - 1);
    }
  }
  lib::Matrix2 g;
  lib::TransformTensor(PairContrast(), w, g);
  float inverse11 = Quotient(g(2, 2), g(1, 1) * g(2, 2) - g(2, 1) * g(1, 2));
  float diff = lambda(j) - lambda(j + 1);
  return Quotient(0.5f * diff * diff * inverse11, s0_squared);
}

// The two confidence angles of principal axis p.
void ConfidenceAngles(const lib::Matrix6& cp, const lib::Vector3& lambda, int p, float s0,
                      EvaluationResult& r) {
  const int m1 = p % 3 + 1;
  const int m2 = m1 % 3 + 1;
  const int rows[2] = {(p + 2) % 3 + 4, (p + 1) % 3 + 4};
  const float g[2] = {Quotient(1.0f, lambda(p) - lambda(m1)),
                      Quotient(1.0f, lambda(p) - lambda(m2))};
  // An axis with an equal partner has no defined rotation towards it.
  if (!HasValue(g[0]) || !HasValue(g[1])) {
    r.E(1, p) = r.E(2, p) = NO_VALUE;
    return;
  }
  lib::Matrix2 h;
  for (int u = 1; u <= 2; ++u) {
    for (int v = 1; v <= 2; ++v) h(u, v) = cp(rows[u - 1], rows[v - 1]) * g[u - 1] * g[v - 1];
  }
  lib::Matrix2 l2, v2;
  lib::EigenDecompose(h, l2, v2);
  if (std::fabs(v2(1, 1)) < std::fabs(v2(2, 1))) std::swap(l2(1, 1), l2(2, 2));
  for (int u = 1; u <= 2; ++u) {
    r.E(u, p) =
        Checked(std::atan(std::sqrt(2.0f * CONFIDENCE_F27 * l2(u, u)) * s0) * DegreesPerRadian());
  }
}

}  // namespace

const lib::Matrix6& SpinCovariance() {
  static const lib::Matrix6 Q = [] {
    lib::Matrix6 q;
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) q(i, j) = i == j ? 4.0f / 9.0f : -2.0f / 9.0f;
    }
    for (int i = 4; i <= 6; ++i) q(i, i) = 0.5f;
    return q;
  }();
  return Q;
}

const lib::FixedMatrix<2, 3>& PairContrast() {
  static const lib::FixedMatrix<2, 3> B{{1, -1, 0}, {0, 0, 1}};
  return B;
}

void NormPrincipalValues(const lib::Vector3& lambda, const lib::Vector3& errors, float offset,
                         float p5, EvaluationResult& r) {
  lib::Vector3 k, e;
  for (int i = 1; i <= 3; ++i) {
    k(i) = Checked(lambda(i) + offset);
    e(i) = errors(i);
    if (p5 == 1) {
      float f = Quotient(1.0f, 1.0f - k(i) / 3.0f);
      k(i) = Checked(k(i) * f);
      e(i) = Checked(e(i) * f * f);
    }
  }
  r.mean = Checked((k(1) + k(2) + k(3)) / 3.0f);
  r.norming = Checked((std::fabs(k(1)) + std::fabs(k(2)) + std::fabs(k(3))) / 3.0f);
  for (int i = 1; i <= 3; ++i) {
    r.k(i) = Quotient(k(i), r.norming);
    r.s(i) = Quotient(e(i), r.norming);
  }
  lib::TensorComponents6 diagonal{r.k(1), r.k(2), r.k(3), 0, 0, 0};
  lib::PackTensor(r.L, diagonal, 0);
}

EvaluationResult EvaluateTensor(const EvaluationInput& input, float* s0_out) {
  EvaluationResult r;
  // 1. Volume scaling.
  const float scale = Quotient(input.p6, input.act_vol);
  float co[7], sn[7];
  for (int i = 1; i <= 6; ++i) {
    co[i] = input.Co(i) * scale;
    sn[i] = input.Sn(i) * scale;
  }
  // 2. Deviatoric components.
  lib::TensorComponents6& d = r.d;
  d(1) = (co[6] - co[3] - co[4] + co[5]) / 3.0f;
  d(2) = (co[2] - co[5] - co[6] + co[1]) / 3.0f;
  d(3) = -d(1) - d(2);
  d(4) = (sn[5] + sn[6]) / 2.0f;
  d(5) = (sn[1] + sn[2]) / 2.0f;
  d(6) = (sn[3] + sn[4]) / 2.0f;
  if (!AllFinite(d) || !HasValue(input.bulk)) {
    FailEverything(r);
    if (s0_out) *s0_out = NO_VALUE;
    return r;
  }
  // 3. Error of one spin value.
  float total = 0;
  for (int i = 1; i <= 6; ++i) total += co[i] * co[i] + sn[i] * sn[i];
  const float diag = 3.0f * (d(1) * d(1) + d(2) * d(2) + d(1) * d(2));
  const float offd = 2.0f * (d(4) * d(4) + d(5) * d(5) + d(6) * d(6));
  const float residual = std::fabs(total - diag - offd);
  const float s0 = std::sqrt(residual / DEGREES_OF_FREEDOM);
  const float s0_squared = s0 * s0;
  if (s0_out) *s0_out = s0;
  // 4. Decomposition.
  lib::Matrix3 tensor, l;
  lib::PackTensor(tensor, d, 0);
  lib::EigenDecompose(tensor, l, r.V);
  lib::NormalizeEigenvectorSigns(r.V, r.V, -1);
  lib::TensorComponents6 packed;
  lib::PackTensor(l, packed, 1);
  const lib::Vector3 lambda{packed(1), packed(2), packed(3)};
  // 5. Covariance in the principal frame.
  lib::Matrix6 t, cp;
  lib::BuildComponentTransform(lib::Transpose(r.V), t);
  lib::TransformTensor(t, SpinCovariance(), cp);
  // 6. Standard errors of the principal values.
  lib::Vector3 errors;
  for (int i = 1; i <= 3; ++i) errors(i) = std::sqrt(cp(i, i)) * s0;
  // 7-8. Tests.
  r.f = Quotient(0.2f * (diag + offd), s0_squared);
  r.f12 = PairTest(cp, lambda, 1, s0_squared);
  r.f23 = PairTest(cp, lambda, 2, s0_squared);
  // 9. Confidence angles.
  for (int p = 1; p <= 3; ++p) ConfidenceAngles(cp, lambda, p, s0, r);
  // 10-13. Bulk offset, correction, norming.
  NormPrincipalValues(lambda, errors, input.bulk - d(1), input.p5, r);
  r.standard_error = Quotient(s0, r.norming);
  return r;
}

}  // namespace arvik
