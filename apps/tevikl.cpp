// TEVIKL: temperature dependence of bulk susceptibility, cryostat.
//   tevikl             talks to the bridge on COM1 or COM2 (item 1 of TEVIKL.SAV)
//   tevikl --simulate  the same program against the simulated instruments in this process
//   tevikl --simulate --speed N  the same, its clock and the instruments' physics N times faster

#include "apps/temperature_app.h"

int main(int argc, char** argv) {
  apps::AppSpec app;
  app.name = "tevikl";
  app.usage =
      "usage: tevikl [--simulate [--speed N]]\n"
      "  Runs in the current directory, which must hold TEVIKL.SAV and tmsre.fon; the\n"
      "  run log TEVIKL.LOG is appended to there.\n"
      "  Without options the bridge is on COM1 or COM2 (item 1 of TEVIKL.SAV); the\n"
      "  environment variables COM1 and COM2 name their devices (default /dev/ttyS0\n"
      "  and /dev/ttyS1).\n"
      "  --simulate  the bridge and the temperature unit with a cryostat, in this process;\n"
      "              the simulated operator does what the screen asks for.\n"
      "  --speed N   with --simulate: the program's clock and the instruments' physics\n"
      "              run N times faster (1 to 1000), so a whole run can be watched.\n";
  return apps::TemperatureAppMain(argc, argv, app, temperature::TEVIKL_VARIANT);
}
