#pragma once
// The short commands an operator types to the simulator tool: what is in the coil, the items'
// values, faults on demand.

#include <string>
#include <string_view>
#include <vector>

#include "sim/bridge.h"

namespace sim {

// Carries out one command line; returns the answer to show (an error text starts with
// "error:"). Blank lines and lines starting with "#" do nothing and answer "".
std::string ApplyBenchCommand(Bridge& bridge, std::string_view line);

// Carries out "fault ..." (words[0] is "fault") on a fault plan; the answer as above.
std::string ApplyFaultCommand(FaultPlan& plan, std::vector<std::string> words);

// The list of commands, for --help and "help".
const char* BenchCommandHelp();

// What is in the coil, in words ("specimen, spin axis 2").
std::string DescribeBench(const Bench& bench);

}  // namespace sim
