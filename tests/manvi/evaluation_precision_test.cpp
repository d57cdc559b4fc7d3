// The tests for anisotropy and the confidence angles of whole MANVI runs (fifteen typed readings
// without a bridge, the fit on the measuring screen, then F5 and the report), against the fit
// and its statistics worked out here in long double from the readings the program took. The
// cases are those whose statistics single precision cannot carry: a strongly anisotropic
// specimen with tiny noise, weak anisotropies of 0.5 % and 0.04 %, principal values of mixed
// sign, fifteen equal readings (a perfect fit: no tests, no angles) and one reading typed as
// 1e30.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <string>

#include "manvi/fit_display.h"
#include "manvi_fixture.h"
#include "tests/harness/reference_tensor.h"
#include "tests/manvi/least_squares_reference.h"

namespace manvi_test {
namespace {

constexpr long double NOT_COMPUTED = NAN;
constexpr long double DEGREES = 180.0L / 3.14159265358979323846264338327950288L;
constexpr float HOLDER = -8.0e-6f;  // the laboratory's MANVI.SAV

struct Reference {
  long double s0, f, f12, f23, stderr_normed;
  std::array<long double, 3> angle;  // E12, E23, E13
};

// The reading of direction d for the components (K11, K22, K33, K12, K23, K31): in group i with
// j = i mod 3 + 1, positions 1 and 4 read (Kii + Kjj)/2 - Kij, 2 and 5 (Kii + Kjj)/2 + Kij, 3 Kii.
std::array<long double, 6> Design(int d) {
  const int i = (d - 1) / 5, j = (i + 1) % 3, position = (d - 1) % 5 + 1;
  std::array<long double, 6> row{};
  if (position == 3) {
    row[i] = 1;
  } else {
    row[i] = row[j] = 0.5L;
    row[3 + i] = position == 1 || position == 4 ? -1 : 1;
  }
  return row;
}

// Least squares through the normal equations, then the principal values and the statistics.
Reference Evaluate(const manvi::DirectionReadings& y, long double scale) {
  const std::array<long double, 6> k = SolveLeastSquares(y, Design);
  long double rss = 0;
  for (int d = 1; d <= 15; ++d) {
    const auto row = Design(d);
    long double fitted = 0;
    for (int c = 0; c < 6; ++c) fitted += row[c] * k[c];
    rss += (y(d) - fitted) * (y(d) - fitted);
  }
  Reference r{};
  r.s0 = std::sqrt(rss / 9) * scale;
  // Single readings that miss the design miss it by a fraction of their rounding at least, far
  // above the rounding of this solution: below that the fit is perfect.
  long double largest = 0;
  for (int d = 1; d <= 15; ++d)
    largest = std::max(largest, std::fabs(static_cast<long double>(y(d))));
  if (r.s0 < 1e-15L * largest * scale) r.s0 = 0;
  const long double t[6] = {k[0] * scale, k[1] * scale, k[2] * scale,
                            k[3] * scale, k[4] * scale, k[5] * scale};
  const auto lambda =
      harness::ReferenceEigen({{{t[0], t[3], t[5]}, {t[3], t[1], t[4]}, {t[5], t[4], t[2]}}})
          .values;
  const long double mean = (lambda[0] + lambda[1] + lambda[2]) / 3;
  r.stderr_normed =
      r.s0 / ((std::fabs(lambda[0]) + std::fabs(lambda[1]) + std::fabs(lambda[2])) / 3);
  if (r.s0 == 0) {
    r.f = r.f12 = r.f23 = NOT_COMPUTED;
    r.angle.fill(NOT_COMPUTED);
    return r;
  }
  long double spread = 0;
  for (long double l : lambda) spread += (l - mean) * (l - mean);
  r.f = 0.4L * spread / (r.s0 * r.s0);
  r.f12 = 0.5L * std::pow((lambda[0] - lambda[1]) / r.s0, 2);
  r.f23 = 0.5L * std::pow((lambda[1] - lambda[2]) / r.s0, 2);
  const int pairs[3][2] = {{0, 1}, {1, 2}, {2, 0}};
  for (int n = 0; n < 3; ++n) {
    r.angle[n] =
        std::atan2(1.4589L * r.s0, std::fabs(lambda[pairs[n][0]] - lambda[pairs[n][1]])) * DEGREES;
  }
  return r;
}

struct Case {
  const char* name;
  Tensor6 k;
  double noise;         // standard deviation of a reading, SI
  int typed_direction;  // 0, or the direction whose reading is typed as `typed`
  const char* typed;
};

const Case CASES[] = {
    {"StronglyAnisotropicTinyNoise",
     {1.05e-3, 0.80e-3, 0.55e-3, 0.08e-3, -0.05e-3, 0.06e-3},
     1e-10,
     0,
     ""},
    {"HalfPerCent", {1.0020e-3, 1.0000e-3, 0.9975e-3, 0.9e-6, -0.6e-6, 0.4e-6}, 3e-8, 0, ""},
    {"FourHundredthsPerCent",
     {1.00018e-3, 1.0e-3, 0.99982e-3, 0.05e-6, -0.04e-6, 0.03e-6},
     1e-8,
     0,
     ""},
    {"MixedSign", {2.0e-5, -1.0e-5, -3.5e-5, 0.6e-5, 0.3e-5, -0.4e-5}, 2e-8, 0, ""},
    {"AllReadingsEqual", {5.0e-4, 5.0e-4, 5.0e-4, 0, 0, 0}, 0, 0, ""},
    {"OneReadingTyped1e30",
     {1.0020e-3, 1.0000e-3, 0.9975e-3, 0.9e-6, -0.6e-6, 0.4e-6},
     3e-8,
     7,
     "1e30"},
};

class EvaluationPrecision : public NoBridgeScenario, public ::testing::WithParamInterface<Case> {};

TEST_P(EvaluationPrecision, TestsAndAnglesEqualTheLongDoubleEvaluation) {
  const Case& c = GetParam();
  std::mt19937 gen(17);
  std::normal_distribution<double> noise(0.0, c.noise > 0 ? c.noise : 1.0);
  // The measuring screen's rows of the tests and angles, as the fit leaves them.
  std::string tests_row, angles_row;
  OnceRenderer once(watching);
  s.runtime().SetRenderer(&once);
  once.When(manvi::FIT_ANGLES_ROW, 1, "Confidence angles :", [&] {
    tests_row = Row(manvi::FIT_TESTS_ROW);
    angles_row = Row(manvi::FIT_ANGLES_ROW);
  });
  AtMain(F(1));
  for (int d = 1; d <= 15; ++d) {
    char prompt[16], text[40];
    std::snprintf(prompt, sizeof prompt, "Position %2d", d);
    const double reading = DesignReading(c.k, d) + HOLDER + (c.noise > 0 ? noise(gen) : 0.0);
    std::snprintf(text, sizeof text, "%.9g\r", reading);
    s.keys().When(23, 1, prompt, d == c.typed_direction ? std::string(c.typed) + "\r" : text);
  }
  s.keys().When(17, 53, "Std. error :", F(5));
  s.keys().When(3, 1, "Path ? ", "\r");
  s.keys().When(5, 1, "Name of file ? ", "prec\r");
  s.keys().When(9, 1, "Specimen name", "p1\r");
  s.keys().When(11, 1, "Select : ", "3");
  s.keys().At(300, Esc());
  s.keys().When(11, 10, "Output to file", "n");
  s.keys().When(14, 10, "Output to printer", "n");
  AtMain(CtrlQ());
  ASSERT_EQ(RunManvi(), 0);
  if (c.typed_direction) {
    ASSERT_EQ(program.readings(c.typed_direction), 1e30f);
  }

  // MANVI.SAV: ACT VOL 10; PAFA.SAV: P6 10.
  const Reference ref = Evaluate(program.readings, 1.0L);
  harness::ExpectRelative(static_cast<float>(program.stats.s0s), ref.s0, "s0");
  // The measuring screen's statistics and the report's.
  for (const arvik::EvaluationResult* r : {&program.stats.result, &program.shell.evaluation}) {
    const std::string where = r == &program.stats.result ? "screen " : "report ";
    harness::ExpectTest(r->f, ref.f, where + "F");
    harness::ExpectTest(r->f12, ref.f12, where + "F12");
    harness::ExpectTest(r->f23, ref.f23, where + "F23");
    for (int n = 1; n <= 3; ++n)
      harness::ExpectAngle(r->E(1, n), ref.angle[n - 1], where + "angle " + std::to_string(n));
  }
  harness::ExpectRelative(program.shell.evaluation.standard_error, ref.stderr_normed,
                          "s0 / norming");

  // What was printed: no sign before a test, no NaN; blanks where nothing could be computed.
  ASSERT_EQ(tests_row.rfind("Anisotropy test   :", 0), 0u) << tests_row;
  if (std::isnan(ref.f)) {
    EXPECT_EQ(tests_row, "Anisotropy test   :" + std::string(61, ' '));
    EXPECT_EQ(angles_row, "Confidence angles :" + std::string(61, ' '));
  }
  std::string report = ReadBytes("MANVI.TMP");
  ASSERT_FALSE(report.empty());
  for (std::string text : {tests_row, angles_row, report}) {
    std::transform(text.begin(), text.end(), text.begin(), ::tolower);
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  }
  EXPECT_EQ(tests_row.find('-'), std::string::npos) << tests_row;
}

INSTANTIATE_TEST_SUITE_P(Cases, EvaluationPrecision, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace manvi_test
