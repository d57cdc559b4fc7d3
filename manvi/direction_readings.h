#pragma once
// The fifteen readings of one specimen, holder removed, in SI; addressed 1-15 like the
// directions.

#include <array>

#include "manvi/direction_design.h"

namespace manvi {

class DirectionReadings {
 public:
  float& operator()(int d) { return values_[d - 1]; }
  float operator()(int d) const { return values_[d - 1]; }
  // Reading n (1-5) of group g (1-3).
  float operator()(int g, int n) const { return values_[DIRECTIONS_PER_GROUP * (g - 1) + n - 1]; }

 private:
  std::array<float, DIRECTION_COUNT> values_{};
};

}  // namespace manvi
