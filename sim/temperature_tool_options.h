#pragma once
// The temperature simulator tool's command line.

#include <optional>
#include <string>

#include "sim/temperature_device.h"

namespace sim {

struct TemperatureToolOptions {
  TemperatureDeviceConfig config;
  std::string link;  // where the symlink to the pseudo-terminal goes
  bool help = false;
};

// Parses argv with getopt_long; on a mistake returns nullopt and says why in `error`.
std::optional<TemperatureToolOptions> ParseTemperatureToolOptions(int argc, char** argv,
                                                                  std::string& error);

const char* TemperatureToolUsage();

}  // namespace sim
