// ARVIK: anisotropy of magnetic susceptibility of a spinning specimen.
//   arvik             talks to the bridge on COM1 or COM2 (item 1 of ARVIK.SAV)
//   arvik --simulate  the same program against the simulated bridge in this process

#include <utility>

#include "apps/anisotropy_app.h"
#include "arvik/program.h"
#include "arvik/shell.h"
#include "arvik/startup.h"
#include "arvik/variant.h"
#include "platform/runtime.h"

int main(int argc, char** argv) {
  apps::AppSpec app;
  app.name = "arvik";
  app.usage =
      "usage: arvik [--simulate]\n"
      "  Runs in the current directory, which must hold ARVIK.SAV and PAFA.SAV.\n"
      "  Without options the bridge is on COM1 or COM2 (item 1 of ARVIK.SAV); the\n"
      "  environment variables COM1 and COM2 name their devices (default /dev/ttyS0\n"
      "  and /dev/ttyS1).\n"
      "  --simulate  a simulated bridge with a specimen, in this process; the\n"
      "              simulated operator places what the screen asks for.\n";
  app.simulate = [](platform::Runtime& rt, platform::Renderer& terminal) {
    return apps::SimulateBridge(rt, terminal, sim::BridgeConfig{});
  };
  app.run = [](platform::Runtime& rt, apps::PortOpener open_port) {
    arvik::Shell shell(rt, arvik::ARVIK_VARIANT, apps::AnisotropyPort(std::move(open_port)));
    arvik::RegisterArvikScreens(shell);
    arvik::RunProgram(shell);
  };
  return apps::AppMain(argc, argv, app);
}
