/*
 * Computes means, sample scatter and drifts for series of repeated readings, without touching
 * screen or files. The public functions all rest on Mean and SampleVariance, which work in double,
 * and add only what their own test needs. Series too short for a result give back the zero-filled
 * defaults instead of failing.
 */
#include "arvik/repeat_statistics.h"

#include <algorithm>
#include <cmath>

namespace arvik {

namespace {

// Added to the mean before it divides, as the readings' own formulas do.
constexpr double MEAN_GUARD = 1e-12;

double Mean(std::span<const float> values) {
  if (values.empty()) return 0;
  double sum = 0;
  for (float x : values) sum += x;
  return sum / static_cast<double>(values.size());
}

// The sample variance about `mean`, with the rounding left in the mean taken out again (the
// deviations then sum to zero); never negative.
double SampleVariance(std::span<const float> values, double mean) {
  const std::size_t n = values.size();
  if (n < 2) return 0;
  double sum = 0, squares = 0;
  for (float x : values) {
    const double d = x - mean;
    sum += d;
    squares += d * d;
  }
  const double count = static_cast<double>(n);
  // Readings 1, 2, 3 with a mean off by 0.1, at 2.1, give squares 2.03 and sum -0.3; 2.03 - 0.09 /
  // 3 = 2, divided by 2, is the true variance 1.
  return std::max(0.0, squares - sum * sum / count) / (count - 1);
}

}  // namespace

MeanScatter SampleMeanScatter(std::span<const float> readings) {
  MeanScatter r;
  r.mean = Mean(readings);
  r.scatter = std::sqrt(SampleVariance(readings, r.mean));
  return r;
}

TripleResult EvaluateTriple(std::span<const float> readings, std::span<const float> drifts) {
  TripleResult r;
  if (readings.empty()) return r;
  const MeanScatter m = SampleMeanScatter(readings);
  r.mean = m.mean;
  r.deviation_sd = m.scatter;
  r.mean_drift = Mean(drifts);
  for (float x : readings) r.deviation.push_back(x - r.mean);
  return r;
}

BulkTestResult EvaluateBulkTest(std::span<const float> readings, std::span<const float> drifts) {
  BulkTestResult r;
  if (readings.size() < 3) return r;
  const std::span<const float> counted = readings.subspan(1);
  const double n = static_cast<double>(counted.size());
  r.mean = Mean(counted);
  double drift_sum = 0;
  // Drift 0 belongs to the uncounted reading 0. The sum stops at the shorter list but is divided
  // by all counted readings, so a missing drift counts as 0.
  for (std::size_t i = 1; i < readings.size() && i < drifts.size(); ++i) drift_sum += drifts[i];
  r.mean_drift = drift_sum / n;
  for (float x : readings) {
    const double d = x - r.mean;
    r.deviation.push_back(d);
    // Keeps its sign, unlike the relative error below, which divides by the absolute value. The
    // guard avoids a division by zero when the mean is 0.
    r.percent.push_back(d / (r.mean + MEAN_GUARD) * 100);
  }
  r.sd = std::sqrt(SampleVariance(counted, r.mean));
  r.relative_error = r.sd / std::fabs(r.mean + MEAN_GUARD) * 100;
  double square_sum = 0;
  for (float x : counted) square_sum += static_cast<double>(x) * x;
  r.zero_level = std::sqrt(square_sum / n);
  return r;
}

SpinRepeatResult EvaluateSpinRepeat(std::span<const float> cos, std::span<const float> sin) {
  SpinRepeatResult r;
  if (cos.size() < 2 || sin.size() < 2) return r;
  r.mean_cos = Mean(cos);
  r.mean_sin = Mean(sin);
  const double vc = SampleVariance(cos, r.mean_cos);
  const double vs = SampleVariance(sin, r.mean_sin);
  r.sd_cos = std::sqrt(vc);
  r.sd_sin = std::sqrt(vs);
  r.combined = std::sqrt((vc + vs) / 2);
  return r;
}

}  // namespace arvik
