#pragma once
// The temperature programs' part of the shared main: the program on its variant table, with
// the port opened on the program's own line settings. Header only.

#include <utility>

#include "apps/app_main.h"
#include "platform/runtime.h"
#include "temperature/program.h"
#include "temperature/run_stages.h"
#include "temperature/startup.h"
#include "temperature/variant.h"

namespace apps {

inline int TemperatureAppMain(int argc, char** argv, AppSpec app,
                              const temperature::TemperatureVariant& variant) {
  app.run = [&variant](platform::Runtime& rt, PortOpener open_port) {
    temperature::TemperatureProgram program(rt, variant, std::move(open_port));
    temperature::InstallRunStages(program);
    temperature::RunTemperatureProgram(program);
  };
  return AppMain(argc, argv, app);
}

}  // namespace apps
