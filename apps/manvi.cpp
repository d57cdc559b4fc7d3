// MANVI: anisotropy of magnetic susceptibility of a static specimen measured in 15 directions.
//   manvi             talks to the bridge on COM1 or COM2 (item 1 of MANVI.SAV), or to none
//                     when item 6 holds -1 (the readings are typed)
//   manvi --simulate  the same program against the simulated bridge in this process

#include "manvi/manvi.h"

#include <utility>

#include "apps/anisotropy_app.h"
#include "manvi/program.h"
#include "platform/runtime.h"
#include "sim/bridge_config.h"

int main(int argc, char** argv) {
  apps::AppSpec app;
  app.name = "manvi";
  app.usage =
      "usage: manvi [--simulate]\n"
      "  Runs in the current directory, which must hold MANVI.SAV and PAFA.SAV.\n"
      "  Without options the bridge is on COM1 or COM2 (item 1 of MANVI.SAV); the\n"
      "  environment variables COM1 and COM2 name their devices (default /dev/ttyS0\n"
      "  and /dev/ttyS1). With -1 in item 6 of MANVI.SAV no bridge is used and the\n"
      "  readings of the 15 directions are typed.\n"
      "  --simulate  a simulated bridge (without spinner) with a specimen, in this\n"
      "              process; the simulated operator places what the screen asks for.\n";
  app.simulate = [](platform::Runtime& rt, platform::Renderer& terminal) {
    sim::BridgeConfig config;
    config.model = sim::BridgeModel::Bxm5;
    // The demo specimen is turned by a hand that is not perfect, as a real one is.
    config.placement_error_deg = sim::HAND_PLACEMENT_ERROR_DEG;
    return apps::SimulateBridge(rt, terminal, config);
  };
  app.run = [](platform::Runtime& rt, apps::PortOpener open_port) {
    manvi::Manvi program(rt, apps::AnisotropyPort(std::move(open_port)));
    manvi::RegisterManviScreens(program);
    manvi::RunManvi(program);
  };
  return apps::AppMain(argc, argv, app);
}
