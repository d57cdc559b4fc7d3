#pragma once
// Means and scatter of repeated readings, as the holder measurement, the triple bulk reading and
// the two service tests compute them (single precision, the readings' own formulas).

#include <vector>

namespace arvik {

// Three readings of the holder: mean, and the scatter sqrt(|sum of squares - 3 mean^2| / 2).
struct MeanScatter {
  float mean = 0;
  float scatter = 0;
};
MeanScatter HolderMeanScatter(float sum, float sum_of_squares);

// The triple bulk reading: mean, each reading's deviation from it, and the standard deviation
// of the deviations.
struct TripleResult {
  float mean = 0;
  float mean_drift = 0;
  std::vector<float> deviation;
  float deviation_sd = 0;
};
TripleResult EvaluateTriple(const std::vector<float>& readings, const std::vector<float>& drifts);

// One test of the bulk test: readings r(0..n) and their drifts; reading 0 is shown but not
// counted. `n` must be at least 2.
struct BulkTestResult {
  float mean = 0;
  float mean_drift = 0;
  std::vector<float> deviation;  // d(0..n)
  std::vector<float> percent;    // p(0..n)
  float sd = 0;
  float relative_error = 0;  // percent
  float zero_level = 0;      // root mean square of readings 1..n
};
BulkTestResult EvaluateBulkTest(const std::vector<float>& readings,
                                const std::vector<float>& drifts);

// The anisotropy test over experiments 1..n (n >= 2).
struct SpinRepeatResult {
  float mean_cos = 0;
  float mean_sin = 0;
  float sd_cos = 0;
  float sd_sin = 0;
  float combined = 0;
};
SpinRepeatResult EvaluateSpinRepeat(int n, float sum_cos, float sum_sin, float sum_cos2,
                                    float sum_sin2);

}  // namespace arvik
