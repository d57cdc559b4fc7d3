#include "arvik/repeat_statistics.h"

#include <cmath>

namespace arvik {

namespace {
constexpr float MEAN_GUARD = 1e-12f;
}

MeanScatter HolderMeanScatter(float sum, float sum_of_squares) {
  MeanScatter r;
  r.mean = sum / 3;
  float v = (sum_of_squares - 3 * r.mean * r.mean) / 2;
  r.scatter = std::sqrt(std::fabs(v));
  return r;
}

TripleResult EvaluateTriple(const std::vector<float>& readings, const std::vector<float>& drifts) {
  TripleResult r;
  const float n = static_cast<float>(readings.size());
  if (readings.empty()) return r;
  float sum = 0, drift_sum = 0;
  for (float x : readings) sum += x;
  for (float d : drifts) drift_sum += d;
  r.mean = sum / n;
  r.mean_drift = drift_sum / n;
  float squares = 0;
  for (float x : readings) {
    float d = x - r.mean;
    r.deviation.push_back(d);
    squares += d * d;
  }
  if (readings.size() > 1) r.deviation_sd = std::sqrt(squares / (n - 1));
  return r;
}

BulkTestResult EvaluateBulkTest(const std::vector<float>& readings,
                                const std::vector<float>& drifts) {
  BulkTestResult r;
  if (readings.size() < 3) return r;
  const std::size_t last = readings.size() - 1;
  const float n = static_cast<float>(last);
  float sum = 0, drift_sum = 0;
  for (std::size_t i = 1; i <= last; ++i) {
    sum += readings[i];
    if (i < drifts.size()) drift_sum += drifts[i];
  }
  r.mean = sum / n;
  r.mean_drift = drift_sum / n;
  float deviation_sum = 0, square_sum = 0;
  for (std::size_t i = 0; i <= last; ++i) {
    float d = readings[i] - r.mean;
    r.deviation.push_back(d);
    r.percent.push_back(d / (r.mean + MEAN_GUARD) * 100);
    if (i >= 1) {
      deviation_sum += d * d;
      square_sum += readings[i] * readings[i];
    }
  }
  r.sd = std::sqrt(deviation_sum / (n - 1));
  r.relative_error = r.sd / std::fabs(r.mean + MEAN_GUARD) * 100;
  r.zero_level = std::sqrt(square_sum / n);
  return r;
}

SpinRepeatResult EvaluateSpinRepeat(int n, float sum_cos, float sum_sin, float sum_cos2,
                                    float sum_sin2) {
  SpinRepeatResult r;
  if (n < 2) return r;
  const float fn = static_cast<float>(n);
  r.mean_cos = sum_cos / fn;
  r.mean_sin = sum_sin / fn;
  float vc = std::fabs(sum_cos2 - fn * r.mean_cos * r.mean_cos) / (fn - 1);
  float vs = std::fabs(sum_sin2 - fn * r.mean_sin * r.mean_sin) / (fn - 1);
  r.sd_cos = std::sqrt(vc);
  r.sd_sin = std::sqrt(vs);
  r.combined = std::sqrt((vc + vs) / 2);
  return r;
}

}  // namespace arvik
