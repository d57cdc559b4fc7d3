#pragma once
// The bench of the temperature programs: what hangs on the temperature unit (a furnace, a
// cryostat, nothing), the cryostat's liquid nitrogen and argon, and what sits in the coil of the
// bridge inside the furnace or cryostat.

#include "sim/specimen_model.h"

namespace sim {

enum class Attachment { None, Furnace, Cryostat };

// Nothing: the coil alone (below 1E-06 SI). EmptyUnit: the empty furnace or cryostat, a weak
// signal of its own. Standard: the calibration standard. Specimen: the specimen in the empty
// unit.
enum class CoilLoad { Nothing, EmptyUnit, Standard, Specimen };

struct TemperatureBench {
  Attachment attached = Attachment::Furnace;
  CoilLoad load = CoilLoad::Specimen;
  TemperatureSpecimen specimen = FerrimagneticSpecimen();
  double standard_si = 2.0e-3;
  double empty_furnace_si = 6e-6;   // at room temperature, falls slightly when hot
  double empty_cryostat_si = 4e-6;  // rises slightly when cold

  // The susceptibility in the coil at temperature t_c.
  double CoilSusceptibility(double t_c) const;
};

}  // namespace sim
