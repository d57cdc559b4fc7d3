#pragma once
// The bridge's range and zeroing commands, the same in every simulated BXM-5: "R" (automatic
// range), "1"-"4" (manual range), "Z" (zeroing, which a fault can make fail).

#include <optional>
#include <string>

#include "sim/blocks.h"
#include "sim/faults.h"
#include "sim/signal.h"

namespace sim {

struct TimedReply {
  double at;  // when its first byte goes out
  std::string line;
};

// Carries out `command` received at t when it is one of these; nullopt otherwise.
std::optional<TimedReply> RangeOrZeroing(const std::string& command, double t, double latency_s,
                                         double zeroing_s, RangeState& ranges, SignalSource& signal,
                                         FaultPlan& faults);

}  // namespace sim
