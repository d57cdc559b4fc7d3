/*
 * Checks direction angles and rotation matrices, with axis 1 at declination 0, axis 2 at
 * declination 90 and axis 3 at inclination 90. ComputeAtan2 returns radians; the other functions
 * take and give degrees. Matrices are tested by sending vectors with a known image through them,
 * or by turning them into directions with ComputeDirections. ExpectRotation adds the general test
 * that a matrix is a proper rotation.
 */
#include "lib/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lib/matrix_ops.h"

namespace lib {
namespace {

constexpr float PI = 3.14159265f;

void ExpectRotation(const Matrix3& r) {
  Matrix3 rrt;
  MultiplyMatrices(r, Transpose(r), rrt);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(rrt(i, j), i == j ? 1 : 0, 1e-6);
  const float det = r(1, 1) * (r(2, 2) * r(3, 3) - r(2, 3) * r(3, 2)) -
                    r(1, 2) * (r(2, 1) * r(3, 3) - r(2, 3) * r(3, 1)) +
                    r(1, 3) * (r(2, 1) * r(3, 2) - r(2, 2) * r(3, 1));
  EXPECT_NEAR(det, 1, 1e-6);
}

TEST(Geometry, ComputeAtan2Quadrants) {
  EXPECT_FLOAT_EQ(ComputeAtan2(0, -1), 3.14159274f);
  // The result jumps across the negative x axis: y = 0 gives +pi, while a slightly negative y
  // gives nearly -pi.
  EXPECT_NEAR(ComputeAtan2(-0.0001f, -1), -PI, 2e-4);
  EXPECT_LT(ComputeAtan2(-0.0001f, -1), 0);
  EXPECT_FLOAT_EQ(ComputeAtan2(1, 0), PI / 2);
  EXPECT_FLOAT_EQ(ComputeAtan2(-1, 0), -PI / 2);
  EXPECT_EQ(ComputeAtan2(0, 0), 0);
  EXPECT_NEAR(ComputeAtan2(1, 1), PI / 4, 1e-7);
  EXPECT_NEAR(ComputeAtan2(1, -1), 3 * PI / 4, 1e-6);
  EXPECT_NEAR(ComputeAtan2(-1, -1), -3 * PI / 4, 1e-6);
}

TEST(Geometry, DirectionsOfTheAxes) {
  const Matrix3 cases[] = {Matrix3::Identity(), Matrix3{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
                           Matrix3{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
  // Declination runs on to 270 rather than -90, and is 0 for a vertical axis, where it has no
  // meaning. A zero vector gives 0 for both angles.
  const float expect[3][3][2] = {
      {{0, 0}, {90, 0}, {0, 90}}, {{180, 0}, {270, 0}, {0, -90}}, {{0, 0}, {0, 0}, {0, 0}}};
  for (int c = 0; c < 3; ++c) {
    Direction d[3];
    ComputeDirections(cases[c], d);
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(d[j].declination, expect[c][j][0], 1e-4) << c << " " << j;
      EXPECT_NEAR(d[j].inclination, expect[c][j][1], 1e-4) << c << " " << j;
    }
  }
}

TEST(Geometry, AxisRotationTurnsNorthToEast) {
  Matrix3 r;
  BuildAxisRotation(Vector3{0, 0, 1}, 90, r);
  Vector3 east;
  MultiplyMatrixVector(r, Vector3{1, 0, 0}, east);
  EXPECT_NEAR(east(1), 0, 1e-7);
  EXPECT_NEAR(east(2), 1, 1e-7);
  EXPECT_NEAR(east(3), 0, 1e-7);
  const float s = 1 / std::sqrt(3.0f);
  // The turn carries axis 1 to 2, 2 to 3 and 3 to 1, which puts the ones at (2, 1), (3, 2) and (1,
  // 3).
  BuildAxisRotation(Vector3{s, s, s}, 120, r);  // cycles the axes
  ExpectRotation(r);
  EXPECT_NEAR(r(2, 1), 1, 1e-6);
  EXPECT_NEAR(r(3, 2), 1, 1e-6);
  EXPECT_NEAR(r(1, 3), 1, 1e-6);
}

TEST(Geometry, TectonicCorrection) {
  Matrix3 r;
  BuildTectonicCorrection(0, 30, 0, 0, r);
  ExpectRotation(r);
  const float c = std::cos(30 * PI / 180), s = std::sin(30 * PI / 180);
  Vector3 g;
  // The vector points down the dip, at azimuth 0 and inclination 30; the correction must bring it
  // to the horizontal.
  MultiplyMatrixVector(r, Vector3{c, 0, s}, g);
  EXPECT_NEAR(g(1), 1, 1e-6);
  EXPECT_NEAR(g(2), 0, 1e-6);
  EXPECT_NEAR(g(3), 0, 1e-6);

  // With a plunging fold axis the corrected axis comes back to its azimuth.
  const float a3 = 70, a4 = 15;
  BuildTectonicCorrection(40, 25, a3, a4, r);
  ExpectRotation(r);
  const float b3 = a3 * PI / 180, b4 = a4 * PI / 180;
  // The input is the unit vector of the fold axis, at azimuth 70 and plunge 15. Its azimuth alone
  // is compared.
  MultiplyMatrixVector(
      r, Vector3{std::cos(b3) * std::cos(b4), std::sin(b3) * std::cos(b4), std::sin(b4)}, g);
  EXPECT_NEAR(std::atan2(g(2), g(1)) * 180 / PI, a3, 1e-3);
}

TEST(Geometry, OrientationMatrixGivesTheSpecimenAxesDirections) {
  struct Case {
    OrientationParameters p;
    float azimuth, dip;
    float azimuth_after, dip_after;
    float axis[3][2];  // declination, inclination of specimen axes 1, 2, 3
  };
  // The expected axes stay at right angles: with axis 1 at 120 / 40, axis 3 lies at 120 + 180 =
  // 300 and 90 - 40 = 50. The angles after the call show the conventions: 120 - 180 = -60, 90 - 30
  // = 60, 10 + 90 = 100.
  const Case cases[] = {
      // Axis 1 along the sampling azimuth and dip; axis 2 horizontal, 90 degrees on.
      {{6, 0, 6, 0, 0, 10}, 120, 40, 120, 40, {{120, 40}, {210, 0}, {300, 50}}},
      // Clock positions 12: azimuth turned by 180, the frame by 180 about axis 3.
      {{12, 0, 12, 0, 0, 10}, 120, 40, -60, 40, {{120, -40}, {210, 0}, {120, 50}}},
      // Dip measured from the vertical.
      {{6, 90, 6, 0, 0, 10}, 0, 30, 0, 60, {{0, 60}, {90, 0}, {180, 30}}},
      // P3 = 3 adds 90 degrees to the azimuth.
      {{6, 0, 3, 0, 0, 10}, 10, 0, 100, 0, {{100, 0}, {190, 0}, {0, 90}}},
  };
  for (const Case& c : cases) {
    // Copies are needed because BuildOrientationMatrix writes the converted azimuth and dip back
    // into its arguments.
    float az = c.azimuth, dip = c.dip;
    Matrix3 r;
    BuildOrientationMatrix(c.p, az, dip, r);
    EXPECT_FLOAT_EQ(az, c.azimuth_after);
    EXPECT_FLOAT_EQ(dip, c.dip_after);
    ExpectRotation(r);
    Direction d[3];
    ComputeDirections(r, d);
    for (int j = 0; j < 3; ++j) {
      // Near the vertical, rounding can swing the declination to any value, so inclination alone
      // is checked there.
      if (std::fabs(c.axis[j][1]) < 89.9f) {
        EXPECT_NEAR(std::fmod(d[j].declination + 360, 360), c.axis[j][0], 2e-3)
            << c.azimuth_after << " axis " << j + 1;
      }
      EXPECT_NEAR(d[j].inclination, c.axis[j][1], 2e-3) << c.azimuth_after << " axis " << j + 1;
    }
  }
  Matrix3 r;
  float az = 0, dip = 0;
  // With both angles 0 and both clock positions at 6, specimen and geographic axes coincide.
  BuildOrientationMatrix(OrientationParameters{6, 0, 6, 0, 0, 0}, az, dip, r);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ(r(i, j), i == j ? 1 : 0);
}

}  // namespace
}  // namespace lib
