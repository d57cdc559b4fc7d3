#pragma once
// The older bridge BXM-4 behind its interface unit, with a temperature unit on the same line:
// four laboratory set-ups, each with its own dialect of the interface unit. The set-ups with
// the TQ-5 answer in the long "** ..." texts; those with the TQ-4 in short codes.

#include <cstdint>
#include <string_view>

#include "sim/temperature_device.h"

namespace sim {

enum class TemperatureUnit { Tq4, Tq5 };
enum class HeatedVessel { Cryostat, Furnace };

// One set-up: its name on the simulator tool and the interface unit's dialect.
struct InterfaceVariant {
  std::string_view model;        // --model value of the simulator tool
  std::string_view description;  // for --help
  TemperatureUnit unit;
  HeatedVessel vessel;
  std::string_view measure_command;     // "m" or "G"
  std::string_view interface_ok_reply;  // the interface unit's acknowledgement ("u" or "-")
  std::string_view unbalance_reply;
  std::string_view bad_cooling_reply;
  std::string_view cooling_ok_reply;
  std::string_view unit_ready_reply;  // answer to the temperature unit's initialisation
  std::string_view heater_reply;      // answer to "H" and its four digits (the TQ-5 adds them)
  std::string_view command_error_reply;
  char range_pad;      // how the reading writes a range index below 10: ' ' or '0'
  int sensor_divisor;  // raw units of the "T" reading per ohm
  // Heater digits that give the power one digit of the TQ-5 gives.
  int power_digits_per_tq5_digit;
};

// The four set-ups, in the order of the tool's --help.
extern const InterfaceVariant INTERFACE_VARIANTS[4];
const InterfaceVariant* FindInterfaceVariant(std::string_view model);

// The sensitivity of each position 1-11 of the bridge's range selector: SI per display digit
// is the factor times 1e-6.
inline constexpr int RANGE_POSITIONS = 11;
inline constexpr double RANGE_FACTORS[RANGE_POSITIONS] = {.05, .1, .2, .5, 1,  2,
                                                          5,   10, 20, 50, 100};
// The display's largest reading; beyond it the display shows it and the reading overflowed.
inline constexpr int DISPLAY_LIMIT = 1999;

struct InterfaceTiming {
  double reply_latency_s = 0.05;  // command to first reply byte, quick commands
  double reading_s = 2.0;         // the bridge's measuring time for one reading
  double tq5_init_s = 3.0;        // "#"
  double tq4_init_s = 2.0;        // "*"
  double sensor_s = 0.3;          // "T"
  double heater_s = 0.2;          // from the fourth digit of "H" to the reply
};

struct InterfaceConfig {
  const InterfaceVariant* variant = &INTERFACE_VARIANTS[0];
  double noise_si = 2e-8;  // standard deviation of one reading
  uint64_t seed = 1;
  InterfaceTiming timing;
  // The vessel, the sensor and the specimen: the same physics as the newer set-ups. The
  // attachment is the variant's vessel.
  TemperatureDeviceConfig temperature;
};

}  // namespace sim
