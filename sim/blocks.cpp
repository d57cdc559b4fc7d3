/*
 * Builds the timed words of a spin or bulk block: a range word, then one word per sample, with
 * in-band codes where they occur. Both builders divide susceptibility by a gain, add baseline and
 * noise, and convert at the current range. An automatic range chosen here is stored in RangeState.
 * The block's range is set after the last sample, so a block that ends early never gets it.
 */
#include "sim/blocks.h"

#include <cmath>
#include <numbers>

#include "sim/sample_words.h"

namespace sim {
namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;

// Adds a converted sample's word, or the out-of-range code that ends the block when the
// converter was overloaded. False when the block has ended.
bool AddSample(Block& block, double t, int counts) {
  // Exactly plus or minus OVERLOAD_COUNTS is still a valid sample.
  if (counts > OVERLOAD_COUNTS || counts < -OVERLOAD_COUNTS) {
    block.words.push_back({t, CODE_OUT_OF_RANGE});
    return false;
  }
  block.words.push_back({t, SampleWord(counts)});
  return true;
}

// Points lie at the middle of their steps, the first half a step from zero; i may run on past one
// period.
double Psi(int i) {
  return (i - 0.5) * TWO_PI / SPIN_POINTS_PER_PERIOD;
}

}  // namespace

double SpinSusceptibility(const SymmetricTensor& coil, double psi) {
  // Susceptibility repeats every half turn, so a full period of psi is 180 degrees of the spinner.
  const double phi = psi / 2;
  return coil.Along({std::cos(phi), std::sin(phi), 0});
}

Block BuildSpinBlock(const SymmetricTensor& coil, double start, RangeState& ranges,
                     SignalSource& signal, const BridgeConfig& config,
                     std::optional<InBandRequest> request) {
  const double delay = config.phase_deg * std::numbers::pi / 180;
  auto reading = [&](int i) { return SpinSusceptibility(coil, Psi(i) + delay) / config.spin_gain; };
  auto choose_range = [&](double t) {
    if (ranges.manual) return ranges.manual;
    double peak = 0;
    // Ranges on the largest reading of one period, baseline included but noise left out.
    for (int i = 1; i <= SPIN_POINTS_PER_PERIOD; ++i)
      peak = std::max(peak, std::fabs(reading(i) + signal.Baseline(t)));
    ranges.automatic = signal.BestRange(peak);
    return ranges.automatic;
  };

  Block block;
  double t = start;
  int range = choose_range(t);
  block.words.push_back({t, static_cast<int16_t>(range)});
  int count = SpinSampleCount(range);
  for (int i = 1; i <= count; ++i) {
    t += config.timing.spin_sample_s;
    if (request && request->position == i) {
      block.words.push_back({t, request->code});
      if (request->code != CODE_RESTART) return block;
      // Dropped before the count restarts; otherwise the same position would match again on every
      // pass and the loop would never end.
      request.reset();
      block.restarted = true;
      // Time runs on through a restart, and the new range word shares the restart code's time.
      range = choose_range(t);
      block.words.push_back({t, static_cast<int16_t>(range)});
      count = SpinSampleCount(range);
      i = 0;  // sampling starts again at the spinner's next index mark
      continue;
    }
    const int counts = signal.Convert(reading(i) + signal.Baseline(t) + signal.Noise(), range);
    if (!AddSample(block, t, counts)) return block;
  }
  block.range = range;
  return block;
}

Block BuildBulkBlock(const SymmetricTensor& coil, double start, RangeState& ranges,
                     SignalSource& signal, const BridgeConfig& config,
                     std::optional<InBandRequest> request) {
  const double level_in = coil.k11 / config.bulk_gain;
  const double period = config.timing.bulk_sample_s;
  const int quarter = BULK_HALF / 2;

  Block block;
  double section_start = start;
  bool two_phase = false;
  // Sampling starts with the item outside the coil, so the last automatic range is used until its
  // level can be judged.
  int range = ranges.manual ? ranges.manual : ranges.automatic;
  block.words.push_back({start, static_cast<int16_t>(range)});

  // Sample j of a section: whether the item is in and its time in sample periods.
  auto inside = [&](int j) {
    return two_phase ? j <= BULK_HALF : (j > quarter && j <= quarter + BULK_HALF);
  };
  // Each move of the item adds a gap: the first pass has two moves, in and out, the two-phase
  // section one.
  auto periods = [&](int j) {
    if (two_phase) return j + (j > BULK_HALF ? BULK_GAP_PERIODS : 0);
    return j + (j > quarter ? BULK_GAP_PERIODS : 0) +
           (j > quarter + BULK_HALF ? BULK_GAP_PERIODS : 0);
  };
  // The item is already in the coil, so the new section measures it first and then the empty coil,
  // with its clock starting at t. A manual range is kept and its word sent again.
  auto restart = [&](double t) {
    block.words.push_back({t, CODE_RESTART});
    block.restarted = true;
    if (!ranges.manual) ranges.automatic = range = signal.BestRange(level_in + signal.Baseline(t));
    block.words.push_back({t, static_cast<int16_t>(range)});
    two_phase = true;
    section_start = t;
  };

  for (int j = 1; j <= BULK_SAMPLES; ++j) {
    double t = section_start + periods(j) * period;
    if (request && request->position == j) {
      if (request->code != CODE_RESTART) {
        block.words.push_back({t, request->code});
        return block;
      }
      request.reset();
      restart(t);
      j = 0;
      continue;
    }
    // The first sample with the item in. A changed range puts the restart code in its place;
    // two_phase then keeps this test from running again.
    if (!two_phase && !ranges.manual && j == quarter + 1) {
      // The item has just come in: automatic ranging decides on its level.
      const int best = signal.BestRange(level_in + signal.Baseline(t));
      if (best != range) {
        restart(t);
        j = 0;
        continue;
      }
      ranges.automatic = best;
    }
    const double value = (inside(j) ? level_in : 0.0) + signal.Baseline(t) + signal.Noise();
    if (!AddSample(block, t, signal.Convert(value, range))) return block;
  }
  block.range = range;
  return block;
}

}  // namespace sim
