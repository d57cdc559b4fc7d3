#pragma once
// What the measuring programs do with the bridge's blocks, rebuilt here from the library's fits
// so that the simulator can be checked against them: spin terms with gain, phase and holder
// correction, bulk values, calibration of the standard.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lib/fits.h"
#include "sim/sample_words.h"
#include "tests/sim/bridge_fixture.h"

namespace sim::testing {

struct DecodedBlock {
  int range = 0;
  bool restarted = false;
  std::vector<float> samples;
};

inline DecodedBlock Decode(const std::string& bytes) {
  DecodedBlock block;
  const auto words = Words(bytes, LINE);
  std::size_t i = 0;
  while (i < words.size()) {
    block.range = words[i++];
    block.samples.clear();
    while (i < words.size() && words[i] != CODE_RESTART) {
      const int16_t w = words[i++];
      if (w == CODE_OUT_OF_RANGE || w == CODE_E4 || w == CODE_E9) {
        block.range = 0;
        return block;
      }
      block.samples.push_back(static_cast<float>(static_cast<int16_t>(w - SAMPLE_OFFSET)));
    }
    if (i < words.size()) {
      block.restarted = true;
      ++i;  // the restart code: a new range word follows
    }
  }
  return block;
}

inline float Scale(float range_scale_constant, int range) {
  return range_scale_constant * static_cast<float>(std::pow(10.0, range - 5)) / 7000.0f;
}

// The calibration values in memory (what a program's settings carry).
struct Calibration {
  float bulk_gain = 1;
  float spin_gain = 1;
  float delta = 0;  // radians
  float holder = 0, holder_c = 0, holder_s = 0;
  float range_scale_constant = 1;
};

struct SpinTerms {
  int range = 0;
  float cos1 = 0, cos2 = 0, sin1 = 0, sin2 = 0;
  float MeanCos() const { return (cos1 + cos2) / 2; }
  float MeanSin() const { return (sin1 + sin2) / 2; }
};

class ProgramChain {
 public:
  explicit ProgramChain(BridgeOnLine& line) : line_(line) {}

  SpinTerms Spin(const Calibration& cal) {
    const DecodedBlock block = Decode(line_.Exchange("A").bytes);
    SpinTerms terms;
    terms.range = block.range;
    if (block.range == 0) return terms;
    const int revs = SpinPeriods(block.range);
    EXPECT_EQ(static_cast<int>(block.samples.size()), 32 * revs + 8);
    const int half = revs / 2;
    const float scale = cal.spin_gain * Scale(cal.range_scale_constant, block.range);
    for (int k = 1; k <= revs; ++k) {
      lib::Vector window(40);
      for (int j = 1; j <= 40; ++j) window(j) = block.samples[(k - 1) * 32 + j - 1];
      lib::Vector2 b;
      lib::FitSpinHarmonic(fits_, window, b);
      float x = scale * b(1), y = scale * b(2);
      lib::RotateCoefPair(fits_.rotation, x, y, cal.delta);
      x -= cal.holder_c;
      y -= cal.holder_s;
      (k <= half ? terms.cos1 : terms.cos2) += x;
      (k <= half ? terms.sin1 : terms.sin2) += y;
    }
    terms.cos1 /= half;
    terms.cos2 /= half;
    terms.sin1 /= half;
    terms.sin2 /= half;
    return terms;
  }

  // The bulk reading with the bulk gain applied (holder not subtracted); range 0: no reading.
  float Bulk(const Calibration& cal, int* range = nullptr, bool* restarted = nullptr) {
    const DecodedBlock block = Decode(line_.Exchange("B").bytes);
    if (range) *range = block.range;
    if (restarted) *restarted = block.restarted;
    if (block.range == 0) return 0;
    EXPECT_EQ(block.samples.size(), 400u);
    lib::Vector y(400);
    for (int i = 1; i <= 400; ++i) y(i) = block.samples[static_cast<std::size_t>(i - 1)];
    lib::Vector2 b;
    float err = 0;
    if (block.restarted)
      lib::FitBulkTwoPhase(fits_, y, 400, b, err);
    else
      lib::FitBulkThreePhase(fits_, y, 400, b, err);
    return b(1) * Scale(cal.range_scale_constant, block.range) * cal.bulk_gain;
  }

  // The spinning program's calibration: fixed range 4, raw bulk and spin of the standard.
  Calibration CalibrateSpinning(float etalb, float etala) {
    Calibration raw;
    line_.Exchange("4");
    line_.bench().LoadStandard();
    const float bulk = Bulk(raw);
    const SpinTerms spin = Spin(raw);
    line_.Exchange("R");
    const float c = spin.MeanCos(), s = spin.MeanSin();
    Calibration cal;
    cal.delta = std::atan2(-s, c);
    cal.bulk_gain = etalb / (bulk + 1e-8f);
    cal.spin_gain = (etalb - etala) / 2 / (std::sqrt(c * c + s * s) + 1e-12f);
    return cal;
  }

  // Holder values: the empty holder's bulk and spin terms with the calibration applied.
  void MeasureHolder(Calibration& cal) {
    line_.bench().LoadHolder();
    Calibration plain = cal;
    plain.holder = plain.holder_c = plain.holder_s = 0;
    cal.holder = Bulk(plain);
    const SpinTerms spin = Spin(plain);
    cal.holder_c = spin.MeanCos();
    cal.holder_s = spin.MeanSin();
  }

 private:
  BridgeOnLine& line_;
  lib::FitOperators fits_;
};

}  // namespace sim::testing
