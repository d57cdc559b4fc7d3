/*
 * Derives group, position, screen cell, design coefficients and unit vector from the direction
 * number alone; d must be 1 to 15, which is not checked.
 */
#include "manvi/direction_design.h"

#include <cmath>

namespace manvi {

int DirectionGroup(int d) {
  return (d - 1) / DIRECTIONS_PER_GROUP + 1;
}
int DirectionPosition(int d) {
  return (d - 1) % DIRECTIONS_PER_GROUP + 1;
}

GridCell DirectionCell(int d) {
  // Direction 7 is the second of group 2 and lands on row 9, column 18.
  return {7 + 2 * ((d - 1) % DIRECTIONS_PER_GROUP), 4 + 14 * ((d - 1) / DIRECTIONS_PER_GROUP)};
}

std::array<float, 6> DesignRow(int d) {
  const int i = DirectionGroup(d);
  const int j = i % 3 + 1;
  const int n = DirectionPosition(d);
  std::array<float, 6> row{};
  if (n == 3) {
    row[i - 1] = 1.0f;
    return row;
  }
  row[i - 1] += 0.5f;
  row[j - 1] += 0.5f;
  // Index i + 2 is the shear term of axes i and j: direction 11 gives 0.5 for K33 and K11 and -1
  // for K31.
  row[i + 2] = (n == 1 || n == 4) ? -1.0f : 1.0f;
  return row;
}

std::array<float, 3> DirectionVector(int d) {
  const int i = DirectionGroup(d);
  const int j = i % 3 + 1;
  const int n = DirectionPosition(d);
  std::array<float, 3> u{};
  if (n == 3) {
    u[i - 1] = 1.0f;
    return u;
  }
  const float h = static_cast<float>(std::sqrt(0.5));
  const float turn = (n >= 4) ? -1.0f : 1.0f;  // end over end
  u[i - 1] = turn * h;
  u[j - 1] = turn * ((n == 1 || n == 4) ? -h : h);
  return u;
}

}  // namespace manvi
