#pragma once
// The commands an operator types to the temperature simulator tool: what hangs on the unit,
// nitrogen and argon, what is in the coil, faults on demand.

#include <optional>
#include <string>
#include <string_view>

#include "sim/temperature_device.h"

namespace sim {

// Carries out one command line; returns the answer to show (an error text starts with
// "error:"). Blank lines and lines starting with "#" do nothing and answer "".
std::string ApplyTemperatureCommand(TemperatureDevice& device, std::string_view line);

const char* TemperatureCommandHelp();

// The bench in words: unit, temperature, heater power, nitrogen and argon, coil load.
std::string DescribeTemperatureBench(TemperatureDevice& device);

// The words of the commands and options: "furnace", "cryostat", "none"; "nothing", "empty",
// "standard", "specimen"; "ferri", "lowtemp".
std::optional<Attachment> ParseAttachment(std::string_view word);
std::optional<CoilLoad> ParseCoilLoad(std::string_view word);
std::optional<TemperatureSpecimen> ParseSpecimen(std::string_view word);

}  // namespace sim
