#include "lib/geometry.h"

#include <cmath>

#include "lib/matrix_ops.h"

namespace lib {
namespace {

constexpr float PI_SINGLE = 3.14159274f;
constexpr double DEG_PER_RAD_AXIS = 57.2957795130823;
constexpr float DEG_PER_RAD_SINGLE = 57.29578f;

}  // namespace

void ComputeAtan2(float y, float x, float& angle) {
  if (x == 0) {
    angle = y > 0 ? PI_SINGLE / 2 : y < 0 ? -PI_SINGLE / 2 : 0.0f;
  } else if (x > 0) {
    angle = std::atan(y / x);
  } else {
    angle = y >= 0 ? std::atan(y / x) + PI_SINGLE : std::atan(y / x) - PI_SINGLE;
  }
}

float ComputeAtan2(float y, float x) {
  float a = 0;
  ComputeAtan2(y, x, a);
  return a;
}

void BuildAxisRotation(const Vector3& u, float angle_deg, Matrix3& r) {
  const float a = static_cast<float>(angle_deg / DEG_PER_RAD_AXIS);
  const float sn = std::sin(a);
  const float v = 1 - std::cos(a);
  for (int i = 1; i <= 3; ++i) {
    const int j = i % 3 + 1;
    const int k = j % 3 + 1;
    r(i, k) = u(i) * u(k) * v + u(j) * sn;
    r(j, k) = u(j) * u(k) * v - u(i) * sn;
    r(k, k) = 1 - (1 - u(k) * u(k)) * v;
  }
}

void BuildTectonicCorrection(float a1, float a2, float a3, float a4, Matrix3& r) {
  const float b1 = a1 / DEG_PER_RAD_SINGLE;
  const Vector3 u{-std::sin(b1), std::cos(b1), 0};
  if (a4 == 0) {
    BuildAxisRotation(u, a2, r);
    return;
  }
  Matrix3 r1;
  BuildAxisRotation(u, a2, r1);
  const float b3 = a3 / DEG_PER_RAD_SINGLE, b4 = a4 / DEG_PER_RAD_SINGLE;
  const Vector3 f{std::cos(b3) * std::cos(b4), std::sin(b3) * std::cos(b4), std::sin(b4)};
  Vector3 g;
  MultiplyMatrixVector(r1, f, g);
  const float az = ComputeAtan2(g(2), g(1)) * DEG_PER_RAD_SINGLE;
  Matrix3 r2;
  BuildAxisRotation(Vector3{0, 0, 1}, a3 - az, r2);
  MultiplyMatrices(r2, r1, r);
}

void ComputeDirections(const Matrix3& v, float d[3], float i[3]) {
  const float deg = static_cast<float>(45 / std::atan(1.0f));
  for (int j = 1; j <= 3; ++j) {
    const float n = v(1, j), e = v(2, j), z = v(3, j);
    const float h = std::sqrt(n * n + e * e);
    d[j - 1] = h == 0 ? 0.0f : 180 - ComputeAtan2(e, -n) * deg;
    i[j - 1] = ComputeAtan2(z, h) * deg;
  }
}

void ComputeDirections(const Matrix3& v, Direction out[3]) {
  float d[3], i[3];
  ComputeDirections(v, d, i);
  for (int j = 0; j < 3; ++j) out[j] = {d[j], i[j]};
}

void BuildOrientationMatrix(const OrientationParameters& p, float& azimuth, float& dip,
                            Matrix3& r) {
  azimuth = azimuth + (p(1) - p(3)) * 30 - (p(1) - 6) * 30;
  if (p(2) != 0) dip = 90 - dip;
  const float b = (p(1) - 6) * 30;
  const float a_r = azimuth / DEG_PER_RAD_SINGLE, d_r = dip / DEG_PER_RAD_SINGLE,
              b_r = b / DEG_PER_RAD_SINGLE;
  const float ca = std::cos(a_r), sa = std::sin(a_r), cd = std::cos(d_r), sd = std::sin(d_r),
              cb = std::cos(b_r), sb = std::sin(b_r);
  r(1, 1) = ca * cd * cb - sa * sb;
  r(2, 1) = sa * cd * cb + ca * sb;
  r(3, 1) = sd * cb;
  r(1, 2) = -ca * cd * sb - sa * cb;
  r(2, 2) = -sa * cd * sb + ca * cb;
  r(3, 2) = -sd * sb;
  r(1, 3) = -ca * sd;
  r(2, 3) = -sa * sd;
  r(3, 3) = cd;
}

}  // namespace lib
