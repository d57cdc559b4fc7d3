// ARVIK: anisotropy of magnetic susceptibility of a spinning specimen.
//   arvik             talks to the bridge on COM1 or COM2 (item 1 of ARVIK.SAV)
//   arvik --simulate  the same program against the simulated bridge in this process

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "arvik/program.h"
#include "arvik/shell.h"
#include "arvik/startup.h"
#include "arvik/variant.h"
#include "platform/clock.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/serial_port.h"
#include "platform/simulated_port.h"
#include "platform/terminal.h"
#include "sim/bridge.h"
#include "sim/demo_policy.h"

namespace {

void Usage(std::FILE* out) {
  std::fprintf(out,
               "usage: arvik [--simulate]\n"
               "  Runs in the current directory, which must hold ARVIK.SAV and PAFA.SAV.\n"
               "  Without options the bridge is on COM1 or COM2 (item 1 of ARVIK.SAV); the\n"
               "  environment variables COM1 and COM2 name their devices (default /dev/ttyS0\n"
               "  and /dev/ttyS1).\n"
               "  --simulate  a simulated bridge with a specimen, in this process; the\n"
               "              simulated operator places what the screen asks for.\n");
}

int Run(bool simulate) {
  std::unique_ptr<platform::Clock> clock = platform::MakeRealClock();
  platform::Terminal terminal;
  platform::TerminalSound sound(terminal);
  platform::Runtime rt(*clock, terminal, sound);

  sim::Bridge bridge;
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

  arvik::Shell shell(rt, arvik::ARVIK_VARIANT, open_port);
  arvik::RegisterArvikScreens(shell);
  try {
    arvik::RunProgram(shell);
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
      std::fprintf(stderr, "arvik: unknown option %s\n", argv[i]);
      Usage(stderr);
      return 2;
    }
  }
  try {
    return Run(simulate);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "arvik: %s\n", e.what());
    return 2;
  }
}
