// A known tensor in, the bridge's blocks, the library's fits and the programs' combination of
// spin terms, and the same tensor out: this pins the simulator's sign and phase conventions to
// what the programs expect.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

#include "sim/bench.h"
#include "tests/sim/program_chain.h"

namespace sim {
namespace {

using testing::BridgeOnLine;
using testing::Calibration;
using testing::ProgramChain;
using testing::SpinTerms;

// A tensor with principal values k1..k3 along the rows of a rotation by Euler angles (degrees).
SymmetricTensor Principal(double k1, double k2, double k3, double a, double b, double c) {
  const double r = std::numbers::pi / 180;
  const double ca = std::cos(a * r), sa = std::sin(a * r), cb = std::cos(b * r),
               sb = std::sin(b * r), cc = std::cos(c * r), sc = std::sin(c * r);
  const Frame rows{{{ca * cc - sa * cb * sc, sa * cc + ca * cb * sc, sb * sc},
                    {-ca * sc - sa * cb * cc, -sa * sc + ca * cb * cc, sb * cc},
                    {sa * sb, -ca * sb, cb}}};
  Frame columns{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) columns[i][j] = rows[j][i];
  return SymmetricTensor{k1, k2, k3, 0, 0, 0}.InFrame(columns);
}

struct Case {
  const char* name;
  SymmetricTensor tensor;
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class RoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(RoundTrip, DeviatoricTensorComesBack) {
  const SymmetricTensor k = GetParam().tensor;
  BridgeOnLine line;
  line.bench().specimen = k;
  ProgramChain chain(line);
  line.Exchange("Z");

  const CalibrationStandard standard = line.bench().standard;
  Calibration cal = chain.CalibrateSpinning(static_cast<float>(standard.bulk_max),
                                            static_cast<float>(standard.bulk_min));
  const BridgeConfig& config = line.bridge().config();
  EXPECT_NEAR(cal.delta * 180 / std::numbers::pi, config.phase_deg, 0.1);
  EXPECT_NEAR(cal.bulk_gain, config.bulk_gain, 1e-3);
  EXPECT_NEAR(cal.spin_gain, config.spin_gain, 1e-3);
  chain.MeasureHolder(cal);

  // The spin values as the spinning program stores them.
  float co[7] = {}, sn[7] = {};
  for (int axis = 1; axis <= 3; ++axis) {
    line.bench().LoadSpecimenAxis(axis);
    const SpinTerms t = chain.Spin(cal);
    ASSERT_GT(t.range, 0);
    const float cos_sign = axis == 1 ? -1.0f : 1.0f;
    const float sin_sign = axis == 2 ? -1.0f : 1.0f;
    co[2 * axis - 1] = cos_sign * t.cos1;
    co[2 * axis] = cos_sign * t.cos2;
    sn[2 * axis - 1] = sin_sign * t.sin1;
    sn[2 * axis] = sin_sign * t.sin2;
  }
  // The deviatoric components from the twelve spin values.
  const float d1 = (co[6] - co[3] - co[4] + co[5]) / 3;
  const float d2 = (co[2] - co[5] - co[6] + co[1]) / 3;
  const float d3 = -d1 - d2;
  const float d4 = (sn[5] + sn[6]) / 2;
  const float d5 = (sn[1] + sn[2]) / 2;
  const float d6 = (sn[3] + sn[4]) / 2;

  const SymmetricTensor dev = k.Deviatoric();
  const double size = std::max({std::fabs(dev.k11), std::fabs(dev.k22), std::fabs(dev.k33),
                                std::fabs(dev.k12), std::fabs(dev.k23), std::fabs(dev.k31)});
  // Gain and phase are known to about a part in a thousand; the noise of a spin term is a small
  // fraction of a count of the specimen's range.
  const double count = 1.0 * std::pow(10.0, line.bridge().LastBlockRange() - 5) / 7000;
  const double tolerance = 3e-3 * size + 0.2 * count;
  EXPECT_NEAR(d1, dev.k11, tolerance);
  EXPECT_NEAR(d2, dev.k22, tolerance);
  EXPECT_NEAR(d3, dev.k33, tolerance);
  EXPECT_NEAR(d4, dev.k12, tolerance);
  EXPECT_NEAR(d5, dev.k23, tolerance);
  EXPECT_NEAR(d6, dev.k31, tolerance);

  // The bulk reading, holder removed, is K11; with d1 it gives the mean.
  line.bench().LoadSpecimenAxis(3);
  const float bulk = chain.Bulk(cal) - cal.holder;
  EXPECT_NEAR(bulk, k.k11, 1e-3 * std::fabs(k.k11) + 0.2 * count);
  EXPECT_NEAR(bulk - d1, k.Mean(), 1e-3 * std::fabs(k.Mean()) + 0.2 * count);
}

INSTANTIATE_TEST_SUITE_P(
    Tensors, RoundTrip,
    ::testing::Values(Case{"oblate", Principal(3.10e-4, 3.08e-4, 2.80e-4, 30, 50, 70)},
                      Case{"prolate", Principal(3.30e-4, 2.95e-4, 2.93e-4, -40, 25, 110)},
                      Case{"near_isotropic", Principal(3.003e-4, 3.001e-4, 2.998e-4, 10, 80, 5)},
                      Case{"weak_range_1", Principal(6.0e-5, 5.5e-5, 5.2e-5, 120, 35, -60)},
                      Case{"strong_range_3", Principal(4.0e-3, 3.4e-3, 3.1e-3, 200, 10, 45)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sim
