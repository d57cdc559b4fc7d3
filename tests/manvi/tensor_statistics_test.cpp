/*
 * Checks the principal values, tests, angles and errors derived from a direction fit. The fit
 * comes either from readings of a tensor with known axes, passed through FitDirections, or from
 * FitOf, which sets components and s0 by hand to reach special cases. ComputeTensorStatistics has
 * to run first, as it scales by the volumes, decomposes the tensor and fills the tests and angles.
 * NormPrincipalValues then works on the same object and adds the normed values, their mean and the
 * normed errors. A result that cannot be computed is expected as NaN.
 */
#include "manvi/tensor_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "manvi/direction_design.h"
#include "manvi/direction_fit.h"

namespace manvi {
namespace {

// Degrees in one radian: dividing by it turns degrees into radians, multiplying turns them back.
constexpr double DEG = 180.0 / 3.14159265358979323846;

// Readings of the tensor R diag(a) R' in the fifteen directions, with R a rotation about axis 3
// by `turn_deg` and then about axis 1 by `tilt_deg`.
struct KnownTensor {
  double a[3];
  // Column m is the unit vector of the axis that belongs to a[m].
  double r[3][3];
  double k[3][3];
};

// The values are passed in descending order, so that lambda(i) can be compared with a[i - 1].
KnownTensor MakeTensor(double a1, double a2, double a3, double turn_deg, double tilt_deg) {
  KnownTensor t{{a1, a2, a3}, {}, {}};
  const double c = std::cos(turn_deg / DEG), s = std::sin(turn_deg / DEG);
  const double ct = std::cos(tilt_deg / DEG), st = std::sin(tilt_deg / DEG);
  const double rz[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
  const double rx[3][3] = {{1, 0, 0}, {0, ct, -st}, {0, st, ct}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      t.r[i][j] = 0;
      // With rx on the left, the turn about axis 3 acts first and the tilt second; the reverse
      // product would give other axes.
      for (int m = 0; m < 3; ++m) t.r[i][j] += rx[i][m] * rz[m][j];
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      t.k[i][j] = 0;
      for (int m = 0; m < 3; ++m) t.k[i][j] += t.r[i][m] * t.a[m] * t.r[j][m];
    }
  return t;
}

// A reading is the quadratic form u'Ku for the direction's vector u; for u = (1, 0, 0) it is just
// K11.
DirectionReadings ReadingsOf(const KnownTensor& t) {
  DirectionReadings y;
  for (int d = 1; d <= DIRECTION_COUNT; ++d) {
    const auto u = DirectionVector(d);
    double s = 0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) s += u[i] * t.k[i][j] * u[j];
    y(d) = static_cast<float>(s);
  }
  return y;
}

// The arguments follow the order of fit.k, with K23 before K31. Fields other than k and s0 keep
// their defaults.
DirectionFit FitOf(float k11, float k22, float k33, float k12, float k23, float k31, float s0) {
  DirectionFit fit;
  fit.k = {k11, k22, k33, k12, k23, k31};
  fit.s0 = s0;
  return fit;
}

TEST(TensorStatistics, PrincipalValuesAndDirectionsOfAKnownTensor) {
  const KnownTensor t = MakeTensor(3.3e-4, 3.0e-4, 2.6e-4, 30, 20);
  const DirectionFit fit = FitDirections(ReadingsOf(t));
  // Nominal volume 10, actual 8: every value scales by 1.25.
  TensorStatistics st = ComputeTensorStatistics(fit, 10.0f, 8.0f);
  ASSERT_TRUE(st.decomposed);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(st.lambda(i), 1.25 * t.a[i - 1], 1e-9) << "principal value " << i;
    // Column i is principal axis i up to its sign, and points down.
    double dot = 0;
    for (int r = 1; r <= 3; ++r) dot += st.result.V(r, i) * t.r[r - 1][i - 1];
    EXPECT_NEAR(std::fabs(dot), 1.0, 1e-5) << "direction " << i;
    EXPECT_GE(st.result.V(3, i), 0.0f);
  }
  // With 0 the demagnetisation correction is off and the norming factor is the plain mean: 1.25 *
  // 8.9e-4 / 3 = 3.708e-4, which makes the first normed value 4.125 / 3.708 = 1.112.
  NormPrincipalValues(st, 0.0f);
  const double norming = 1.25 * (3.3e-4 + 3.0e-4 + 2.6e-4) / 3;
  EXPECT_NEAR(st.result.norming, norming, 1e-9);
  EXPECT_NEAR(st.result.mean, norming, 1e-9);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(st.result.k(i), 1.25 * t.a[i - 1] / norming, 1e-5);
    EXPECT_FLOAT_EQ(st.result.L(i, i), st.result.k(i));
  }
}

TEST(TensorStatistics, TestsAndAnglesFollowTheirFormulasForNoisyReadings) {
  std::mt19937 gen(11);
  std::normal_distribution<double> noise(0.0, 1.5e-6);
  const KnownTensor t = MakeTensor(3.3e-4, 3.0e-4, 2.98e-4, 50, -35);
  for (int trial = 0; trial < 5; ++trial) {
    DirectionReadings y = ReadingsOf(t);
    for (int d = 1; d <= DIRECTION_COUNT; ++d) y(d) += static_cast<float>(noise(gen));
    const DirectionFit fit = FitDirections(y);
    TensorStatistics st = ComputeTensorStatistics(fit, 10.0f, 10.0f);
    // The formulas are evaluated from the computed principal values, so noise in those does not
    // disturb the comparison.
    const double l1 = st.lambda(1), l2 = st.lambda(2), l3 = st.lambda(3);
    const double s0 = fit.s0, mean = (l1 + l2 + l3) / 3;
    const double f =
        0.4 * ((l1 - mean) * (l1 - mean) + (l2 - mean) * (l2 - mean) + (l3 - mean) * (l3 - mean)) /
        (s0 * s0);
    EXPECT_NEAR(st.result.f, f, 1e-3 * f);
    EXPECT_NEAR(st.result.f12, 0.5 * (l1 - l2) * (l1 - l2) / (s0 * s0), 1e-3 * st.result.f12);
    // The two smaller values differ by 2e-6, about as much as the noise, so f23 can come close to
    // 0, where a purely relative tolerance would vanish.
    EXPECT_NEAR(st.result.f23, 0.5 * (l2 - l3) * (l2 - l3) / (s0 * s0),
                1e-3 * st.result.f23 + 1e-6);
    // The angles are stored by pairs of principal values in the order 1-2, 2-3, 1-3.
    EXPECT_NEAR(st.result.E(1, 1), std::atan(1.4589 * s0 / (l1 - l2)) * DEG, 1e-3);
    EXPECT_NEAR(st.result.E(1, 2), std::atan(1.4589 * s0 / (l2 - l3)) * DEG, 1e-3);
    EXPECT_NEAR(st.result.E(1, 3), std::atan(1.4589 * s0 / (l1 - l3)) * DEG, 1e-3);
    EXPECT_NEAR(st.e(1), std::sqrt(0.4) * s0, 1e-12);
    NormPrincipalValues(st, 0.0f);
    EXPECT_NEAR(st.result.standard_error, s0 / st.result.norming, 1e-6);
    EXPECT_NEAR(st.result.s(2), std::sqrt(0.4) * s0 / st.result.norming, 1e-6);
  }
}

TEST(TensorStatistics, EqualPrincipalValuesGiveARightAngle) {
  // The second and third values coincide, so the arctangent's argument has no finite value and the
  // angle is 90 degrees. For the first pair it is 1.4589 * 1e-6 / 1e-4, which gives about 0.84
  // degrees.
  TensorStatistics st = ComputeTensorStatistics(FitOf(3e-4f, 2e-4f, 2e-4f, 0, 0, 0, 1e-6f), 1, 1);
  EXPECT_FLOAT_EQ(st.result.E(1, 2), 90.0f);
  EXPECT_LT(st.result.E(1, 1), 1.0f);
  EXPECT_NEAR(st.result.f23, 0.0, 1e-9);
}

TEST(TensorStatistics, FailingDivisionsLeaveOnlyTheirFieldsEmpty) {
  // A perfect fit: no tests (they divide by s0 = 0) and no angles.
  TensorStatistics perfect =
      ComputeTensorStatistics(FitOf(3e-4f, 2e-4f, 1e-4f, 0, 0, 0, 0.0f), 1, 1);
  EXPECT_TRUE(std::isnan(perfect.result.f));
  EXPECT_TRUE(std::isnan(perfect.result.f12));
  EXPECT_TRUE(std::isnan(perfect.result.f23));
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(std::isnan(perfect.result.E(1, i)));
  NormPrincipalValues(perfect, 0.0f);
  // The norming does not need s0: 3e-4 over the mean of 2e-4 is 1.5.
  EXPECT_NEAR(perfect.result.k(1), 1.5, 1e-6);
  EXPECT_FLOAT_EQ(perfect.result.standard_error, 0.0f);

  // A zero tensor: the norming factor is 0.
  TensorStatistics zero = ComputeTensorStatistics(FitOf(0, 0, 0, 0, 0, 0, 1e-7f), 1, 1);
  NormPrincipalValues(zero, 0.0f);
  EXPECT_FLOAT_EQ(zero.result.mean, 0.0f);
  EXPECT_FLOAT_EQ(zero.result.norming, 0.0f);
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(std::isnan(zero.result.k(i)));
  // Here 1e-7 is divided by 0; the field must be NaN and not infinite.
  EXPECT_TRUE(std::isnan(zero.result.standard_error));

  // A principal value of 3 with the demagnetisation correction on.
  TensorStatistics three = ComputeTensorStatistics(FitOf(3, 1, 0.5f, 0, 0, 0, 1e-3f), 1, 1);
  // The correction divides by 1 - k / 3, which is 0 for k = 3. The norming factor needs all three
  // values and is lost too, while f was computed beforehand and stays.
  NormPrincipalValues(three, 1.0f);
  EXPECT_TRUE(std::isnan(three.result.k(1)));
  EXPECT_TRUE(std::isnan(three.result.norming));
  EXPECT_FALSE(std::isnan(three.result.f));

  // No actual volume: nothing can be scaled, and nothing hangs.
  TensorStatistics no_volume =
      ComputeTensorStatistics(FitOf(3e-4f, 2e-4f, 1e-4f, 0, 0, 0, 1e-6f), 10, 0);
  EXPECT_FALSE(no_volume.decomposed);
  NormPrincipalValues(no_volume, 0.0f);
  EXPECT_TRUE(std::isnan(no_volume.result.f));
  EXPECT_TRUE(std::isnan(no_volume.result.k(1)));
}

TEST(TensorStatistics, DemagnetisationCorrectionEnlargesValuesAndErrors) {
  TensorStatistics st = ComputeTensorStatistics(FitOf(0.3f, 0.3f, 0.3f, 0, 0, 0, 0.01f), 1, 1);
  NormPrincipalValues(st, 1.0f);
  // A value k becomes k / (1 - k / 3), here 0.3 / 0.9 = 0.333. Its error grows with the derivative
  // 1 / (1 - k / 3)^2, hence f * f = 1.235, and is then divided by the corrected mean.
  const double f = 1 / (1 - 0.3 / 3);
  EXPECT_NEAR(st.result.mean, 0.3 * f, 1e-6);
  EXPECT_NEAR(st.result.s(1), std::sqrt(0.4) * 0.01 * f * f / (0.3 * f), 1e-6);
}

}  // namespace
}  // namespace manvi
