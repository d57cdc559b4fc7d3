#pragma once
// Specimens whose susceptibility follows temperature, for furnace and cryostat runs. Values are
// SI volume susceptibilities; the bridge adds its own noise and drift.
//
// Ferrimagnetic (a magnetite-bearing rock heated in the furnace): the susceptibility rises
// slowly with temperature, peaks just below the Curie point (the Hopkinson peak) and falls to a
// small paramagnetic rest above it.
// Low-temperature transition (the same mineral measured in the cryostat): below the transition
// the susceptibility is lower by `step`; above it flat, with a paramagnetic part growing as
// 1 / T towards low temperatures.

namespace sim {

enum class SpecimenKind { Ferrimagnetic, LowTemperature };

struct TemperatureSpecimen {
  SpecimenKind kind = SpecimenKind::Ferrimagnetic;
  double k0_si = 2.0e-3;          // at room temperature
  double transition_c = 580;      // Curie point, or the low-temperature transition
  double width_c = 8;             // how sharply the transition sets in
  double peak = 1.2;              // Hopkinson peak: relative rise just below the Curie point
  double step = 0.35;             // low-temperature transition: relative drop below it
  double paramagnetic_si = 4e-5;  // paramagnetic part at room temperature

  double Susceptibility(double t_c) const;
};

TemperatureSpecimen FerrimagneticSpecimen();
TemperatureSpecimen LowTemperatureSpecimen();

}  // namespace sim
