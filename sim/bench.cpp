#include "sim/bench.h"

#include <cmath>

namespace sim {

Frame SpinPositionFrame(int axis) {
  switch (axis) {
    case 1:
      return {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}};
    case 2:
      return {{{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}}};
    default:
      return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  }
}

Vec3 StaticDirection(int d) {
  if (d < 1 || d > STATIC_DIRECTIONS) d = 1;
  const int g = (d - 1) / 5 + 1;
  const int h = g % 3 + 1;
  const int n = (d - 1) % 5 + 1;
  Vec3 u{0, 0, 0};
  if (n == 3) {
    u[g - 1] = 1;
    return u;
  }
  const double c = std::sqrt(0.5);
  const double turn = n >= 4 ? -1 : 1;
  u[g - 1] = turn * c;
  u[h - 1] = turn * ((n == 1 || n == 4) ? -c : c);
  return u;
}

Frame StaticDirectionFrame(int d) {
  const Vec3 e1 = StaticDirection(d);
  // Any axis not along the field completes the frame; the static bridge has no spinner.
  Vec3 helper{0, 0, 0};
  int smallest = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(e1[i]) < std::fabs(e1[smallest])) smallest = i;
  helper[smallest] = 1;
  const double dot = helper[0] * e1[0] + helper[1] * e1[1] + helper[2] * e1[2];
  Vec3 e2{helper[0] - dot * e1[0], helper[1] - dot * e1[1], helper[2] - dot * e1[2]};
  const double norm = std::sqrt(e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2]);
  for (double& x : e2) x /= norm;
  const Vec3 e3{e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                e1[0] * e2[1] - e1[1] * e2[0]};
  return {e1, e2, e3};
}

SymmetricTensor Bench::CoilTensor() const {
  switch (item) {
    case CoilItem::Nothing:
      return {};
    case CoilItem::EmptyHolder:
      return holder;
    case CoilItem::Standard:
      return standard.Tensor();
    case CoilItem::Specimen: {
      const Frame frame = direction > 0 ? StaticDirectionFrame(direction) : SpinPositionFrame(axis);
      return specimen.InFrame(frame) + holder;
    }
  }
  return {};
}

}  // namespace sim
