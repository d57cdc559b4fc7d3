#pragma once
// Means and scatter of repeated readings, as the holder measurement, the triple bulk reading and
// the two service tests compute them. The readings are singles; their statistics are carried in
// double from the deviations about the mean: a sum of squares less n mean^2 cancels when the
// scatter is small beside the mean. The callers round to single where a value is shown, stored
// or judged against its window.

#include <span>
#include <vector>

namespace arvik {

// Mean and sample standard deviation sqrt(sum of squared deviations / (n - 1)); the scatter is 0
// for fewer than two readings and for equal ones.
struct MeanScatter {
  double mean = 0;
  double scatter = 0;
};
MeanScatter SampleMeanScatter(std::span<const float> readings);

// The triple bulk reading: mean, each reading's deviation from it, and the standard deviation
// of the deviations.
struct TripleResult {
  double mean = 0;
  double mean_drift = 0;
  std::vector<double> deviation;
  double deviation_sd = 0;
};
TripleResult EvaluateTriple(std::span<const float> readings, std::span<const float> drifts);

// One test of the bulk test: readings r(0..n) and their drifts; reading 0 is shown but not
// counted. `n` must be at least 2.
struct BulkTestResult {
  double mean = 0;
  double mean_drift = 0;
  std::vector<double> deviation;  // d(0..n)
  std::vector<double> percent;    // p(0..n)
  double sd = 0;
  double relative_error = 0;  // percent
  double zero_level = 0;      // root mean square of readings 1..n
};
BulkTestResult EvaluateBulkTest(std::span<const float> readings, std::span<const float> drifts);

// The anisotropy test over the cosine and sine terms of experiments 1..n (n >= 2).
struct SpinRepeatResult {
  double mean_cos = 0;
  double mean_sin = 0;
  double sd_cos = 0;
  double sd_sin = 0;
  double combined = 0;
};
SpinRepeatResult EvaluateSpinRepeat(std::span<const float> cos, std::span<const float> sin);

}  // namespace arvik
