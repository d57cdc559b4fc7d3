/*
 * Maps a command to a reply line and its send time, changing the range or zero level on the way;
 * nullopt lets the caller try its own commands.
 */
#include "sim/range_commands.h"

#include "sim/replies.h"

namespace sim {

std::optional<TimedReply> RangeOrZeroing(const std::string& command, double t, double latency_s,
                                         double zeroing_s, RangeState& ranges, SignalSource& signal,
                                         FaultPlan& faults) {
  if (command == "R") {
    ranges.manual = 0;
    return TimedReply{t + latency_s, ReplyLine(REPLY_AUTO_RANGE)};
  }
  if (command.size() == 1 && command[0] >= '1' && command[0] <= '4') {
    ranges.manual = command[0] - '0';
    return TimedReply{t + latency_s, ReplyLine(REPLY_MANUAL_RANGE)};
  }
  if (command != "Z") return std::nullopt;
  const double end = t + zeroing_s;
  // A failed zeroing takes as long as a good one but returns before Zero, so the old zero level
  // stays.
  if (faults.Take(FaultKind::ZeroingError, command))
    return TimedReply{end, ReplyLine(REPLY_ZEROING_ERROR)};
  signal.Zero(end);
  return TimedReply{end, ReplyLine(REPLY_END_OF_ZEROING)};
}

}  // namespace sim
