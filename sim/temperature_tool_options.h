#pragma once
// The temperature simulator tool's command line.

#include <optional>
#include <string>

#include "sim/interface_config.h"
#include "sim/temperature_device.h"

namespace sim {

struct TemperatureToolOptions {
  TemperatureDeviceConfig config;
  // The older bridge behind its interface unit (nullptr: the BXM-5 with the TQ-5).
  const InterfaceVariant* interface_model = nullptr;
  int range_position = 7;  // the older bridge's range selector
  std::string link;        // where the symlink to the pseudo-terminal goes
  bool help = false;
};

// Parses argv with getopt_long; on a mistake returns nullopt and says why in `error`.
std::optional<TemperatureToolOptions> ParseTemperatureToolOptions(int argc, char** argv,
                                                                  std::string& error);

const char* TemperatureToolUsage();

}  // namespace sim
