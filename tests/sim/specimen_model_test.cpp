// The temperature-dependent specimens: where their features lie.

#include "sim/specimen_model.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(SpecimenModel, FerrimagneticHopkinsonPeakBelowTheCuriePoint) {
  const TemperatureSpecimen s = FerrimagneticSpecimen();
  double peak_c = 0, peak = 0;
  for (double t = 20; t <= 700; t += 1) {
    if (s.Susceptibility(t) > peak) peak = s.Susceptibility(t), peak_c = t;
  }
  EXPECT_GT(peak_c, 540);
  EXPECT_LT(peak_c, 580);
  EXPECT_GT(peak, 1.4 * s.Susceptibility(22));
  EXPECT_NEAR(s.Susceptibility(22), s.k0_si + s.paramagnetic_si, 0.01 * s.k0_si);
  // Above the Curie point only the paramagnetic rest stays.
  EXPECT_LT(s.Susceptibility(620), 0.05 * s.Susceptibility(22));
  EXPECT_GT(s.Susceptibility(620), 0);
  // Mostly flat at low temperatures, rising towards the peak.
  EXPECT_NEAR(s.Susceptibility(200), s.Susceptibility(22), 0.05 * s.Susceptibility(22));
  EXPECT_GT(s.Susceptibility(500), s.Susceptibility(300));
}

TEST(SpecimenModel, LowTemperatureTransitionNearMinus150) {
  const TemperatureSpecimen s = LowTemperatureSpecimen();
  const double cold = s.Susceptibility(-195), warm = s.Susceptibility(-100);
  EXPECT_LT(cold, 0.8 * warm);
  // Half the step at the transition.
  const double middle = s.Susceptibility(-150);
  EXPECT_NEAR(middle, (cold + warm) / 2, 0.1 * (warm - cold));
  // Above the transition the paramagnetic part makes it fall slowly with warming.
  EXPECT_GT(s.Susceptibility(-100), s.Susceptibility(20));
  EXPECT_LT(s.Susceptibility(-100) - s.Susceptibility(20), 0.05 * s.k0_si);
}

}  // namespace
}  // namespace sim
