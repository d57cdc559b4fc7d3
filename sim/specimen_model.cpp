#include "sim/specimen_model.h"

#include <cmath>

namespace sim {
namespace {

constexpr double KELVIN = 273.15;
constexpr double ROOM_K = 295.15;
// How steeply the magnetic softening towards the Curie point rises: the peak stays narrow.
constexpr double HOPKINSON_POWER = 12;

// 1 well below the transition, 0 well above it.
double Below(double t_c, double transition_c, double width_c) {
  return 1 / (1 + std::exp((t_c - transition_c) / width_c));
}

}  // namespace

double TemperatureSpecimen::Susceptibility(double t_c) const {
  const double t_k = std::max(t_c + KELVIN, 1.0);
  const double paramagnetic = paramagnetic_si * ROOM_K / t_k;
  if (kind == SpecimenKind::Ferrimagnetic) {
    const double x = t_k / (transition_c + KELVIN);
    const double softening = 1 + peak * std::pow(std::min(x, 1.2), HOPKINSON_POWER);
    return k0_si * softening * Below(t_c, transition_c, width_c) + paramagnetic;
  }
  return k0_si * (1 - step * Below(t_c, transition_c, width_c)) + paramagnetic;
}

TemperatureSpecimen FerrimagneticSpecimen() {
  return {};
}

TemperatureSpecimen LowTemperatureSpecimen() {
  TemperatureSpecimen s;
  s.kind = SpecimenKind::LowTemperature;
  s.k0_si = 1.5e-3;
  s.transition_c = -150;
  s.width_c = 4;
  s.step = 0.35;
  s.paramagnetic_si = 4e-5;
  return s;
}

}  // namespace sim
