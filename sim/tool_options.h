#pragma once
// The simulator tool's command line.

#include <optional>
#include <string>
#include <vector>

#include "sim/bench.h"
#include "sim/bridge_config.h"

namespace sim {

struct ToolOptions {
  BridgeConfig config;
  Bench bench;
  std::string link;  // where the symlink to the pseudo-terminal goes
  bool help = false;
};

// Parses the arguments after the program name; on a mistake returns nullopt and says why in
// `error`.
std::optional<ToolOptions> ParseToolOptions(const std::vector<std::string>& args,
                                            std::string& error);

const char* ToolUsage();

}  // namespace sim
