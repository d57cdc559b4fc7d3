/*
 * Works out the susceptibility tensor the coil sees for whatever is loaded. For a specimen,
 * CoilTensor builds a frame whose rows are the coil axes in specimen coordinates, expresses the
 * specimen's tensor in it and adds the holder's. Static directions are also turned by the
 * misplacement; spin positions are not.
 */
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
  // Direction 7 gives g = 2, h = 3, n = 2, so the vector is (0, 0.707, 0.707).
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
  // The smallest component of a unit vector is at most 0.577, so this axis is never parallel to e1
  // and the norm below cannot be zero.
  int smallest = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(e1[i]) < std::fabs(e1[smallest])) smallest = i;
  helper[smallest] = 1;
  const double dot = helper[0] * e1[0] + helper[1] * e1[1] + helper[2] * e1[2];
  Vec3 e2{helper[0] - dot * e1[0], helper[1] - dot * e1[1], helper[2] - dot * e1[2]};
  const double norm = std::sqrt(e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2]);
  for (double& x : e2) x /= norm;
  // e1 x e2 completes a right-handed frame.
  const Vec3 e3{e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                e1[0] * e2[1] - e1[1] * e2[0]};
  return {e1, e2, e3};
}

namespace {

// The rows of `frame` turned by the rotation vector w (Rodrigues).
Frame Turned(const Frame& frame, const Vec3& w) {
  // The length of w is the angle and its direction the axis; a zero vector has no axis, so it
  // returns before the division.
  const double angle = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  if (angle == 0) return frame;
  const Vec3 u{w[0] / angle, w[1] / angle, w[2] / angle};
  const double c = std::cos(angle), s = std::sin(angle);
  Frame out{};
  for (int r = 0; r < 3; ++r) {
    const Vec3& v = frame[r];
    const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    const Vec3 cross{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                     u[0] * v[1] - u[1] * v[0]};
    for (int i = 0; i < 3; ++i) out[r][i] = v[i] * c + cross[i] * s + u[i] * dot * (1 - c);
  }
  return out;
}

}  // namespace

SymmetricTensor Bench::CoilTensor() const {
  switch (item) {
    case CoilItem::Nothing:
      return {};
    case CoilItem::EmptyHolder:
      return holder;
    case CoilItem::Standard:
      return standard.Tensor();
    case CoilItem::Specimen: {
      const Frame frame = direction > 0 ? Turned(StaticDirectionFrame(direction), misplacement)
                                        : SpinPositionFrame(axis);
      return specimen.InFrame(frame) + holder;
    }
  }
  return {};
}

}  // namespace sim
