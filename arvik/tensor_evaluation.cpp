/*
 * Turns twelve spin components and a bulk value into principal susceptibilities, directions, tests
 * and errors. EvaluateTensor scales the input, fits the deviatoric tensor, takes the misfit as
 * error s0 and decomposes the tensor; the covariance, rotated into the principal frame, then feeds
 * PairTest and ConfidenceAngles. NormPrincipalValues comes last, because tests and angles work on
 * the principal values before bulk offset, correction and norming. The arithmetic runs in double
 * and results are stored through Single.
 */
#include "arvik/tensor_evaluation.h"

#include <cmath>

#include "arvik/evaluation_numbers.h"
#include "lib/matrix.h"

namespace arvik {
namespace {

// Twelve measured components less five independent unknowns, since d(3) follows from d(1) and
// d(2).
constexpr int DEGREES_OF_FREEDOM = 7;

bool AllFinite(const lib::DoubleComponents6& v) {
  for (int i = 1; i <= 6; ++i) {
    if (!std::isfinite(v(i))) return false;
  }
  return true;
}

void FailEverything(EvaluationResult& r) {
  for (int i = 1; i <= 3; ++i) {
    r.k(i) = r.s(i) = NO_VALUE;
    r.E(1, i) = r.E(2, i) = NO_VALUE;
    for (int j = 1; j <= 3; ++j) r.L(i, j) = NO_VALUE;
  }
  for (int i = 1; i <= 6; ++i) r.d(i) = NO_VALUE;
  r.V = lib::Matrix3::Identity();
  r.mean = r.norming = r.standard_error = r.f = r.f12 = r.f23 = NO_VALUE;
}

// F12 (j = 1) or F23 (j = 2) from the principal-frame covariance.
double PairTest(const lib::DoubleMatrix6& cp, const lib::DoubleVector3& lambda, int j,
                double s0_squared) {
  lib::DoubleMatrix3 w;
  for (int a = 1; a <= 3; ++a) {
    for (int b = 1; b <= 3; ++b) {
      w(a, b) = cp(PAIR_INDEX[a - 1] + j - 1, PAIR_INDEX[b - 1] + j - 1);
    }
  }
  lib::DoubleMatrix2 g;
  lib::TransformTensor(PairContrast(), w, g);
  // Element (1,1) of the inverse of a 2x2 matrix is g22 divided by the determinant.
  const double inverse11 = Quotient(g(2, 2), g(1, 1) * g(2, 2) - g(2, 1) * g(1, 2));
  const double diff = lambda(j) - lambda(j + 1);
  return Quotient(0.5 * diff * diff * inverse11, s0_squared);
}

// The two confidence angles of principal axis p.
void ConfidenceAngles(const lib::DoubleMatrix6& cp, const lib::DoubleVector3& lambda, int p,
                      double s0, EvaluationResult& r) {
  // The other two axes and the matching off-diagonal components: p = 1 gives axes 2 and 3 with
  // rows 4 and 6, that is 12 and 31.
  const int m1 = p % 3 + 1;
  const int m2 = m1 % 3 + 1;
  const int rows[2] = {(p + 2) % 3 + 4, (p + 1) % 3 + 4};
  const double g[2] = {Quotient(1.0, lambda(p) - lambda(m1)),
                       Quotient(1.0, lambda(p) - lambda(m2))};
  // An axis with an equal partner has no defined rotation towards it.
  if (!std::isfinite(g[0]) || !std::isfinite(g[1])) {
    r.E(1, p) = r.E(2, p) = NO_VALUE;
    return;
  }
  lib::DoubleMatrix2 h;
  for (int u = 1; u <= 2; ++u) {
    for (int v = 1; v <= 2; ++v) h(u, v) = cp(rows[u - 1], rows[v - 1]) * g[u - 1] * g[v - 1];
  }
  lib::DoubleMatrix2 l2, v2;
  lib::EigenDecompose(h, l2, v2);
  // If the first eigenvector leans towards the second axis, the eigenvalues trade places, so E(1,
  // p) stays with m1 and E(2, p) with m2.
  if (std::fabs(v2(1, 1)) < std::fabs(v2(2, 1))) std::swap(l2(1, 1), l2(2, 2));
  for (int u = 1; u <= 2; ++u) {
    r.E(u, p) =
        Single(std::atan(std::sqrt(2.0 * CONFIDENCE_F27 * l2(u, u)) * s0) * DEGREES_PER_RADIAN);
  }
}

}  // namespace

const lib::DoubleMatrix6& SpinCovariance() {
  static const lib::DoubleMatrix6 Q = [] {
    lib::DoubleMatrix6 q;
    for (int i = 1; i <= 3; ++i) {
      // Follows from the fit with unit error: d(1) sums four values over 3, variance 4/9, and
      // shares two of them with d(2) in opposite sign, covariance -2/9.
      for (int j = 1; j <= 3; ++j) q(i, j) = i == j ? 4.0 / 9.0 : -2.0 / 9.0;
    }
    for (int i = 4; i <= 6; ++i) q(i, i) = 0.5;
    return q;
  }();
  return Q;
}

const lib::FixedMatrix<2, 3, double>& PairContrast() {
  static const lib::FixedMatrix<2, 3, double> B{{1, -1, 0}, {0, 0, 1}};
  return B;
}

void NormPrincipalValues(const lib::DoubleVector3& lambda, const lib::DoubleVector3& errors,
                         double offset, float p5, double s0, EvaluationResult& r) {
  lib::DoubleVector3 k, e;
  for (int i = 1; i <= 3; ++i) {
    k(i) = Checked(lambda(i) + offset);
    e(i) = errors(i);
    if (p5 == 1) {
      // The error takes f squared because that is the derivative of k / (1 - k / 3). For k = 0.3,
      // f is 1 / 0.9 and k becomes 0.333.
      const double f = Quotient(1.0, 1.0 - k(i) / 3.0);
      k(i) = Checked(k(i) * f);
      e(i) = Checked(e(i) * f * f);
    }
  }
  const double mean = Checked((k(1) + k(2) + k(3)) / 3.0);
  // Absolute values keep the divisor from going negative: -1, -2, -3 have mean -2 but norming 2,
  // and stay negative as -0.5, -1, -1.5.
  const double norming = Checked((std::fabs(k(1)) + std::fabs(k(2)) + std::fabs(k(3))) / 3.0);
  r.mean = Single(mean);
  r.norming = Single(norming);
  for (int i = 1; i <= 3; ++i) {
    r.k(i) = Single(Quotient(k(i), norming));
    r.s(i) = Single(Quotient(e(i), norming));
  }
  lib::TensorComponents6 diagonal{r.k(1), r.k(2), r.k(3), 0, 0, 0};
  lib::PackTensor(r.L, diagonal, 0);
  r.standard_error = Single(Quotient(s0, norming));
}

EvaluationResult EvaluateTensor(const EvaluationInput& input, float* s0_out) {
  EvaluationResult r;
  // 1. Volume scaling.
  const double scale = Quotient(input.p6, input.act_vol);
  double co[7], sn[7];
  for (int i = 1; i <= 6; ++i) {
    co[i] = input.Co(i) * scale;
    sn[i] = input.Sn(i) * scale;
  }
  // 2. Deviatoric components.
  lib::DoubleComponents6 d;
  d(1) = (co[6] - co[3] - co[4] + co[5]) / 3.0;
  d(2) = (co[2] - co[5] - co[6] + co[1]) / 3.0;
  d(3) = -d(1) - d(2);
  d(4) = (sn[5] + sn[6]) / 2.0;
  d(5) = (sn[1] + sn[2]) / 2.0;
  d(6) = (sn[3] + sn[4]) / 2.0;
  if (!AllFinite(d) || !std::isfinite(input.bulk)) {
    FailEverything(r);
    if (s0_out) *s0_out = NO_VALUE;
    return r;
  }
  for (int i = 1; i <= 6; ++i) r.d(i) = Single(d(i));
  // 3. Error of one spin value.
  double total = 0;
  for (int i = 1; i <= 6; ++i) total += co[i] * co[i] + sn[i] * sn[i];
  const double diag = 3.0 * (d(1) * d(1) + d(2) * d(2) + d(1) * d(2));
  const double offd = 2.0 * (d(4) * d(4) + d(5) * d(5) + d(6) * d(6));
  // Sum of squares the fit leaves unexplained; rounding can push it just below 0, where the square
  // root would fail.
  const double residual = std::fabs(total - diag - offd);
  const double s0 = std::sqrt(residual / DEGREES_OF_FREEDOM);
  const double s0_squared = s0 * s0;
  if (s0_out) *s0_out = Single(s0);
  // 4. Decomposition.
  lib::DoubleMatrix3 tensor, l, v;
  lib::PackTensor(tensor, d, 0);
  lib::EigenDecompose(tensor, l, v);
  lib::NormalizeEigenvectorSigns(v, v, -1);
  r.V = lib::Matrix3(v);
  const lib::DoubleVector3 lambda{l(1, 1), l(2, 2), l(3, 3)};
  // 5. Covariance in the principal frame.
  lib::DoubleMatrix6 t, cp;
  lib::BuildComponentTransform(lib::Transpose(v), t);
  lib::TransformTensor(t, SpinCovariance(), cp);
  // 6. Standard errors of the principal values.
  lib::DoubleVector3 errors;
  for (int i = 1; i <= 3; ++i) errors(i) = std::sqrt(cp(i, i)) * s0;
  // 7-9. Tests and confidence angles; a perfect fit (s0 = 0) has neither.
  if (s0 > 0) {
    // 0.2 is one over the five independent components.
    r.f = Single(Quotient(0.2 * (diag + offd), s0_squared));
    r.f12 = Single(PairTest(cp, lambda, 1, s0_squared));
    r.f23 = Single(PairTest(cp, lambda, 2, s0_squared));
    for (int p = 1; p <= 3; ++p) ConfidenceAngles(cp, lambda, p, s0, r);
  } else {
    for (int p = 1; p <= 3; ++p) r.E(1, p) = r.E(2, p) = NO_VALUE;
  }
  // 10-13. Bulk offset, correction, norming.
  NormPrincipalValues(lambda, errors, input.bulk - d(1), input.p5, s0, r);
  return r;
}

}  // namespace arvik
