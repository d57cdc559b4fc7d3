#pragma once
// The sample blocks a measurement produces: each word with the time the bridge has it ready.
//
// A spin block samples the susceptibility along the field 32 times per signal period while the
// spinner turns; the susceptibility repeats every half turn, so one period of the signal (what
// the programs call a revolution) is half a turn of the spinner. The instrument delays the
// signal by its phase shift and reads it 1 / spin_gain of its size.
//
// A bulk block is 100 samples with the coil empty, the move (400 sample periods), 200 samples
// with the item in, the move back and 100 samples empty again. In automatic range the bridge
// starts in the range of the last reading; when the item comes in and needs another range, it
// sends the restart code and a new range word and measures again with the item already in:
// 200 samples in, the move, 200 samples out.

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/bridge_config.h"
#include "sim/signal.h"
#include "sim/tensor.h"

namespace sim {

struct TimedWord {
  double t;
  int16_t word;
};

// An in-band code asked for at sample `position` (1-based, counted after the range word).
struct InBandRequest {
  int16_t code;
  int position;
};

struct RangeState {
  int manual = 0;     // 1-4 chosen by command, 0 = automatic
  int automatic = 1;  // where automatic ranging starts the next block
};

struct Block {
  std::vector<TimedWord> words;
  int range = 0;  // the last range word, 0 when the block was abandoned by a code
  bool restarted = false;
};

Block BuildSpinBlock(const SymmetricTensor& coil, double start, RangeState& ranges,
                     SignalSource& signal, const BridgeConfig& config,
                     std::optional<InBandRequest> request);
Block BuildBulkBlock(const SymmetricTensor& coil, double start, RangeState& ranges,
                     SignalSource& signal, const BridgeConfig& config,
                     std::optional<InBandRequest> request);

// The susceptibility along the field at spin sample i (1-based) before gain, phase and zero level
// are applied: the field direction at the spinner angle phi = psi / 2, psi = (i - 1/2) 2 pi / 32.
double SpinSusceptibility(const SymmetricTensor& coil, double psi);

}  // namespace sim
