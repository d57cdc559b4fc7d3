#pragma once
// Ordinary least squares of the fifteen readings through the normal equations, in long double
// and apart from the program's fit: the six components (K11, K22, K33, K12, K23, K31) for the
// design rows row(d) = the coefficients of the components in the reading of direction d.

#include <array>
#include <cmath>
#include <utility>

#include "manvi/direction_readings.h"

namespace manvi_test {

template <class RowOf>
std::array<long double, 6> SolveLeastSquares(const manvi::DirectionReadings& y, RowOf row_of) {
  long double a[6][7] = {};
  for (int d = 1; d <= manvi::DIRECTION_COUNT; ++d) {
    const auto row = row_of(d);
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < 6; ++c) a[r][c] += static_cast<long double>(row[r]) * row[c];
      a[r][6] += static_cast<long double>(row[r]) * y(d);
    }
  }
  for (int c = 0; c < 6; ++c) {
    int p = c;
    for (int r = c + 1; r < 6; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    for (int k = 0; k < 7; ++k) std::swap(a[c][k], a[p][k]);
    for (int r = 0; r < 6; ++r) {
      if (r == c) continue;
      const long double f = a[r][c] / a[c][c];
      for (int k = 0; k < 7; ++k) a[r][k] -= f * a[c][k];
    }
  }
  std::array<long double, 6> x;
  for (int r = 0; r < 6; ++r) x[r] = a[r][6] / a[r][r];
  return x;
}

}  // namespace manvi_test
