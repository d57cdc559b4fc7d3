#pragma once
// A bench that shows the empty holder with scripted values, one per measurement, and an
// instrument without noise or drift that resolves them finely: the readings of repeat tests are
// then the values a test chooses, as far as the converter resolves them.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "sim/bench.h"
#include "sim/bridge_config.h"

namespace harness {

// The holder for each measurement in turn: a bulk value for every "B", a cosine and a sine term
// for every "A" (the last repeats when the script runs out).
class HolderScript : public sim::BenchPolicy {
 public:
  HolderScript(std::vector<double> bulk, std::vector<std::pair<double, double>> spin)
      : bulk_(std::move(bulk)), spin_(std::move(spin)) {}
  void BeforeMeasurement(sim::Bench& bench, char command) override {
    bench.LoadHolder();
    if (command == 'B' && !bulk_.empty()) {
      const double v = bulk_[std::min(next_bulk_++, bulk_.size() - 1)];
      bench.holder = {v, v, v, 0, 0, 0};
    } else if (command == 'A' && !spin_.empty()) {
      // In the coil frame the cosine term is (K11 - K22) / 2 and the sine term K12; without an
      // isotropic part the spin block stays on the finest range.
      const auto [c, s] = spin_[std::min(next_spin_++, spin_.size() - 1)];
      bench.holder = {c, -c, 0, s, 0, 0};
    }
  }

 private:
  std::vector<double> bulk_;
  std::vector<std::pair<double, double>> spin_;
  std::size_t next_bulk_ = 0, next_spin_ = 0;
};

// Range 1 of the exact instrument just spans 8e-6 SI: it resolves holder readings to 1.14e-9.
// The program's settings carry the same range constant and a bulk gain of 1.
inline constexpr double EXACT_RANGE_CONSTANT = 0.0801;
inline constexpr double EXACT_RESOLUTION = EXACT_RANGE_CONSTANT * 1e-4 / 7000;

inline sim::BridgeConfig ExactBridge(sim::BridgeModel model = sim::BridgeModel::Bxm5s) {
  sim::BridgeConfig config;
  config.model = model;
  config.bulk_gain = 1.0;
  config.noise_si = 0;
  config.noise_counts = 0;
  config.drift_si_per_s = 0;
  config.unzeroed_offset_si = 0;
  config.range_scale_constant = EXACT_RANGE_CONSTANT;
  return config;
}

// A table row of scripted bulk values.
struct BulkScriptCase {
  const char* name;
  std::vector<double> bulk;
};

// The readings are the scripted values as far as the converter resolves them: a case is the one
// its name says.
inline void ExpectScripted(const std::vector<float>& readings, const std::vector<double>& script) {
  ASSERT_EQ(readings.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i)
    EXPECT_NEAR(readings[i], script[i], EXACT_RESOLUTION) << "reading " << i;
}

}  // namespace harness
