#pragma once
// Faults on demand. Each fault spoils one answer of the bridge and is then used up; a fault may
// wait for a given command, otherwise it takes the next command that it can spoil.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class FaultKind {
  Silence,       // no answer at all
  LateReply,     // the whole answer comes delay_s later
  Unterminated,  // the reply line ends after its CR; no block follows
  WrongLength,   // the reply line is `length` bytes long in all; no block follows
  UnknownReply,  // the reply line carries `text`; no block follows
  ZeroingError,  // "Z" ends with "E7 ZEROING ERROR" (waits for "Z")
  InBandCode,    // the next block carries `code` at sample `position` (waits for "A" or "B")
  ReceiveError,  // byte `position` of the answer arrives damaged
  BlockSilence,  // the next block stops after sample `position` (waits for "A" or "B")
  LoneLf,        // the reply line is a lone LF; no block follows
  EndlessLine,   // the reply line never ends: characters keep coming with no LF
  BadCooling,    // the reply is "E8 BAD COOLING" (the device asks only for classified replies)
  SensorOpen,    // the sensor reads below its minimum resistance (waits for "T")
  // Faults of the older bridge's readings (they wait for the measure command named):
  MalformedReading,  // a digit of the reading is damaged
  RangeIndex,        // the reading carries range index `code`
};

struct Fault {
  FaultKind kind = FaultKind::Silence;
  std::string command;  // empty: the next command the fault can spoil
  double delay_s = 0;
  int length = 0;
  std::string text;
  int16_t code = 0;
  int position = 1;  // 1-based
};

class FaultPlan {
 public:
  void Add(Fault fault) { pending_.push_back(std::move(fault)); }
  void Clear() { pending_.clear(); }
  const std::vector<Fault>& Pending() const { return pending_; }
  // Takes the first pending fault of `kind` that applies to `command`.
  std::optional<Fault> Take(FaultKind kind, const std::string& command);

 private:
  std::vector<Fault> pending_;
};

Fault MakeFault(FaultKind kind, std::string command = {});
Fault InBandFault(int16_t code, int position, std::string command = {});
// A reply line of its own text ("E5 SENSOR ERROR" to "T", "0" to "XP1").
Fault ReplyFault(std::string text, std::string command = {});

// What a fault waits for when no command is named.
bool FaultAppliesTo(const Fault& fault, const std::string& command);

}  // namespace sim
