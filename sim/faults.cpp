/*
 * Builds faults and hands them out once each. The makers fill in only the fields their kind needs,
 * and FaultPlan::Take uses FaultAppliesTo to pick the fault for a command.
 */
#include "sim/faults.h"

namespace sim {

Fault MakeFault(FaultKind kind, std::string command) {
  Fault fault;
  fault.kind = kind;
  fault.command = std::move(command);
  return fault;
}

Fault InBandFault(int16_t code, int position, std::string command) {
  Fault fault = MakeFault(FaultKind::InBandCode, std::move(command));
  fault.code = code;
  fault.position = position;
  return fault;
}

Fault ReplyFault(std::string text, std::string command) {
  Fault fault = MakeFault(FaultKind::UnknownReply, std::move(command));
  fault.text = std::move(text);
  return fault;
}

bool FaultAppliesTo(const Fault& fault, const std::string& command) {
  // A named command decides alone; the defaults by kind below count only when none is named.
  if (!fault.command.empty()) return fault.command == command;
  switch (fault.kind) {
    case FaultKind::ZeroingError:
      return command == "Z";
    case FaultKind::InBandCode:
    case FaultKind::BlockSilence:
      return command == "A" || command == "B";
    case FaultKind::SensorOpen:
      return command == "T";
    default:
      return true;
  }
}

// Searches in the order of adding, so equal faults are used up one per call, oldest first; those
// that wait for another command are passed over and stay pending.
std::optional<Fault> FaultPlan::Take(FaultKind kind, const std::string& command) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (it->kind == kind && FaultAppliesTo(*it, command)) {
      Fault fault = *it;
      pending_.erase(it);
      return fault;
    }
  }
  return std::nullopt;
}

}  // namespace sim
