#pragma once
// The bridge's analogue side: the zero level with its drift, the noise, and the converter that
// turns a susceptibility into counts of a range.

#include <random>

#include "sim/bridge_config.h"

namespace sim {

class SignalSource {
 public:
  // Keeps a reference to `config`, which must outlive it.
  explicit SignalSource(const BridgeConfig& config);

  // Zero level plus drift at time t (SI).
  double Baseline(double t) const;
  // One draw of the sample noise (SI).
  double Noise();
  // Zeroing at time t leaves a small residual of the zero level.
  void Zero(double t);
  // A value converted to counts of `range`, with the converter's own noise.
  int Convert(double value_si, int range);
  // The most sensitive range whose full scale holds |value_si|; MAX_RANGE when none does.
  int BestRange(double value_si) const;
  bool Fits(double value_si, int range) const;

 private:
  const BridgeConfig& config_;
  std::mt19937_64 rng_;
  std::normal_distribution<double> unit_{0.0, 1.0};
  double offset_si_;
  double zero_time_ = 0;
};

}  // namespace sim
