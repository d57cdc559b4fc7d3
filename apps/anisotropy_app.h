#pragma once
// The anisotropy programs' part of the shared main: the bridge that --simulate puts on the
// line with the simulated operator who places what the screen asks for, and their 4800 8N1
// port. Header only.

#include <memory>
#include <string>

#include "apps/app_main.h"
#include "apps/demo_bench.h"
#include "arvik/shell.h"
#include "sim/bridge.h"
#include "sim/bridge_config.h"
#include "sim/demo_policy.h"

namespace apps {

// The simulated bridge with its demo operator; the operator reads every rendered screen.
inline Simulation SimulateBridge(platform::Runtime& rt, platform::Renderer& terminal,
                                 const sim::BridgeConfig& config) {
  return SimulateDemoBench<sim::Bridge, sim::DemoBenchPolicy>(rt, terminal, config);
}

// The shell's port opener on the anisotropy programs' line.
inline arvik::Shell::PortOpener AnisotropyPort(PortOpener open_port) {
  return [open_port](const std::string& com_name) -> platform::SerialPort& {
    return open_port(com_name, platform::LINE_4800_8N1);
  };
}

}  // namespace apps
