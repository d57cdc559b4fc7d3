// The static bridge in the fifteen directions: each reading is the susceptibility along its
// direction, so the readings match the design's fitted values and the fit gives the tensor back.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/sim/program_chain.h"

namespace sim {
namespace {

using testing::BridgeOnLine;
using testing::Calibration;
using testing::ProgramChain;

double Component(const SymmetricTensor& k, int i, int j) {
  return k.At(i, j);
}

// The fitted value of direction d for tensor k: in group i (j = i mod 3 + 1) positions 1 and 4
// read (Kii + Kjj)/2 - Kij, positions 2 and 5 (Kii + Kjj)/2 + Kij, position 3 Kii.
double DesignValue(const SymmetricTensor& k, int d) {
  const int i = (d - 1) / 5 + 1, n = (d - 1) % 5 + 1, j = i % 3 + 1;
  if (n == 3) return Component(k, i, i);
  const double mid = (Component(k, i, i) + Component(k, j, j)) / 2;
  return (n == 1 || n == 4) ? mid - Component(k, i, j) : mid + Component(k, i, j);
}

TEST(StaticDesign, FifteenReadingsMatchTheDesign) {
  BridgeConfig config;
  config.model = BridgeModel::Bxm5;
  BridgeOnLine line(config);
  const SymmetricTensor k{3.12e-4, 2.96e-4, 2.87e-4, 5.0e-6, -3.5e-6, 2.2e-6};
  line.bench().specimen = k;
  ProgramChain chain(line);
  line.Exchange("Z");

  // Calibration as the static program makes it: fixed range 4, three readings of the standard.
  const float etal = static_cast<float>(line.bench().standard.bulk_max);
  Calibration cal;
  line.Exchange("4");
  line.bench().LoadStandard();
  float sum = 0;
  for (int i = 0; i < 3; ++i) sum += chain.Bulk(cal);
  cal.bulk_gain = etal / (sum / 3 + 1e-8f);
  line.Exchange("R");
  EXPECT_NEAR(cal.bulk_gain, config.bulk_gain, 1e-3);
  // The empty holder, three readings.
  line.bench().LoadHolder();
  sum = 0;
  for (int i = 0; i < 3; ++i) sum += chain.Bulk(cal);
  cal.holder = sum / 3;
  EXPECT_NEAR(cal.holder, line.bench().holder.k11, 2e-8);

  float y[16] = {};
  for (int d = 1; d <= 15; ++d) {
    SCOPED_TRACE(d);
    line.bench().LoadSpecimenDirection(d);
    int range = 0;
    y[d] = chain.Bulk(cal, &range) - cal.holder;
    ASSERT_GT(range, 0);
    EXPECT_NEAR(y[d], DesignValue(k, d), 1e-3 * std::fabs(DesignValue(k, d)) + 3e-8);
  }

  // The least-squares fit of the design returns the tensor.
  auto g = [&](int group, int n) { return y[5 * (group - 1) + n]; };
  float fitted[7] = {};
  for (int i = 1; i <= 3; ++i) {
    const int j = i % 3 + 1, m = j % 3 + 1;
    float s = 0;
    for (int n = 1; n <= 5; ++n) s += 0.15f * (g(i, n) + g(m, n)) - 0.1f * g(j, n);
    fitted[i] = s + 0.25f * (g(i, 3) - g(m, 3));
    fitted[i + 3] = 0.25f * (-g(i, 1) + g(i, 2) - g(i, 4) + g(i, 5));
  }
  const double expected[7] = {0, k.k11, k.k22, k.k33, k.k12, k.k23, k.k31};
  for (int c = 1; c <= 6; ++c)
    EXPECT_NEAR(fitted[c], expected[c], 1e-3 * std::fabs(expected[c]) + 3e-8) << c;
}

TEST(StaticDesign, DirectionsAreUnitVectorsOfTheDesign) {
  // Group 2, position 1: halfway between +2 and -3.
  const Vec3 u = StaticDirection(6);
  EXPECT_NEAR(u[0], 0, 1e-12);
  EXPECT_NEAR(u[1], std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(u[2], -std::sqrt(0.5), 1e-12);
  for (int d = 1; d <= 15; ++d) {
    const Frame f = StaticDirectionFrame(d);
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        const double dot = f[a][0] * f[b][0] + f[a][1] * f[b][1] + f[a][2] * f[b][2];
        EXPECT_NEAR(dot, a == b ? 1 : 0, 1e-12) << d;
      }
  }
}

}  // namespace
}  // namespace sim
