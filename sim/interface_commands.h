#pragma once
// The commands an operator types to the older bridge's simulator: the front-panel settings,
// the cooling water, readings off the scale, faults on demand.

#include <string>
#include <string_view>

#include "sim/interface_unit.h"

namespace sim {

// Carries out one command line; returns the answer to show (an error text starts with
// "error:"). Blank lines and lines starting with "#" do nothing and answer "".
std::string ApplyInterfaceCommand(InterfaceUnit& unit, std::string_view line);

// The list of commands, for --help and "help".
const char* InterfaceCommandHelp();

}  // namespace sim
