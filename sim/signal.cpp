/*
 * Models the zero level and the converter on one random generator. Zero sets the offset and
 * restarts the drift clock, and Baseline reads both. Noise, Zero and Convert each draw from the
 * generator, so their call order shapes a seeded run.
 */
#include "sim/signal.h"

#include <cmath>

#include "sim/sample_words.h"

namespace sim {

SignalSource::SignalSource(const BridgeConfig& config)
    : config_(config), rng_(config.seed), offset_si_(config.unzeroed_offset_si) {}

double SignalSource::Baseline(double t) const {
  return offset_si_ + config_.drift_si_per_s * (t - zero_time_);
}

double SignalSource::Noise() {
  return config_.noise_si * unit_(rng_);
}

void SignalSource::Zero(double t) {
  offset_si_ = 0.3 * Noise();
  zero_time_ = t;
}

int SignalSource::Convert(double value_si, int range) {
  const double counts = value_si / RangeScale(config_.range_scale_constant, range) +
                        config_.noise_counts * unit_(rng_);
  // Far beyond the converter's span the exact count no longer matters.
  if (counts > 1e6) return 1000000;
  if (counts < -1e6) return -1000000;
  return static_cast<int>(std::nearbyint(counts));
}

bool SignalSource::Fits(double value_si, int range) const {
  return std::fabs(value_si) / RangeScale(config_.range_scale_constant, range) <= FULL_SCALE_COUNTS;
}

int SignalSource::BestRange(double value_si) const {
  // The scale grows tenfold per range, so the first fit is the most sensitive: 50000 counts in
  // range 1 are 5000 in range 2, which is chosen.
  for (int r = MIN_RANGE; r <= MAX_RANGE; ++r)
    if (Fits(value_si, r)) return r;
  return MAX_RANGE;
}

}  // namespace sim
