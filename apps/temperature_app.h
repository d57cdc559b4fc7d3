#pragma once
// The temperature programs' part of the shared main: the program on its variant table, with
// the port opened on the program's own line settings, and for --simulate the BXM-5 with the
// TQ-5 and a furnace or a cryostat, served by a demo operator who reads the screen. Header
// only.

#include <memory>
#include <utility>

#include "apps/app_main.h"
#include "apps/demo_bench.h"
#include "platform/runtime.h"
#include "sim/screen_watcher.h"
#include "sim/temperature_device.h"
#include "sim/temperature_policy.h"
#include "temperature/program.h"
#include "temperature/run_stages.h"
#include "temperature/startup.h"
#include "temperature/variant.h"

namespace apps {

inline Simulation SimulateTemperatureBench(platform::Runtime& rt, platform::Renderer& terminal,
                                           temperature::UnitKind unit) {
  return SimulateDemoBench<sim::TemperatureDevice, sim::TemperatureDemoPolicy>(
      rt, terminal,
      sim::RunBenchConfig(unit == temperature::UnitKind::Cryostat ? sim::Attachment::Cryostat
                                                                  : sim::Attachment::Furnace));
}

inline int TemperatureAppMain(int argc, char** argv, AppSpec app,
                              const temperature::TemperatureVariant& variant) {
  app.simulate = [&variant](platform::Runtime& rt, platform::Renderer& terminal) {
    return SimulateTemperatureBench(rt, terminal, variant.unit);
  };
  app.run = [&variant](platform::Runtime& rt, PortOpener open_port) {
    temperature::TemperatureProgram program(rt, variant, std::move(open_port));
    temperature::InstallRunStages(program);
    temperature::RunTemperatureProgram(program);
  };
  return AppMain(argc, argv, app);
}

}  // namespace apps
