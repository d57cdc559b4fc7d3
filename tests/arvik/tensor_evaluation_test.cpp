// The spinning specimen's tensor evaluation against tensors with known principal values and
// directions, and against the statistics its tests and confidence angles claim.

#include "arvik/tensor_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "lib/matrix.h"

namespace arvik {
namespace {

// The spin terms a tensor K produces, as the measurement stores them (signs already applied):
// the cosine term of each axis is half the difference of the two diagonal components of the
// spun plane, the sine term the off-diagonal component of that plane.
std::array<float, 12> SpinTerms(const double k[3][3]) {
  const double c1 = (k[1][1] - k[2][2]) / 2, c2 = (k[2][2] - k[0][0]) / 2,
               c3 = (k[0][0] - k[1][1]) / 2;
  const double s1 = k[1][2], s2 = k[2][0], s3 = k[0][1];
  std::array<double, 12> v{c1, c1, c2, c2, c3, c3, s1, s1, s2, s2, s3, s3};
  std::array<float, 12> out{};
  for (int i = 0; i < 12; ++i) out[i] = static_cast<float>(v[i]);
  return out;
}

// K = R diag(e) R' with R turning about z by a, then about the new x by b.
struct KnownTensor {
  double k[3][3];
  double axes[3][3];  // axes[i] = unit eigenvector of eigenvalue e[i]
  double e[3];
};

KnownTensor MakeTensor(double e1, double e2, double e3, double a_deg, double b_deg) {
  KnownTensor t{};
  const double a = a_deg * M_PI / 180, b = b_deg * M_PI / 180;
  const double rz[3][3] = {{cos(a), -sin(a), 0}, {sin(a), cos(a), 0}, {0, 0, 1}};
  const double rx[3][3] = {{1, 0, 0}, {0, cos(b), -sin(b)}, {0, sin(b), cos(b)}};
  double r[3][3] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int m = 0; m < 3; ++m) r[i][j] += rz[i][m] * rx[m][j];
  t.e[0] = e1, t.e[1] = e2, t.e[2] = e3;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      t.k[i][j] = 0;
      for (int m = 0; m < 3; ++m) t.k[i][j] += r[i][m] * t.e[m] * r[j][m];
      t.axes[j][i] = r[i][j];
    }
  }
  return t;
}

EvaluationInput InputFor(const KnownTensor& t, double noise, std::mt19937& rng) {
  EvaluationInput in;
  in.spin_values = SpinTerms(t.k);
  std::normal_distribution<double> n(0.0, noise);
  if (noise > 0) {
    for (float& v : in.spin_values) v = static_cast<float>(v + n(rng));
  }
  in.bulk = static_cast<float>(t.k[0][0]);
  in.p5 = 0;
  in.p6 = 10;
  in.act_vol = 10;
  return in;
}

double Dot(const lib::Matrix3& v, int col, const double axis[3]) {
  return v(1, col) * axis[0] + v(2, col) * axis[1] + v(3, col) * axis[2];
}

TEST(TensorEvaluation, ExactTensorGivesItsNormedEigenvaluesAndEigenvectors) {
  std::mt19937 rng(1);
  KnownTensor t = MakeTensor(1.30e-3, 1.02e-3, 0.91e-3, 35, 50);
  EvaluationResult r = EvaluateTensor(InputFor(t, 0, rng));
  const double norming = (std::fabs(t.e[0]) + std::fabs(t.e[1]) + std::fabs(t.e[2])) / 3;
  EXPECT_NEAR(r.mean, (t.e[0] + t.e[1] + t.e[2]) / 3, 1e-9);
  EXPECT_NEAR(r.norming, norming, 1e-9);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(r.k(i), t.e[i - 1] / norming, 2e-5) << i;
    EXPECT_NEAR(std::fabs(Dot(r.V, i, t.axes[i - 1])), 1.0, 1e-5) << i;
    EXPECT_GE(r.V(3, i), 0.0f) << "column " << i << " points down";
    EXPECT_FLOAT_EQ(r.L(i, i), r.k(i));
  }
  EXPECT_GE(r.k(1), r.k(2));
  EXPECT_GE(r.k(2), r.k(3));
  // A fit perfect up to single-precision rounding: huge tests, vanishing angles.
  EXPECT_GT(r.f, 1e6f);
  EXPECT_LT(r.standard_error, 1e-4f);
  for (int p = 1; p <= 3; ++p) EXPECT_LT(r.E(1, p), 0.1f);
}

TEST(TensorEvaluation, NoisyTensorWithinItsOwnStandardErrors) {
  std::mt19937 rng(7);
  KnownTensor t = MakeTensor(1.30e-3, 1.02e-3, 0.91e-3, 120, 30);
  const double sigma = 2e-6;
  const double norming = (t.e[0] + t.e[1] + t.e[2]) / 3;
  int outside = 0;
  for (int trial = 0; trial < 200; ++trial) {
    EvaluationResult r = EvaluateTensor(InputFor(t, sigma, rng));
    for (int i = 1; i <= 3; ++i) {
      // Four standard errors, with the scatter d1 brings in through the bulk offset: a fault of
      // the error propagation or of the eigen order shows here.
      double offset_error = std::sqrt(4.0 / 9.0) * r.standard_error;
      double bound = 4 * std::sqrt(double(r.s(i)) * r.s(i) + offset_error * offset_error);
      if (std::fabs(r.k(i) - t.e[i - 1] / norming) > bound) ++outside;
      EXPECT_GT(std::fabs(Dot(r.V, i, t.axes[i - 1])), std::cos(4.0 * M_PI / 180));
    }
    EXPECT_GT(r.f, 1000.0f);
  }
  EXPECT_LE(outside, 2);
}

// The errors claimed for the principal values match the scatter of the fitted (deviatoric)
// principal values over many noisy repeats, and s0 estimates the noise of one spin term. (The
// bulk offset adds the scatter of d1 to the reported values; the claimed errors leave it out.)
TEST(TensorEvaluation, StandardErrorsMatchTheScatterOfRepeats) {
  std::mt19937 rng(11);
  KnownTensor t = MakeTensor(1.40e-3, 1.00e-3, 0.80e-3, 20, 65);
  const double sigma = 3e-6;
  const int trials = 2000;
  double sum[3] = {}, sum2[3] = {}, claimed[3] = {}, s0_squares = 0;
  for (int trial = 0; trial < trials; ++trial) {
    float s0 = 0;
    EvaluationResult r = EvaluateTensor(InputFor(t, sigma, rng), &s0);
    s0_squares += double(s0) * s0;
    for (int i = 0; i < 3; ++i) {
      double k = r.k(i + 1) * r.norming - (t.k[0][0] - r.d(1));  // fitted deviatoric value
      sum[i] += k;
      sum2[i] += k * k;
      claimed[i] += r.s(i + 1) * r.norming;
    }
  }
  EXPECT_NEAR(std::sqrt(s0_squares / trials), sigma, 0.05 * sigma);
  for (int i = 0; i < 3; ++i) {
    double mean = sum[i] / trials;
    double scatter = std::sqrt(sum2[i] / trials - mean * mean);
    double deviatoric = t.e[i] - (t.e[0] + t.e[1] + t.e[2]) / 3;
    EXPECT_NEAR(mean, deviatoric, 3 * scatter / std::sqrt(trials)) << i;
    EXPECT_NEAR(claimed[i] / trials, scatter, 0.08 * scatter) << i;
  }
}

// A specimen with no anisotropy: F follows the F distribution with 5 and 7 degrees of freedom,
// exceeded with 5 % probability at 3.97.
TEST(TensorEvaluation, FTestOfAnIsotropicSpecimenRejectsAtItsLevel) {
  std::mt19937 rng(5);
  KnownTensor t = MakeTensor(1e-3, 1e-3, 1e-3, 0, 0);
  const int trials = 4000;
  int rejected = 0;
  for (int trial = 0; trial < trials; ++trial) {
    EvaluationResult r = EvaluateTensor(InputFor(t, 1e-6, rng));
    if (r.f > 3.972f) ++rejected;
  }
  EXPECT_NEAR(rejected / double(trials), 0.05, 0.012);
}

// k1 = k2 in truth: F12 follows F(2, 7), exceeded with 5 % probability at 4.7374, while F23 of
// the well separated pair is large.
TEST(TensorEvaluation, F12OfEqualLargerValuesRejectsAtItsLevel) {
  std::mt19937 rng(9);
  KnownTensor t = MakeTensor(1.2e-3, 1.2e-3, 0.7e-3, 40, 70);
  const int trials = 4000;
  int rejected = 0;
  for (int trial = 0; trial < trials; ++trial) {
    EvaluationResult r = EvaluateTensor(InputFor(t, 1e-6, rng));
    if (r.f12 > CONFIDENCE_F27) ++rejected;
    ASSERT_GT(r.f23, 1000.0f);
  }
  EXPECT_NEAR(rejected / double(trials), 0.05, 0.012);
}

// Each confidence angle bounds the deviation of its axis towards the partner axis it names:
// with unequal gaps, exchanging the two angles of an axis would break the coverage.
TEST(TensorEvaluation, ConfidenceAnglesBoundTheDeviationTowardsTheirPartnerAxis) {
  std::mt19937 rng(3);
  KnownTensor t = MakeTensor(1.30e-3, 1.00e-3, 0.95e-3, 75, 25);
  const int trials = 2000;
  int covered[2][3] = {};
  for (int trial = 0; trial < trials; ++trial) {
    EvaluationResult r = EvaluateTensor(InputFor(t, 1e-6, rng));
    for (int p = 1; p <= 3; ++p) {
      int m1 = p % 3 + 1, m2 = m1 % 3 + 1;
      int partner[2] = {m1, m2};
      for (int u = 0; u < 2; ++u) {
        double towards = std::asin(std::fabs(Dot(r.V, p, t.axes[partner[u] - 1]))) * 180 / M_PI;
        if (towards <= r.E(u + 1, p)) ++covered[u][p - 1];
      }
    }
  }
  // The marginal coverage of the joint 95 % region is P(|t7| < sqrt(2 x 4.7374)) = 0.982.
  for (int u = 0; u < 2; ++u) {
    for (int p = 0; p < 3; ++p) {
      EXPECT_NEAR(covered[u][p] / double(trials), 0.982, 0.012)
          << "E(" << u + 1 << ", " << p + 1 << ")";
    }
  }
}

TEST(TensorEvaluation, SmallerValuesCloserThanTheNoiseGiveLargeAnglesBetweenThem) {
  std::mt19937 rng(21);
  KnownTensor t = MakeTensor(1.3e-3, 1.0e-3, 1.0e-3 - 1e-8, 10, 20);
  EvaluationResult r = EvaluateTensor(InputFor(t, 1e-6, rng));
  EXPECT_LT(r.f23, 10.0f);
  EXPECT_GT(r.E(1, 2), 20.0f);  // axis 2 towards axis 3
  EXPECT_GT(r.E(2, 3), 20.0f);  // axis 3 towards axis 2
  EXPECT_LT(r.E(1, 1), 2.0f);
}

TEST(TensorEvaluation, ScalingEverythingKeepsTheNormedResults) {
  std::mt19937 rng(4);
  KnownTensor t = MakeTensor(1.3e-3, 1.1e-3, 0.9e-3, 60, 45);
  EvaluationInput a = InputFor(t, 1e-6, rng);
  EvaluationInput b = a;
  for (float& v : b.spin_values) v *= 8;
  b.bulk *= 8;
  EvaluationResult ra = EvaluateTensor(a), rb = EvaluateTensor(b);
  EXPECT_NEAR(rb.mean, 8 * ra.mean, 1e-5 * std::fabs(ra.mean) * 8);
  EXPECT_NEAR(rb.norming, 8 * ra.norming, 1e-5 * ra.norming * 8);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(rb.k(i), ra.k(i), 1e-5);
    EXPECT_NEAR(rb.s(i), ra.s(i), 1e-5 * ra.s(i) + 1e-9);
    EXPECT_NEAR(rb.E(1, i), ra.E(1, i), 1e-3);
    EXPECT_NEAR(rb.E(2, i), ra.E(2, i), 1e-3);
  }
  EXPECT_NEAR(rb.standard_error, ra.standard_error, 1e-4 * ra.standard_error);
  EXPECT_NEAR(rb.f, ra.f, 1e-3 * ra.f);
  EXPECT_NEAR(rb.f12, ra.f12, 1e-3 * ra.f12);
  EXPECT_NEAR(rb.f23, ra.f23, 1e-3 * ra.f23);
}

TEST(TensorEvaluation, VolumeScalingAppliesToTheSpinTerms) {
  std::mt19937 rng(4);
  KnownTensor t = MakeTensor(1.3e-3, 1.1e-3, 0.9e-3, 60, 45);
  EvaluationInput a = InputFor(t, 0, rng);
  EvaluationInput half = a;
  half.act_vol = 20;  // twice the nominal volume: spin terms halved, bulk as given
  EvaluationResult ra = EvaluateTensor(a), rh = EvaluateTensor(half);
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(rh.d(i), ra.d(i) / 2, 1e-9);
}

TEST(TensorEvaluation, DemagnetisationCorrectionEnlargesValuesAndErrors) {
  std::mt19937 rng(8);
  KnownTensor t = MakeTensor(0.31, 0.30, 0.29, 30, 30);
  EvaluationInput plain = InputFor(t, 1e-4, rng);
  EvaluationInput corrected = plain;
  corrected.p5 = 1;
  EvaluationResult rp = EvaluateTensor(plain), rc = EvaluateTensor(corrected);
  for (int i = 1; i <= 3; ++i) {
    double k = rp.k(i) * rp.norming;
    double f = 1 / (1 - k / 3);
    EXPECT_NEAR(rc.k(i) * rc.norming, k * f, 1e-6) << i;
    EXPECT_NEAR(rc.s(i) * rc.norming, rp.s(i) * rp.norming * f * f, 1e-8) << i;
  }
  EXPECT_NEAR(rc.mean, 0.3 / (1 - 0.1), 2e-4);
  EXPECT_EQ(rc.f, rp.f);  // the tests use the values before the correction
}

TEST(TensorEvaluation, IsotropicSpecimenGivesEqualValuesAndNoTestsOrAngles) {
  EvaluationInput in;
  in.bulk = 5e-4f;
  in.p6 = in.act_vol = 10;
  EvaluationResult r = EvaluateTensor(in);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(r.k(i), 1.0f);
    EXPECT_EQ(r.s(i), 0.0f);
    EXPECT_FALSE(HasValue(r.E(1, i)));
    EXPECT_FALSE(HasValue(r.E(2, i)));
  }
  EXPECT_FLOAT_EQ(r.mean, 5e-4f);
  EXPECT_FALSE(HasValue(r.f));
  EXPECT_FALSE(HasValue(r.f12));
  EXPECT_FALSE(HasValue(r.f23));
}

TEST(TensorEvaluation, FailingDivisionsLeaveOnlyTheirOwnNumbersUncomputed) {
  // Norming factor 0: nothing measured at all.
  {
    EvaluationInput in;
    in.p6 = in.act_vol = 10;
    EvaluationResult r = EvaluateTensor(in);
    EXPECT_EQ(r.mean, 0.0f);
    EXPECT_EQ(r.norming, 0.0f);
    EXPECT_FALSE(HasValue(r.k(1)));
    EXPECT_FALSE(HasValue(r.s(2)));
    EXPECT_FALSE(HasValue(r.standard_error));
    EXPECT_FALSE(HasValue(r.L(3, 3)));
  }
  // Two equal principal values (exactly): the angles of those two axes, the third is given.
  // K = diag(a, b, b) with a - b = 2^-10; the halves of axis 1 differ by +-2^-20, which leaves
  // the components as they are and gives the fit an error.
  {
    EvaluationInput in;
    const float c = std::ldexp(1.0f, -11), delta = std::ldexp(1.0f, -20);
    in.spin_values = {delta, -delta, -c, -c, c, c, 0, 0, 0, 0, 0, 0};
    in.bulk = 2e-3f;
    in.p6 = in.act_vol = 10;
    float s0 = 0;
    EvaluationResult r = EvaluateTensor(in, &s0);
    EXPECT_GT(s0, 0.0f);
    EXPECT_TRUE(HasValue(r.E(1, 1)) && HasValue(r.E(2, 1)));
    EXPECT_FALSE(HasValue(r.E(1, 2)) || HasValue(r.E(2, 2)));
    EXPECT_FALSE(HasValue(r.E(1, 3)) || HasValue(r.E(2, 3)));
    EXPECT_TRUE(HasValue(r.k(2)));
  }
  // A principal value of exactly 3 with the demagnetisation correction.
  {
    EvaluationInput in;
    in.bulk = 3;
    in.p5 = 1;
    in.p6 = in.act_vol = 10;
    EvaluationResult r = EvaluateTensor(in);
    EXPECT_FALSE(HasValue(r.k(1)));
    EXPECT_FALSE(HasValue(r.mean));
    EXPECT_FALSE(HasValue(r.norming));
    EXPECT_EQ(r.V, lib::Matrix3::Identity());
  }
  // A zero actual volume: nothing can be scaled.
  {
    EvaluationInput in;
    in.bulk = 1e-3f;
    in.p6 = 10;
    in.act_vol = 0;
    EvaluationResult r = EvaluateTensor(in);
    EXPECT_FALSE(HasValue(r.mean));
    EXPECT_FALSE(HasValue(r.k(1)));
  }
}

}  // namespace
}  // namespace arvik
