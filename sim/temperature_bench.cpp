#include "sim/temperature_bench.h"

namespace sim {
namespace {

constexpr double ROOM_C = 22;

}  // namespace

double TemperatureBench::CoilSusceptibility(double t_c) const {
  double empty = 0;
  // The furnace's heater winding and tubes soften a little when hot; the cryostat's
  // paramagnetic parts grow a little when cold.
  if (attached == Attachment::Furnace)
    empty = empty_furnace_si * (1 - 0.2 * (t_c - ROOM_C) / 700);
  else if (attached == Attachment::Cryostat)
    empty = empty_cryostat_si * (1 + 0.3 * (ROOM_C - t_c) / 218);
  switch (load) {
    case CoilLoad::Nothing:
      return 0;
    case CoilLoad::EmptyUnit:
      return empty;
    case CoilLoad::Standard:
      return standard_si;
    case CoilLoad::Specimen:
      return empty + specimen.Susceptibility(t_c);
  }
  return 0;
}

}  // namespace sim
