// MANVI: anisotropy of magnetic susceptibility of a static specimen measured in 15 directions.
//   manvi             talks to the bridge on COM1 or COM2 (item 1 of MANVI.SAV), or to none
//                     when item 6 holds -1 (the readings are typed)
//   manvi --simulate  the same program against the simulated bridge in this process

#include "manvi/manvi.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "manvi/program.h"
#include "platform/clock.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/serial_port.h"
#include "platform/simulated_port.h"
#include "platform/terminal.h"
#include "sim/bridge.h"
#include "sim/bridge_config.h"
#include "sim/demo_policy.h"

namespace {

void Usage(std::FILE* out) {
  std::fprintf(out,
               "usage: manvi [--simulate]\n"
               "  Runs in the current directory, which must hold MANVI.SAV and PAFA.SAV.\n"
               "  Without options the bridge is on COM1 or COM2 (item 1 of MANVI.SAV); the\n"
               "  environment variables COM1 and COM2 name their devices (default /dev/ttyS0\n"
               "  and /dev/ttyS1). With -1 in item 6 of MANVI.SAV no bridge is used and the\n"
               "  readings of the 15 directions are typed.\n"
               "  --simulate  a simulated bridge (without spinner) with a specimen, in this\n"
               "              process; the simulated operator places what the screen asks for.\n");
}

int Run(bool simulate) {
  std::unique_ptr<platform::Clock> clock = platform::MakeRealClock();
  platform::Terminal terminal;
  platform::TerminalSound sound(terminal);
  platform::Runtime rt(*clock, terminal, sound);

  sim::BridgeConfig config;
  config.model = sim::BridgeModel::Bxm5;
  sim::Bridge bridge(config);
  sim::DemoBenchPolicy policy(rt.screen());
  sim::WatchingRenderer watching(policy, &terminal);
  std::unique_ptr<platform::SerialPort> port;

  if (simulate) {
    bridge.SetPolicy(&policy);
    rt.SetRenderer(&watching);
  } else {
    rt.SetRenderer(&terminal);
  }
  auto open_port = [&](const std::string& com_name) -> platform::SerialPort& {
    if (simulate) {
      port = std::make_unique<platform::SimulatedPort>(*clock, bridge, platform::LINE_4800_8N1,
                                                       com_name + " (simulated)");
    } else {
      port = platform::OpenHostPort(com_name, platform::LINE_4800_8N1);
    }
    rt.WatchPort(*port);
    return *port;
  };

  manvi::Manvi program(rt, open_port);
  manvi::RegisterManviScreens(program);
  try {
    manvi::RunManvi(program);
  } catch (const platform::ProgramEnd& end) {
    return end.exit_code;
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool simulate = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--simulate") == 0) {
      simulate = true;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      Usage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "manvi: unknown option %s\n", argv[i]);
      Usage(stderr);
      return 2;
    }
  }
  try {
    return Run(simulate);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "manvi: %s\n", e.what());
    return 2;
  }
}
