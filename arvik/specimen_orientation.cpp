/*
 * Resets a specimen's orientation and turns its entered tectonic angles into corrected whole
 * degrees in place. NormalizeTectonicAngles must run once per entry: a second pass would add P4
 * again and overwrite entered_angle1 with the corrected angle.
 */
#include "arvik/specimen_orientation.h"

#include <cmath>

#include "lib/rounding.h"

namespace arvik {
namespace {

// Rounded to whole degrees, then reduced modulo 360 with the sign of the dividend.
float WholeDegreesModulo360(double degrees) {
  return static_cast<float>(std::fmod(lib::RoundHalfEven(degrees), 360.0));
}

}  // namespace

void TectonicSystem::Clear() {
  code = {'0', '0'};
  angles.fill(0);
}

void SpecimenOrientation::ClearOrientation() {
  azimuth = 0;
  dip = 0;
  system_count = 0;
  for (TectonicSystem& system : systems) {
    system.Clear();
    system.entered_angle1 = 0;
  }
}

void NormalizeTectonicAngles(SpecimenOrientation& orientation, float p4) {
  for (int j = 1; j <= orientation.system_count && j <= 2; ++j) {
    TectonicSystem& system = orientation.System(j);
    system.entered_angle1 = system.Angle(1);
    system.Angle(1) = WholeDegreesModulo360(static_cast<double>(system.Angle(1)) + p4);
    if (system.code[0] != '0' && system.code[1] == '0') {
      // Built on the corrected angle 1, so it must follow that step: 200 + 270 = 470 becomes 110.
      system.Angle(3) = WholeDegreesModulo360(static_cast<double>(system.Angle(1)) + 270.0);
      system.Angle(4) = 0;
    }
    if (system.code[0] == '0') system.Clear();
  }
}

}  // namespace arvik
