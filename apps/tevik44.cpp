// TEVIK44: temperature dependence of bulk susceptibility with the older bridge BXM-4 and the
// TQ-4, furnace.
//   tevik44             talks to the interface unit on COM1 or COM2 (item 1 of TEVIK.SAV)
//   tevik44 --simulate  the same program against the simulated instruments in this process
//   tevik44 --simulate --speed N  the same, its clock and the instruments' physics N times faster

#include "apps/interface_app.h"

int main(int argc, char** argv) {
  apps::AppSpec app;
  app.name = "tevik44";
  app.usage =
      "usage: tevik44 [--simulate [--speed N]]\n"
      "  Runs in the current directory, which must hold TEVIK.SAV and tmsre.fon.\n"
      "  Without options the interface unit is on COM1 or COM2 (item 1 of TEVIK.SAV);\n"
      "  the environment variables COM1 and COM2 name their devices (default\n"
      "  /dev/ttyS0 and /dev/ttyS1).\n"
      "  --simulate  the BXM-4 behind its interface unit and the TQ-4 with a furnace,\n"
      "              in this process; the simulated operator does what the screen asks for.\n"
      "  --speed N   with --simulate: the program's clock and the instruments' physics\n"
      "              run N times faster (1 to 1000), so a whole run can be watched.\n";
  return apps::InterfaceAppMain(argc, argv, app, iface::TEVIK44, "bxm4-tq4-furnace");
}
