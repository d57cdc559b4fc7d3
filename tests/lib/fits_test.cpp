/*
 * Feeds synthetic signals with known coefficients to the least-squares fits: step and drift for
 * bulk readings, cosine and sine amplitudes for spin readings. Samples builds a series indexed
 * from 1 out of a function. The FitOperators object passed to each fit keeps the operators once
 * built, so later fits with the same object reuse them. The last test covers turning a coefficient
 * pair by an angle whose value is kept in a RotationCache.
 */
#include "lib/fits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace lib {
namespace {

constexpr int N = 400;
constexpr int GAP = 400;

// Time of sample i in the three-phase design (out 1-100, in 101-300, out 301-400).
float ThreePhaseTime(int i) {
  // The phases cover -599.5 to -500.5, -99.5 to 99.5 and 500.5 to 599.5. Each change of phase
  // jumps by 401, the gap plus one sample. The times are symmetric about 0, which makes drift
  // orthogonal to the in-out step.
  if (i <= 100) return static_cast<float>(i) - 600.5f;
  if (i <= 300) return static_cast<float>(i) - 200.5f;
  return static_cast<float>(i) + 199.5f;
}

Vector Samples(int n, const std::function<float(int)>& f) {
  Vector y(n);
  for (int i = 1; i <= n; ++i) y(i) = f(i);
  return y;
}

TEST(BulkFits, ConstantBlockGivesNothing) {
  FitOperators ops;
  Vector2 b;
  // A standard error cannot be negative, so -1 would reveal an output that was not written.
  float err = -1;
  for (float level : {0.0f, 1234.0f, -8000.0f}) {
    // Single-precision operator: the residue grows with the level.
    const float tol = 1e-3f + 1e-6f * std::fabs(level);
    FitBulkThreePhase(ops, Samples(N, [&](int) { return level; }), GAP, b, err);
    // At level -8000 the tolerance is 0.001 + 0.008 = 0.009. An exact fit would give 0, as a
    // constant has neither step nor drift.
    EXPECT_NEAR(b(1), 0, tol) << level;
    EXPECT_NEAR(b(2), 0, 1e-5) << level;
    EXPECT_NEAR(err, 0, 1e-3) << level;
    FitBulkTwoPhase(ops, Samples(N, [&](int) { return level; }), GAP, b, err);
    EXPECT_NEAR(b(1), 0, tol) << level;
    EXPECT_NEAR(b(2), 0, 1e-5) << level;
    EXPECT_NEAR(err, 0, 1e-3) << level;
  }
}

TEST(BulkFits, PureStepAndRamp) {
  FitOperators ops;
  Vector2 b;
  float err = -1;
  FitBulkThreePhase(ops, Samples(N, [](int i) { return i > 100 && i <= 300 ? 1.0f : 0.0f; }), GAP,
                    b, err);
  // The first coefficient is the in level minus the out level, 1 - 0.
  EXPECT_NEAR(b(1), 1, 1e-5);
  EXPECT_NEAR(b(2), 0, 1e-7);
  EXPECT_NEAR(err, 0, 1e-4);

  // The signal is the time axis itself, so the drift per unit of time is 1 and no step remains.
  FitBulkThreePhase(ops, Samples(N, ThreePhaseTime), GAP, b, err);
  EXPECT_NEAR(b(1), 0, 1e-3);
  EXPECT_NEAR(b(2), 1, 1e-5);

  // Step, drift and an offset together; the standard error grows with added noise.
  FitBulkThreePhase(ops,
                    Samples(N,
                            [](int i) {
                              return 500 + (i > 100 && i <= 300 ? 42.0f : 0.0f) +
                                     0.01f * ThreePhaseTime(i);
                            }),
                    GAP, b, err);
  EXPECT_NEAR(b(1), 42, 1e-3);
  EXPECT_NEAR(b(2), 0.01, 1e-6);
  EXPECT_NEAR(err, 0, 1e-2);
  FitBulkThreePhase(
      ops,
      Samples(N,
              [](int i) { return (i > 100 && i <= 300 ? 42.0f : 0.0f) + (i % 2 ? 1.0f : -1.0f); }),
      GAP, b, err);
  // Each phase has an even number of samples, so the alternating +-1 averages out and leaves the
  // step of 42.
  EXPECT_NEAR(b(1), 42, 1e-3);
  // s = 1 (alternating +-1 around the levels), G11 = 1/100: err = 0.1.
  EXPECT_NEAR(err, 0.1, 2e-3);
}

TEST(BulkFits, RestartedBlock) {
  FitOperators ops;
  Vector2 b;
  float err = -1;
  // With two phases the step is the first half minus the second, so samples 1-200 are the in
  // phase.
  FitBulkTwoPhase(ops, Samples(N, [](int i) { return i <= 200 ? 1.0f : 0.0f; }), GAP, b, err);
  EXPECT_NEAR(b(1), 1, 1e-5);
  EXPECT_NEAR(b(2), 0, 1e-7);
  // Times -399.5..-200.5 and 200.5..399.5: a ramp on them is pure drift.
  FitBulkTwoPhase(ops, Samples(N, [](int i) { return i <= 200 ? i - 400.5f : i - 0.5f; }), GAP, b,
                  err);
  // Samples up to 400 on columns that are not orthogonal: single precision leaves a residue.
  EXPECT_NEAR(b(1), 0, 5e-3);
  EXPECT_NEAR(b(2), 1, 1e-5);
  EXPECT_LT(err, 1);
}

TEST(BulkFits, OperatorsAreBuiltOnceAndKeptPerRun) {
  FitOperators ops;
  Vector2 b;
  float err;
  for (int k = 0; k < 5; ++k) {
    // The data change with k while length and gap stay the same, so five passes must still count
    // one build for each operator.
    FitBulkThreePhase(ops, Samples(N, [k](int i) { return static_cast<float>(i * k); }), GAP, b,
                      err);
    FitBulkTwoPhase(ops, Samples(N, [k](int i) { return static_cast<float>(i * k); }), GAP, b, err);
    FitSpinHarmonic(ops, Samples(40, [k](int i) { return static_cast<float>(i + k); }), b);
  }
  EXPECT_EQ(ops.bulk_three_phase.builds, 1);
  EXPECT_EQ(ops.bulk_two_phase.builds, 1);
  EXPECT_EQ(ops.spin.builds, 1);
  // Three-phase: both columns orthogonal, the normal matrix diagonal.
  EXPECT_FLOAT_EQ(ops.bulk_three_phase.a(1, 1), 100);
  EXPECT_NEAR(ops.bulk_three_phase.a(1, 2), 0, 1e-2);
  // Another run starts from nothing.
  FitOperators other;
  EXPECT_FALSE(other.bulk_three_phase.built);
}

TEST(SpinFit, CosineAndSineWindows) {
  FitOperators ops;
  // One turn takes 32 samples, so the 40 samples cover a turn and a quarter. The phase is taken at
  // the middle of each sample, hence i - 0.5 in the signals.
  const double step = 2 * M_PI / 32;
  Vector2 b;
  FitSpinHarmonic(
      ops, Samples(40, [&](int i) { return static_cast<float>(std::cos((i - 0.5) * step)); }), b);
  EXPECT_NEAR(b(1), 1, 1e-5);
  EXPECT_NEAR(b(2), 0, 1e-5);
  FitSpinHarmonic(
      ops, Samples(40, [&](int i) { return static_cast<float>(std::sin((i - 0.5) * step)); }), b);
  EXPECT_NEAR(b(1), 0, 1e-5);
  EXPECT_NEAR(b(2), 1, 1e-5);
  // The constant 3 must leave no trace in the two amplitudes.
  FitSpinHarmonic(ops,
                  Samples(40,
                          [&](int i) {
                            return static_cast<float>(3 - 2 * std::cos((i - 0.5) * step) +
                                                      0.5 * std::sin((i - 0.5) * step));
                          }),
                  b);
  EXPECT_NEAR(b(1), -2, 1e-5);
  EXPECT_NEAR(b(2), 0.5, 1e-5);
  // Over one whole turn of 32 samples the squared cosines add up to 16, and so do the squared
  // sines.
  EXPECT_FLOAT_EQ(ops.spin.a(1, 1), 16);
  EXPECT_FLOAT_EQ(ops.spin.a(2, 2), 16);
}

TEST(RotateCoefPair, QuarterTurnAndCache) {
  RotationCache cache;
  float x = 1, y = 0;
  RotateCoefPair(cache, x, y, static_cast<float>(M_PI / 2));
  EXPECT_NEAR(x, 0, 1e-7);
  EXPECT_NEAR(y, 1, 1e-7);
  x = 2, y = 1;
  RotateCoefPair(cache, x, y, -0.349f);
  // The pair turns as x cos - y sin, x sin + y cos. A new angle must replace the cosine and sine
  // of the quarter turn before.
  EXPECT_NEAR(x, 2 * std::cos(-0.349) - std::sin(-0.349), 1e-6);
  EXPECT_NEAR(y, 2 * std::sin(-0.349) + std::cos(-0.349), 1e-6);
  EXPECT_FLOAT_EQ(cache.angle, -0.349f);
  x = 2, y = 1;
  // Angle 0 must also replace the cached angle: leftovers of -0.349 would not return 2 and 1.
  RotateCoefPair(cache, x, y, 0);
  EXPECT_FLOAT_EQ(x, 2);
  EXPECT_FLOAT_EQ(y, 1);
}

}  // namespace
}  // namespace lib
