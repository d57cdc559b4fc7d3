#pragma once
// The older programs' command layer: the temperature programs' exchange with the interface
// unit's classification in place of the bridge's. A reading is parsed into the program's
// reading; an overflowed or unbalanced reading is tolerated a limited number of times in a row
// (the point is measured again), one more switches the heating off and ends the program after
// the cool-down wait.

#include <cstdint>
#include <string_view>

#include "iface/reading.h"

namespace temperature {
class TemperatureProgram;
struct RunReading;
}  // namespace temperature

namespace iface {

struct InterfaceLinkVariant {
  std::string_view measure_command;  // "m" or "G"
  std::string_view unbalance_reply;
  int unbalance_repeat_limit;
  float overflow_repeat_limit;
};

// What the layer keeps between exchanges.
struct InterfaceLinkState {
  float reading_susceptibility = 0;  // SI, of the last accepted reading
  bool reading_accepted = false;     // the last exchange gave a reading
  InterfaceReplyKind last_kind = InterfaceReplyKind::Acknowledgement;
  int16_t unbalance_count = 0;
  float overflow_count = 0;
  void ClearRepeatCounts() {
    unbalance_count = 0;
    overflow_count = 0;
  }
};

inline constexpr double REPEAT_TONE_HZ = 1000;
inline constexpr double REPEAT_TONE_TICKS = 12;
inline constexpr float REPEAT_PAUSE_S = 5;

// Puts the interface unit's classification into the program's link. `state` outlives it.
void InstallInterfaceLink(temperature::TemperatureProgram& program,
                          const InterfaceLinkVariant& variant, InterfaceLinkState& state);

// The reading of a measuring pass: the measure command once. An overflowed or unbalanced
// reading has stepped the point back and is stored again with the last accepted reading, no
// line written; an acknowledgement is no reading at all: the point is measured again and
// nothing is stored.
temperature::RunReading ReadRunReading(temperature::TemperatureProgram& program,
                                       const InterfaceLinkVariant& variant,
                                       InterfaceLinkState& state);

// The classification of last_reply (the link's hook).
void ClassifyReply(temperature::TemperatureProgram& program, const InterfaceLinkVariant& variant,
                   InterfaceLinkState& state);

}  // namespace iface
