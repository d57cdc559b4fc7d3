/*
 * Solves the fit in closed form, then predicts the fifteen readings from the tensor and turns the
 * differences into residuals and an error. The steps build on each other: components, fitted
 * values, mean magnitude, residuals.
 */
#include "manvi/direction_fit.h"

#include <cmath>

namespace manvi {

DirectionFit FitDirections(const DirectionReadings& y) {
  DirectionFit fit;
  for (int i = 1; i <= 3; ++i) {
    const int j = i % 3 + 1;
    const int k = j % 3 + 1;
    // The weights 0.15 and 0.1 as 3/20 and 2/20: equal readings then give their own value and
    // residuals of exactly 0.
    double sum = 0;
    for (int n = 1; n <= DIRECTIONS_PER_GROUP; ++n) {
      // With all readings 1, each pass adds 3 * 2 - 2 = 4, so the sum is 20 and the component 1.
      sum += 3.0 * (double{y(i, n)} + y(k, n)) - 2.0 * y(j, n);
    }
    fit.k[i - 1] = sum / 20.0 + 0.25 * (double{y(i, 3)} - y(k, 3));
    fit.k[i + 2] = 0.25 * (-double{y(i, 1)} + y(i, 2) - y(i, 4) + y(i, 5));
  }

  for (int i = 1; i <= 3; ++i) {
    const int j = i % 3 + 1;
    double* row = &fit.fitted[DIRECTIONS_PER_GROUP * (i - 1)];
    row[0] = (fit.K(i) + fit.K(j)) * 0.5 - fit.K(i + 3);
    // Adding the shear term twice turns the difference of position 1 into the sum of position 2.
    row[1] = row[0] + 2.0 * fit.K(i + 3);
    row[2] = fit.K(i);
    row[3] = row[0];
    row[4] = row[1];
  }

  fit.m = (std::fabs(fit.K(1)) + std::fabs(fit.K(2)) + std::fabs(fit.K(3))) / 3.0;
  // A zero mean would divide by zero; s_percent then keeps its initial NOT_COMPUTED.
  if (fit.m != 0.0) {
    double sum_squares = 0;
    for (int d = 1; d <= DIRECTION_COUNT; ++d) {
      const double r = (y(d) - fit.Fitted(d)) / fit.m * 100.0;
      fit.residual[d - 1] = r;
      sum_squares += r * r;
    }
    fit.s_percent = std::sqrt(sum_squares / FIT_DEGREES_OF_FREEDOM);
    fit.s0 = fit.m * fit.s_percent / 100.0;
  } else {
    fit.residual.fill(arvik::NOT_COMPUTED);
    // No unit for per-cent residuals; the error of one reading is still defined.
    double sum_squares = 0;
    for (int d = 1; d <= DIRECTION_COUNT; ++d) {
      const double r = y(d) - fit.Fitted(d);
      sum_squares += r * r;
    }
    fit.s0 = std::sqrt(sum_squares / FIT_DEGREES_OF_FREEDOM);
  }
  return fit;
}

}  // namespace manvi
