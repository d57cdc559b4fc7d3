#pragma once
// The older bridge's programs TEVIK45L, TEVIK44L, TEVIK44 and TEVIK45: the temperature
// machinery's table of each, with what only these programs have (the interface unit's link,
// its set-up commands and the TQ-4's initialisation).

#include <span>
#include <string_view>

#include "iface/interface_link.h"
#include "temperature/variant.h"

namespace iface {

// A set-up command of the interface unit, sent through SendCommand.
struct SetUpStep {
  std::string_view command;
  bool shown;       // its reply printed
  bool empty_line;  // an empty line after the reply
};

enum class UnitDialect { Tq5, Tq4 };

struct OlderProgramVariant {
  const temperature::TemperatureVariant& temperature;
  InterfaceLinkVariant link;
  UnitDialect dialect;
  // TQ-5 programs: the interface unit's set-up.
  std::span<const SetUpStep> setup_steps;
  // TQ-4 programs: the cooling-test setting wanted (" N" off, " C" on) and its text.
  std::string_view wanted_cooling_setting;
  std::string_view cooling_setting_text;
  float wait_after_interface_test_s;  // after the reply to "-" and the row remembered
  bool tq4_init_direct;               // "*" written and its "OK" required, else SendCommand
  float wait_before_init_s;           // after the initialisation text, before "*"
  int ready_blank_width;              // after "** TQ-4 READY"
  // The curve screen clears the repeat counters only while the unit is above 0 degrees.
  bool repeat_reset_above_zero_only;
};

extern const OlderProgramVariant TEVIK45L;
extern const OlderProgramVariant TEVIK44L;
extern const OlderProgramVariant TEVIK44;
extern const OlderProgramVariant TEVIK45;

// The older program whose machinery table is `variant`; null for the newer programs.
const OlderProgramVariant* OlderOf(const temperature::TemperatureVariant& variant);

}  // namespace iface
