// The whole program around a simulated specimen of known tensor: calibrated instrument, three
// spin axes and the bulk measured on the simulated bridge, then F5 " Eval ". The report's normed
// principal values and its directions in every frame are compared with the tensor's eigenvalues
// and eigenvectors worked out here in double precision.
//
// Tolerance: the simulated noise (2e-8 SI per sample) and the holder's small anisotropy move the
// normed values by about 1e-4 and the axes by well under 0.1 degree for this specimen, whose
// principal values lie 3e-5 SI apart; the report prints values to 4 decimals and directions to
// whole degrees, so the test allows 5e-4 and 1 degree.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/arvik/shell_fixture.h"

namespace arvik_test {
namespace {

using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;

Mat Multiply(const Mat& a, const Mat& b) {
  Mat c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
  return c;
}
Vec Apply(const Mat& a, const Vec& v) {
  Vec out{};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) out[i] += a[i][k] * v[k];
  return out;
}
double Rad(double deg) {
  return deg * M_PI / 180;
}
Mat TurnAboutVertical(double deg) {
  const double c = cos(Rad(deg)), s = sin(Rad(deg));
  return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}
Mat TurnAboutEast(double deg) {  // right-handed about y
  const double c = cos(Rad(deg)), s = sin(Rad(deg));
  return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}
// Rodrigues: right-handed turn by `deg` about the unit vector u.
Mat TurnAbout(const Vec& u, double deg) {
  const double c = cos(Rad(deg)), s = sin(Rad(deg)), v = 1 - c;
  return {{{c + u[0] * u[0] * v, u[0] * u[1] * v - u[2] * s, u[0] * u[2] * v + u[1] * s},
           {u[1] * u[0] * v + u[2] * s, c + u[1] * u[1] * v, u[1] * u[2] * v - u[0] * s},
           {u[2] * u[0] * v - u[1] * s, u[2] * u[1] * v + u[0] * s, c + u[2] * u[2] * v}}};
}

struct DirectionDeg {
  double d, i;
};
// Declination and inclination of an axis (either sign), pointing down.
DirectionDeg DirectionOf(Vec v) {
  if (v[2] < 0) v = {-v[0], -v[1], -v[2]};
  double d = atan2(v[1], v[0]) * 180 / M_PI;
  if (d < 0) d += 360;
  return {d, asin(std::min(1.0, v[2])) * 180 / M_PI};
}

double AngleGap(double a, double b) {
  double g = std::fabs(std::fmod(a - b + 540.0, 360.0) - 180.0);
  return g;
}

std::vector<std::string> ReportLines() {
  std::vector<std::string> lines;
  auto text = platform::ReadTextLines("ARVIK.TMP");
  if (text) lines = *text;
  return lines;
}

class RoundTrip : public ShellScenario {};

TEST_F(RoundTrip, ReportGivesTheSpecimensPrincipalValuesAndDirectionsInEveryFrame) {
  // The specimen: principal values e along axes turned 35 degrees about z, 20 about x, 15
  // about y (no axis horizontal, so that its downward sense is defined).
  const double e[3] = {3.30e-4, 3.00e-4, 2.70e-4};
  const Mat rz = TurnAboutVertical(35);
  const Mat rx = {{{1, 0, 0}, {0, cos(Rad(20)), -sin(Rad(20))}, {0, sin(Rad(20)), cos(Rad(20))}}};
  const Mat axes_matrix = Multiply(Multiply(rz, rx), TurnAboutEast(15));  // column i: axis i
  double k[3][3] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int m = 0; m < 3; ++m) k[i][j] += axes_matrix[i][m] * e[m] * axes_matrix[j][m];
  bridge.bench().specimen = {k[0][0], k[1][1], k[2][2], k[0][1], k[1][2], k[2][0]};
  Vec axes[3];
  for (int i = 0; i < 3; ++i) axes[i] = {axes_matrix[0][i], axes_matrix[1][i], axes_matrix[2][i]};

  // Measure, then evaluate: a new pair, manual orientation with one tectonic system.
  const double azimuth = 70, dip = 40;
  const double a1 = 20, a2 = 30, a3 = 110;  // tilt 30 towards 20 (+ P4 = 0), fold axis not given
  MeasureAndEvaluateManually(dir.path().string(), "1ab, 20, 30, 110, 0\r");
  s.keys().At(0, platform::Key::Char(platform::CHAR_ESC));
  s.keys().Type(0, "yn");
  s.keys().When(1, 31, "MAIN  ", CtrlQ());
  ASSERT_EQ(RunArvik(), 0);

  auto lines = ReportLines();
  ASSERT_GT(lines.size(), 40u);
  EXPECT_EQ(lines[0].substr(0, 5), "SIM-1");

  // Normed principal values against eigenvalues / mean of their magnitudes.
  const double norming = (e[0] + e[1] + e[2]) / 3;
  const std::string& values = lines[24];
  ASSERT_EQ(values.substr(0, 3), "   ") << values;
  double got[3] = {std::stod(values.substr(0, 9)), std::stod(values.substr(9, 12)),
                   std::stod(values.substr(21, 12))};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], e[i] / norming, 5e-4) << "k" << i + 1;
  EXPECT_NEAR(std::stod(lines[17].substr(0, 10)), norming, 0.002 * norming) << lines[17];

  // The direction blocks.
  auto block = [&](const std::string& label) -> std::pair<std::string, std::string> {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].rfind(label, 0) == 0) return {lines[i], lines[i + 1]};
    ADD_FAILURE() << "no block " << label;
    return {};
  };
  auto expect_frame = [&](const std::string& label, const Mat& to_frame) {
    auto [first, second] = block(label);
    if (first.empty()) return;
    for (int i = 0; i < 3; ++i) {
      DirectionDeg want = DirectionOf(Apply(to_frame, axes[i]));
      double d = std::stod(first.substr(14 + 8 * i, 8));
      double inc = std::stod(second.substr(14 + 8 * i, 8));
      EXPECT_NEAR(inc, want.i, 1.0) << label << " axis " << i + 1;
      if (want.i < 85) {
        EXPECT_LE(AngleGap(d, want.d), 1.0) << label << " axis " << i + 1;
      }
    }
  };
  const Mat identity = TurnAboutVertical(0);
  expect_frame("Specimen", identity);
  // P1 = P3 = 12, P2 = 0: azimuth + (6 - 12) x 30, and a final turn of (12 - 6) x 30.
  const Mat geographic = Multiply(Multiply(TurnAboutVertical(azimuth - 180), TurnAboutEast(-dip)),
                                  TurnAboutVertical(180));
  expect_frame("Geograph", geographic);
  const Mat paleo = Multiply(TurnAbout({-sin(Rad(a1)), cos(Rad(a1)), 0}, a2), geographic);
  expect_frame("Paleo 1", paleo);
  expect_frame("Tecto 1", Multiply(TurnAboutVertical(90 - a3), paleo));

  // The stored record: the geographic tensor, normed.
  auto ran = platform::ReadWholeFile("TRIP.RAN");
  ASSERT_TRUE(ran);
  ASSERT_EQ(ran->size(), 128u);
  float stored_k11;
  std::memcpy(&stored_k11, ran->data() + 64 + 20, 4);
  double geo_k11 = 0;
  for (int m = 0; m < 3; ++m) geo_k11 += e[m] * std::pow(Apply(geographic, axes[m])[0], 2);
  EXPECT_NEAR(stored_k11, geo_k11 / norming, 5e-4);
  EXPECT_EQ(ran->substr(64 + 44, 2), "AB");
}

}  // namespace
}  // namespace arvik_test
