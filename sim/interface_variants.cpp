/*
 * Holds the table that gives each set-up its reply texts and scales, and looks a set-up up by its
 * model name. The rows are filled by position, so a field added to or moved within the structure
 * must be matched in each of them.
 */
#include <string_view>

#include "sim/interface_config.h"

namespace sim {

// The first row is also the default of InterfaceConfig. The last two numbers are the sensor
// divisor and the heater digits per TQ-5 digit.
const InterfaceVariant INTERFACE_VARIANTS[4] = {
    {"bxm4-tq5-cryostat", "BXM-4 and TQ-5 with the cryostat (TEVIK45L)", TemperatureUnit::Tq5,
     HeatedVessel::Cryostat, "m", "** BXM-4 IS READY", "E1 BXM UNBALANCED", "E8 BAD COOLING",
     "** COOLING IS OK", "** TQ-5 READY", "** HEAT ", "E2 COMMAND ERROR", ' ', 10, 1},
    {"bxm4-tq4-cryostat", "BXM-4 and TQ-4 with the cryostat (TEVIK44L)", TemperatureUnit::Tq4,
     HeatedVessel::Cryostat, "G", "OK U", "E1", "E8", "OK", "OK", "OK", "E2", '0', 8, 4},
    {"bxm4-tq4-furnace", "BXM-4 and TQ-4 with the furnace (TEVIK44)", TemperatureUnit::Tq4,
     HeatedVessel::Furnace, "G", "OK U", "E1", "E8", "OK", "OK", "OK", "E2", '0', 8, 4},
    {"bxm4-tq5-furnace", "BXM-4 and TQ-5 with the furnace (TEVIK45)", TemperatureUnit::Tq5,
     HeatedVessel::Furnace, "m", "** BXM-4 IS READY", "E1 BXM UNBALANCED", "E8 BAD COOLING",
     "** COOLING IS OK", "** TQ-5 READY", "** HEAT ", "E2 COMMAND ERROR", ' ', 10, 1},
};

// The match is exact, including case; an unknown name gives null.
const InterfaceVariant* FindInterfaceVariant(std::string_view model) {
  for (const InterfaceVariant& v : INTERFACE_VARIANTS)
    if (v.model == model) return &v;
  return nullptr;
}

}  // namespace sim
