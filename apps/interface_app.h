#pragma once
// The older bridge's programs' part of the shared main: the program on its table, and for
// --simulate the BXM-4 behind its interface unit with the program's temperature unit, served
// by a demo operator who reads the screen. Header only.

#include <memory>
#include <string_view>
#include <utility>

#include "apps/app_main.h"
#include "apps/demo_bench.h"
#include "iface/older_program.h"
#include "platform/runtime.h"
#include "sim/interface_policy.h"
#include "sim/interface_unit.h"
#include "sim/screen_watcher.h"

namespace apps {

inline Simulation SimulateInterfaceBench(platform::Runtime& rt, platform::Renderer& terminal,
                                         std::string_view model) {
  return SimulateDemoBench<sim::InterfaceUnit, sim::InterfaceDemoPolicy>(
      rt, terminal, sim::DefaultInterfaceConfig(*sim::FindInterfaceVariant(model)));
}

inline int InterfaceAppMain(int argc, char** argv, AppSpec app,
                            const iface::OlderProgramVariant& variant, std::string_view model) {
  app.simulate = [model](platform::Runtime& rt, platform::Renderer& terminal) {
    return SimulateInterfaceBench(rt, terminal, model);
  };
  app.run = [&variant](platform::Runtime& rt, PortOpener open_port) {
    iface::OlderProgram older(rt, variant, std::move(open_port));
    iface::RunOlderProgram(older);
  };
  return AppMain(argc, argv, app);
}

}  // namespace apps
