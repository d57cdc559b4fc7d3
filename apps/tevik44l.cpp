// TEVIK44L: temperature dependence of bulk susceptibility with the older bridge BXM-4 and the
// TQ-4, cryostat.
//   tevik44l             talks to the interface unit on COM1 or COM2 (item 1 of TEVIKL.SAV)
//   tevik44l --simulate  the same program against the simulated instruments in this process
//   tevik44l --simulate --speed N  the same, its clock and the instruments' physics N times faster

#include "apps/interface_app.h"

int main(int argc, char** argv) {
  apps::AppSpec app;
  app.name = "tevik44l";
  app.usage =
      "usage: tevik44l [--simulate [--speed N]]\n"
      "  Runs in the current directory, which must hold TEVIKL.SAV and tmsre.fon.\n"
      "  Without options the interface unit is on COM1 or COM2 (item 1 of TEVIKL.SAV);\n"
      "  the environment variables COM1 and COM2 name their devices (default\n"
      "  /dev/ttyS0 and /dev/ttyS1).\n"
      "  --simulate  the BXM-4 behind its interface unit and the TQ-4 with a cryostat,\n"
      "              in this process; the simulated operator does what the screen asks for.\n"
      "  --speed N   with --simulate: the program's clock and the instruments' physics\n"
      "              run N times faster (1 to 1000), so a whole run can be watched.\n";
  return apps::InterfaceAppMain(argc, argv, app, iface::TEVIK44L, "bxm4-tq4-cryostat");
}
