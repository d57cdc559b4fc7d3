// The sensor conversion against IEC 60751 temperatures, in single precision as the programs
// compute it.

#include <gtest/gtest.h>

#include <cmath>

#include "temperature/sensor.h"
#include "temperature_fixture.h"

namespace temperature_test {
namespace {

using temperature::ConvertResistance;
using temperature::SensorCoefficients;

SensorCoefficients Iec(float r0, bool c_term) {
  return {r0, 3.9083e-3f, -5.775e-7f, -4.183e-12f, c_term};
}

// The temperature of a resistance by the equation, in double precision (bisection).
double ExactTemperature(double r, double r0, bool c_term) {
  auto resistance = [&](double t) {
    double v = r0 * (1 + 3.9083e-3 * t - 5.775e-7 * t * t);
    if (c_term) v += r0 * -4.183e-12 * (t - 100) * t * t * t;
    return v;
  };
  double lo = -260, hi = 900;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (resistance(mid) < r ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

struct RangeCase {
  const char* name;
  float r0;
  bool c_term;
  double from, to;  // degrees Celsius
};

// Every raw reading of each program's range (0.1 ohm apart) converts, to within 0.01 degree of
// the equation; none hangs. With R0 = 1000 the residual test alone cannot be met in single
// precision for many readings: the step test accepts them.
TEST(ConvertSensorReading, EveryRawReadingOverEachProgramsRange) {
  const RangeCase cases[] = {
      {"TEVIK R0 100", 100, false, 0, 700},
      {"TEVIK R0 1000", 1000, false, 0, 700},
      {"TEVIKL R0 100", 100, true, -200, 50},
      {"TEVIKL R0 1000", 1000, true, -200, 50},
  };
  for (const auto& c : cases) {
    const auto k = Iec(c.r0, c.c_term);
    const long first = std::lround(PlatinumResistance(c.from, c.r0) * 10);
    const long last = std::lround(PlatinumResistance(c.to, c.r0) * 10);
    long by_step = 0, count = 0;
    double worst = 0;
    for (long raw = first; raw <= last; ++raw) {
      const float r = static_cast<float>(raw) / 10;
      const auto got = ConvertResistance(r, k);
      ASSERT_TRUE(got.converted) << c.name << " raw " << raw;
      const double want = ExactTemperature(r, c.r0, c.c_term);
      worst = std::max(worst, std::fabs(got.temperature - want));
      by_step += got.by_step;
      ++count;
    }
    EXPECT_LT(worst, 0.01) << c.name;
    RecordProperty(std::string(c.name) + " by step",
                   std::to_string(by_step) + "/" + std::to_string(count));
    std::printf("%s: %ld of %ld readings accepted by the step test, worst %.5f degree\n", c.name,
                by_step, count, worst);
  }
}

TEST(ConvertSensorReading, TableOfReadingsAgainstTheStandard) {
  struct Case {
    double celsius;
    float r0;
    bool c_term;
  };
  const Case cases[] = {{-200, 100, true},  {-100, 100, true}, {-50, 1000, true}, {0, 100, true},
                        {25, 1000, true},   {50, 100, true},   {0, 100, false},   {100, 100, false},
                        {350, 1000, false}, {700, 100, false}, {700, 1000, false}};
  for (const auto& c : cases) {
    const double r = PlatinumResistance(c.celsius, c.r0);
    const auto got = ConvertResistance(static_cast<float>(r), Iec(c.r0, c.c_term));
    ASSERT_TRUE(got.converted);
    EXPECT_NEAR(got.temperature, c.celsius, 0.01) << c.celsius << " R0 " << c.r0;
  }
}

// Coefficients for which the equation has no answer give no temperature instead of a hang or
// a made-up value.
TEST(ConvertSensorReading, NoTemperatureForCoefficientsWithoutAnAnswer) {
  EXPECT_FALSE(ConvertResistance(110, {100, 0, -5.775e-7f, 0, false}).converted);  // A = 0
  // R0 (1 + A t + B t^2) has its top at t = -A / 2B; beyond it no t exists and the derivative
  // passes 0.
  EXPECT_FALSE(ConvertResistance(1000, {100, 3.9083e-3f, -5.775e-7f, 0, false}).converted);
  EXPECT_FALSE(ConvertResistance(NAN, Iec(100, true)).converted);
  EXPECT_FALSE(ConvertResistance(110, {0, 3.9083e-3f, 0, 0, false}).converted);  // R0 = 0
}

}  // namespace
}  // namespace temperature_test
