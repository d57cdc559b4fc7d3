// The tests for anisotropy and the confidence angles of whole ARVIK runs on the simulated bridge,
// against the same evaluation worked out here in long double from the spin terms and the bulk
// value the program measured. The cases are those whose statistics single precision cannot
// carry: a strongly anisotropic specimen with tiny noise (its error sits near the rounding of
// the sum of squares), weak anisotropies of 0.5 % and 0.04 %, and principal values of mixed
// sign.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "tests/arvik/shell_fixture.h"
#include "tests/harness/reference_tensor.h"

namespace arvik_test {
namespace {

using harness::LongMatrix3;
using harness::LongVector3;
using LongMatrix6 = std::array<std::array<long double, 6>, 6>;

constexpr long double NOT_COMPUTED = NAN;
constexpr long double DEGREES = 180.0L / 3.14159265358979323846264338327950288L;

struct Reference {
  long double f, f12, f23, stderr_normed;
  std::array<std::array<long double, 3>, 2> angle;  // E(u, p)
};

// The evaluation of the twelve spin terms (co 1-6, then sn 1-6) and the bulk value as measured
// (before the scaling to the nominal volume).
Reference Evaluate(const std::array<float, 12>& spin, float bulk, long double p6,
                   long double act_vol) {
  const long double scale = p6 / act_vol;
  long double co[7], sn[7];
  for (int i = 1; i <= 6; ++i) co[i] = spin[i - 1] * scale, sn[i] = spin[i + 5] * scale;
  const long double d1 = (co[6] - co[3] - co[4] + co[5]) / 3,
                    d2 = (co[2] - co[5] - co[6] + co[1]) / 3;
  const long double d3 = -d1 - d2;
  const long double d12 = (sn[5] + sn[6]) / 2, d23 = (sn[1] + sn[2]) / 2, d31 = (sn[3] + sn[4]) / 2;
  long double total = 0;
  for (int i = 1; i <= 6; ++i) total += co[i] * co[i] + sn[i] * sn[i];
  const long double explained =
      3 * (d1 * d1 + d2 * d2 + d1 * d2) + 2 * (d12 * d12 + d23 * d23 + d31 * d31);
  const long double s0 = std::sqrt(std::fabs(total - explained) / 7);

  const harness::LongEigen3 e =
      harness::ReferenceEigen(LongMatrix3{{{d1, d12, d31}, {d12, d2, d23}, {d31, d23, d3}}});
  const LongVector3& lambda = e.values;
  const LongMatrix3& v = e.vectors;

  // The covariance of the components per unit variance of a spin term, carried into the
  // principal frame: component (i, j) of V' K V depends on component (m, n) of K through
  // V(m, i) V(n, j) (+ V(n, i) V(m, j) for an off-diagonal one).
  LongMatrix6 q{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) q[i][j] = i == j ? 4.0L / 9 : -2.0L / 9;
  for (int i = 3; i < 6; ++i) q[i][i] = 0.5L;
  const int pair[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {1, 2}, {2, 0}};
  LongMatrix6 t{};
  for (int a = 0; a < 6; ++a) {
    const int i = pair[a][0], j = pair[a][1];
    for (int b = 0; b < 6; ++b) {
      const int m = pair[b][0], n = pair[b][1];
      t[a][b] = b < 3 ? v[m][i] * v[m][j] : v[m][i] * v[n][j] + v[n][i] * v[m][j];
    }
  }
  LongMatrix6 cp{};
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b)
      for (int k = 0; k < 6; ++k)
        for (int l = 0; l < 6; ++l) cp[a][b] += t[a][k] * q[k][l] * t[b][l];

  Reference r{};
  if (s0 == 0) {
    r.f = r.f12 = r.f23 = NOT_COMPUTED;
    for (auto& row : r.angle) row.fill(NOT_COMPUTED);
  } else {
    r.f = 0.2L * explained / (s0 * s0);
    // F12 and F23: the difference of two principal values over its own variance, which is the
    // first diagonal element of the inverse covariance of (Kjj - Kkk, Kjk).
    for (int j = 0; j < 2; ++j) {
      const int a = j, b = j + 1, ab = j == 0 ? 3 : 4;
      const long double var_diff = cp[a][a] + cp[b][b] - 2 * cp[a][b];
      const long double cov = cp[a][ab] - cp[b][ab];
      const long double var_off = cp[ab][ab];
      const long double inverse11 = var_off / (var_diff * var_off - cov * cov);
      const long double diff = lambda[a] - lambda[b];
      (j == 0 ? r.f12 : r.f23) = 0.5L * diff * diff * inverse11 / (s0 * s0);
    }
    // Confidence angles: the covariance of the small rotations of axis p towards its partners
    // m1 and m2, its larger and smaller principal variance given to the partner its principal
    // axis leans to.
    for (int p = 0; p < 3; ++p) {
      const int m1 = (p + 1) % 3, m2 = (p + 2) % 3;
      const int c1 = 3 + (p == 0 ? 0 : p == 1 ? 1 : 2), c2 = 3 + (p == 0 ? 2 : p == 1 ? 0 : 1);
      const long double g1 = 1 / (lambda[p] - lambda[m1]), g2 = 1 / (lambda[p] - lambda[m2]);
      const long double h11 = cp[c1][c1] * g1 * g1, h22 = cp[c2][c2] * g2 * g2,
                        h12 = cp[c1][c2] * g1 * g2;
      const long double mid = (h11 + h22) / 2, half = std::hypot((h11 - h22) / 2, h12);
      const long double big = mid + half, small = mid - half;
      // The eigenvector of `big` is (h12, big - h11) or (big - h22, h12).
      long double x = h12, y = big - h11;
      if (std::fabs(x) + std::fabs(y) == 0) x = big - h22, y = h12;
      const bool towards_m1 = std::fabs(x) >= std::fabs(y);
      const long double var[2] = {towards_m1 ? big : small, towards_m1 ? small : big};
      for (int u = 0; u < 2; ++u)
        r.angle[u][p] = std::atan(std::sqrt(2 * 4.7374L * var[u]) * s0) * DEGREES;
    }
  }
  const long double offset = bulk * scale - d1;
  long double norming = 0;
  for (long double l : lambda) norming += std::fabs(l + offset) / 3;
  r.stderr_normed = s0 / norming;
  return r;
}

// The numbers of the report's line that follows `head`, split at blanks.
std::vector<std::string> FieldsAfter(const std::vector<std::string>& lines, std::string_view head,
                                     int skip) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(head) == std::string::npos || i + skip >= lines.size()) continue;
    std::vector<std::string> fields;
    std::string field;
    for (char c : lines[i + skip] + " ") {
      if (c != ' ') {
        field += c;
      } else if (!field.empty()) {
        fields.push_back(field);
        field.clear();
      }
    }
    return fields;
  }
  ADD_FAILURE() << "no line " << head;
  return {};
}

struct Case {
  const char* name;
  double k11, k22, k33, k12, k23, k31;
  double noise_si;
  double noise_counts;
};

// 8e-4 SI with axes well apart and only the coil's noise (its error lies near the rounding of a
// single-precision sum of squares); 0.5 % and 0.04 % anisotropy about 1e-3 SI; a weakly
// diamagnetic specimen with one positive principal value.
const Case CASES[] = {
    {"StronglyAnisotropicTinyNoise", 1.05e-3, 0.80e-3, 0.55e-3, 0.08e-3, -0.05e-3, 0.06e-3, 2e-8,
     0.0},
    {"HalfPerCent", 1.0020e-3, 1.0000e-3, 0.9975e-3, 0.9e-6, -0.6e-6, 0.4e-6, 2e-8, 0.5},
    {"FourHundredthsPerCent", 1.00018e-3, 1.0e-3, 0.99982e-3, 0.05e-6, -0.04e-6, 0.03e-6, 2e-9,
     0.5},
    {"MixedSign", 2.0e-5, -1.0e-5, -3.5e-5, 0.6e-5, 0.3e-5, -0.4e-5, 2e-8, 0.5},
};

class EvaluationPrecision : public ShellScenario, public ::testing::WithParamInterface<Case> {
 protected:
  EvaluationPrecision() : ShellScenario(36000.0, Config(GetParam())) {}
  static sim::BridgeConfig Config(const Case& c) {
    sim::BridgeConfig config;
    config.noise_si = c.noise_si;
    config.noise_counts = c.noise_counts;
    return config;
  }
};

TEST_P(EvaluationPrecision, TestsAndAnglesEqualTheLongDoubleEvaluation) {
  const Case& c = GetParam();
  bridge.bench().specimen = {c.k11, c.k22, c.k33, c.k12, c.k23, c.k31};
  PressAtMain(1);
  AfterMeasurement(1, F(2));
  AfterMeasurement(2, F(3));
  AfterMeasurement(3, F(4));
  AfterMeasurement(4, F(5));
  s.keys().When(3, 1, "Path ? ", dir.path().string() + "\r");
  s.keys().Type(0, "prec\r");
  s.keys().Type(0, "p1\r");
  s.keys().Type(0, "3");  // not oriented
  s.keys().At(0, platform::Key::Char(platform::CHAR_ESC));
  s.keys().Type(0, "nn");
  s.keys().When(1, 31, "MAIN  ", CtrlQ());
  ASSERT_EQ(RunArvik(), 0);

  // ARVIK.SAV: ACT VOL 10; PAFA.SAV: P6 10.
  const Reference ref = Evaluate(shell.SpinValues(), shell.bulk.value, 10, 10);
  const arvik::EvaluationResult& r = shell.evaluation;
  harness::ExpectTest(r.f, ref.f, "F");
  harness::ExpectTest(r.f12, ref.f12, "F12");
  harness::ExpectTest(r.f23, ref.f23, "F23");
  harness::ExpectRelative(r.standard_error, ref.stderr_normed, "s0 / norming");
  for (int u = 1; u <= 2; ++u)
    for (int p = 1; p <= 3; ++p)
      harness::ExpectAngle(r.E(u, p), ref.angle[u - 1][p - 1],
                           "E(" + std::to_string(u) + ", " + std::to_string(p) + ")");

  // The report prints them as they are: no sign, no NaN.
  auto lines = platform::ReadTextLines("ARVIK.TMP");
  ASSERT_TRUE(lines);
  for (const std::string& line : *lines) {
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    EXPECT_EQ(lower.find("nan"), std::string::npos) << line;
    EXPECT_EQ(lower.find("inf"), std::string::npos) << line;
  }
  const auto tests = FieldsAfter(*lines, "Tests for anisotropy", 4);
  ASSERT_EQ(tests.size(), 6u);  // mean, norming, error, F, F12, F23
  for (int i = 3; i < 6; ++i) EXPECT_NE(tests[i].find_first_of("0123456789"), std::string::npos);
  for (int i = 3; i < 6; ++i) EXPECT_NE(tests[i].front(), '-') << tests[i];
}

INSTANTIATE_TEST_SUITE_P(Cases, EvaluationPrecision, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arvik_test
