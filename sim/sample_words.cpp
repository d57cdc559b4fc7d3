/*
 * Derives block lengths and scales from the range and packs samples into byte pairs.
 */
#include "sim/sample_words.h"

#include <cmath>

namespace sim {

int SpinPeriods(int range) {
  static constexpr int PERIODS[] = {16, 14, 12, 10};
  // Outside the ranges SpinSampleCount is left with 8; range 1 gives 32 x 16 + 8 = 520.
  if (range < MIN_RANGE || range > MAX_RANGE) return 0;
  return PERIODS[range - 1];
}

int SpinSampleCount(int range) {
  // 32 x periods + 8 is already whole: no rounding question arises.
  return SPIN_POINTS_PER_PERIOD * SpinPeriods(range) + SPIN_POINTS_PER_PERIOD / 4;
}

double RangeScale(double range_scale_constant, int range) {
  return range_scale_constant * std::pow(10.0, range - 5) / 7000.0;
}

void AppendWord(std::string& bytes, int16_t word) {
  // Going through unsigned keeps the sign out of the shift: -2 becomes 0xFFFE and goes out as FE,
  // then FF.
  const auto u = static_cast<uint16_t>(word);
  bytes.push_back(static_cast<char>(u & 0xFF));
  bytes.push_back(static_cast<char>(u >> 8));
}

int16_t SampleWord(int sample) {
  return static_cast<int16_t>(sample + SAMPLE_OFFSET);
}

}  // namespace sim
