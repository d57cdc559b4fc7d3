#pragma once
// Least-squares fit of the full susceptibility tensor to the fifteen direction readings.
//
// The design (direction_design.h) is fixed, so the solution is a fixed combination of the
// readings; nine degrees of freedom remain for the error. The fit runs in double on the single
// readings (evaluation_numbers.h); values whose computation divides by zero are NaN and shown as
// blanks, as in the shared report.

#include <array>

#include "arvik/evaluation_numbers.h"
#include "manvi/direction_readings.h"

namespace manvi {

inline constexpr int FIT_DEGREES_OF_FREEDOM = 9;

struct DirectionFit {
  // K11, K22, K33, K12, K23, K31; K(n) is 1-based.
  std::array<double, 6> k{};
  double K(int n) const { return k[n - 1]; }
  // The readings the fitted tensor predicts, 1-based through Fitted(d).
  std::array<double, DIRECTION_COUNT> fitted{};
  double Fitted(int d) const { return fitted[d - 1]; }
  // Mean magnitude of the diagonal components: the unit of the residuals.
  double m = 0;
  // Residuals in per cent of m, 1-based through Residual(d); no value when m = 0.
  std::array<double, DIRECTION_COUNT> residual{};
  double Residual(int d) const { return residual[d - 1]; }
  // Relative error of one reading in per cent (no value when m = 0) and the error of one
  // reading.
  double s_percent = arvik::NOT_COMPUTED;
  double s0 = 0;
};

DirectionFit FitDirections(const DirectionReadings& y);

}  // namespace manvi
