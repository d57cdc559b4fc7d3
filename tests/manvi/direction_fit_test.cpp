/*
 * Checks the fifteen-direction measuring design and the fit built on it. Made-up tensors are
 * turned into readings through DirectionVector, fitted with FitDirections, and compared with the
 * tensor itself or with a separate least-squares solution. That reference takes its equations from
 * DesignRow, so the two descriptions of a direction must agree, and one design test compares them.
 * The remaining fits have special readings: all equal, or cancelling so that the mean diagonal is
 * zero.
 */
#include "manvi/direction_fit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "manvi/direction_design.h"
#include "tests/manvi/least_squares_reference.h"

namespace manvi {
namespace {

using Tensor6 = std::array<double, 6>;  // K11, K22, K33, K12, K23, K31

// The reading along u is the sum of u[a] * K[a][b] * u[b], so an off-diagonal component counts
// twice. For u = (1, 1, 0)/sqrt(2) it gives (K11 + K22)/2 + K12.
double QuadraticForm(const Tensor6& k, const std::array<float, 3>& u) {
  const double m[3][3] = {{k[0], k[3], k[5]}, {k[3], k[1], k[4]}, {k[5], k[4], k[2]}};
  double s = 0;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) s += u[a] * m[a][b] * u[b];
  return s;
}

DirectionReadings ReadingsOf(const Tensor6& k) {
  DirectionReadings y;
  // Readings are single precision: near 1.2e-3 the rounding is about 6e-11, well under the 1e-9
  // the tests allow for a component.
  for (int d = 1; d <= DIRECTION_COUNT; ++d)
    y(d) = static_cast<float>(QuadraticForm(k, DirectionVector(d)));
  return y;
}

Tensor6 SolveLeastSquares(const DirectionReadings& y) {
  const auto x = manvi_test::SolveLeastSquares(y, DesignRow);
  Tensor6 k;
  for (int n = 0; n < 6; ++n) k[n] = static_cast<double>(x[n]);
  return k;
}

TEST(DirectionDesign, GridCellsFollowTheFiveByThreeLayout) {
  struct Case {
    int d, row, col;
  };
  // The direction runs down a column of five, two rows apart, and then 14 columns to the right:
  // direction 7 is the second of the second group, so row 7 + 2 = 9 and column 4 + 14 = 18.
  for (const Case& c : {Case{1, 7, 4}, Case{5, 15, 4}, Case{6, 7, 18}, Case{7, 9, 18},
                        Case{10, 15, 18}, Case{11, 7, 32}, Case{15, 15, 32}}) {
    const GridCell cell = DirectionCell(c.d);
    EXPECT_EQ(cell.row, c.row) << "direction " << c.d;
    EXPECT_EQ(cell.col, c.col) << "direction " << c.d;
  }
}

TEST(DirectionDesign, DirectionVectorsGiveTheDesignReadings) {
  // Six different values, so that exchanged components or a wrong sign change the readings.
  const Tensor6 k{1.3, 0.7, 1.1, 0.2, -0.15, 0.05};
  for (int d = 1; d <= DIRECTION_COUNT; ++d) {
    const auto row = DesignRow(d);
    double reading = 0;
    for (int c = 0; c < 6; ++c) reading += row[c] * k[c];
    EXPECT_NEAR(QuadraticForm(k, DirectionVector(d)), reading, 1e-6) << "direction " << d;
    const auto u = DirectionVector(d);
    // A vector that is not of unit length would scale the reading by the square of its length.
    EXPECT_NEAR(u[0] * u[0] + u[1] * u[1] + u[2] * u[2], 1.0, 1e-6);
  }
  // Position 3 of each group lies along the group's own axis.
  EXPECT_EQ(DesignRow(3), (std::array<float, 6>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(DesignRow(8), (std::array<float, 6>{0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(DesignRow(13), (std::array<float, 6>{0, 0, 1, 0, 0, 0}));
  // Direction 11 measures (K33 + K11)/2 - K31.
  EXPECT_EQ(DesignRow(11), (std::array<float, 6>{0.5f, 0, 0.5f, 0, 0, -1}));
}

TEST(DirectionFit, ReadingsThatFollowTheDesignReproduceTheTensor) {
  const Tensor6 k{1.20e-3, 0.95e-3, 0.85e-3, 0.04e-3, -0.07e-3, 0.02e-3};
  const DirectionFit fit = FitDirections(ReadingsOf(k));
  for (int n = 1; n <= 6; ++n) EXPECT_NEAR(fit.K(n), k[n - 1], 1e-9) << "component " << n;
  for (int d = 1; d <= DIRECTION_COUNT; ++d) {
    // Residuals are per cent of the mean diagonal, here 1.0e-3, so this limit of 1e-3 per cent
    // means 1e-8 in a reading.
    EXPECT_NEAR(fit.Residual(d), 0.0, 1e-3) << "direction " << d;
  }
  EXPECT_NEAR(fit.s_percent, 0.0, 1e-3);
  EXPECT_NEAR(fit.m, (1.20e-3 + 0.95e-3 + 0.85e-3) / 3, 1e-9);
}

TEST(DirectionFit, IsotropicSpecimenGivesEqualDiagonalAndNoResiduals) {
  // Exactly: equal readings are a perfect fit, which has no tests and no angles.
  for (float k : {2.5e-4f, 1.1e-3f, -3.7e-6f, 1e30f}) {
    DirectionReadings y;
    for (int d = 1; d <= DIRECTION_COUNT; ++d) y(d) = k;
    const DirectionFit fit = FitDirections(y);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(fit.K(n), k);
    for (int n = 4; n <= 6; ++n) EXPECT_EQ(fit.K(n), 0.0);
    for (int d = 1; d <= DIRECTION_COUNT; ++d) EXPECT_EQ(fit.Residual(d), 0.0) << k;
    EXPECT_EQ(fit.s0, 0.0) << k;
  }
}

TEST(DirectionFit, NoisyReadingsGiveTheOrdinaryLeastSquaresSolution) {
  std::mt19937 gen(7);
  // The scatter is about 0.7 per cent of the mean diagonal, 2.87e-4, so the residuals are far
  // above rounding.
  std::normal_distribution<double> noise(0.0, 2e-6);
  const Tensor6 k{3.1e-4, 2.9e-4, 2.6e-4, 1.1e-5, -0.8e-5, 0.3e-5};
  for (int trial = 0; trial < 20; ++trial) {
    DirectionReadings y = ReadingsOf(k);
    for (int d = 1; d <= DIRECTION_COUNT; ++d) y(d) += static_cast<float>(noise(gen));
    const Tensor6 ols = SolveLeastSquares(y);
    const DirectionFit fit = FitDirections(y);
    double rss = 0;
    for (int d = 1; d <= DIRECTION_COUNT; ++d) {
      const auto row = DesignRow(d);
      double predicted = 0;
      for (int c = 0; c < 6; ++c) predicted += row[c] * ols[c];
      EXPECT_NEAR(fit.Fitted(d), predicted, 1e-9);
      rss += (y(d) - predicted) * (y(d) - predicted);
      // The norming value averages the absolute diagonal components, so values of opposite sign do
      // not cancel.
      const double m = (std::fabs(ols[0]) + std::fabs(ols[1]) + std::fabs(ols[2])) / 3;
      EXPECT_NEAR(fit.Residual(d), (y(d) - predicted) / m * 100, 1e-3);
    }
    for (int n = 1; n <= 6; ++n) EXPECT_NEAR(fit.K(n), ols[n - 1], 1e-9) << "component " << n;
    // Fifteen readings less six fitted components leave nine degrees of freedom.
    EXPECT_NEAR(fit.s0, std::sqrt(rss / 9), 1e-9);
  }
}

TEST(DirectionFit, ZeroMeanDiagonalLeavesPerCentValuesEmpty) {
  // A pure residual cancels in every component: K11 = K22 = K33 = 0.
  DirectionReadings y;
  // Directions 1 and 4 have the same design row, so +1e-6 and -1e-6 add up to nothing in the
  // normal equations. The other readings must start at zero.
  y(1) = 1e-6f;
  y(4) = -1e-6f;
  const DirectionFit fit = FitDirections(y);
  EXPECT_EQ(fit.m, 0.0f);
  for (int d = 1; d <= DIRECTION_COUNT; ++d) EXPECT_TRUE(std::isnan(fit.Residual(d)));
  EXPECT_TRUE(std::isnan(fit.s_percent));
  // s0 is not divided by the mean, so it stays defined: sqrt(2e-12 / 9) is about 4.7e-7.
  EXPECT_GT(fit.s0, 0.0f);
}

}  // namespace
}  // namespace manvi
