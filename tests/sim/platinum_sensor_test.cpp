// The simulated platinum sensor against IEC 60751, and its raw readings converted back as the
// temperature programs convert them (Newton's method on the Callendar-Van Dusen equation in
// single precision; the furnace program without the C term, the cryostat program with it at
// every temperature).

#include "sim/platinum_sensor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sim {
namespace {

TEST(PlatinumSensor, ResistanceFollowsIec60751) {
  const PlatinumSensor pt100;
  struct Point {
    double t_c, ohm, tolerance;
  };
  for (const Point p :
       {Point{0, 100.000, 1e-3}, Point{100, 138.506, 1e-3}, Point{-200, 18.520, 1e-3},
        Point{700, 345.28, 5e-3}, Point{-100, 60.256, 1e-3}, Point{400, 247.09, 5e-3}}) {
    SCOPED_TRACE(p.t_c);
    EXPECT_NEAR(pt100.Resistance(p.t_c), p.ohm, p.tolerance);
    // The unit resolves the 0.1-ohm step.
    const long raw = RawReading(pt100.Resistance(p.t_c), 0);
    EXPECT_NEAR(raw / SENSOR_DIVISOR, p.ohm, 0.05 + p.tolerance);
  }
  EXPECT_EQ(RawReading(100.04, 25), 1025);
  EXPECT_EQ(RawReading(100.06, 25), 1026);
}

// The programs' conversion, ConvertSensorReading's Newton iteration from the linear estimate.
float Convert(long raw, float offset, const PlatinumSensor& s, bool c_term) {
  const float r0 = static_cast<float>(s.r0), a = static_cast<float>(s.a),
              b = static_cast<float>(s.b), c = c_term ? static_cast<float>(s.c) : 0.0f;
  const float r = (static_cast<float>(raw) - offset) / static_cast<float>(SENSOR_DIVISOR);
  float t = (r / r0 - 1) / a;
  for (int step = 0; step < 100; ++step) {
    const float f = r0 * (1 + a * t + b * t * t + c * (t - 100) * t * t * t) - r;
    if (std::fabs(f) < 0.01f * a) break;
    const float df = r0 * (a + 2 * b * t - 300 * c * t * t + 4 * c * t * t * t);
    t -= f / df;
  }
  return t;
}

TEST(PlatinumSensor, RawReadingsConvertBackOverEachProgramsRange) {
  const PlatinumSensor pt100;
  struct Range {
    const char* program;
    double from, to;
    bool c_term;
    double offset;
  };
  for (const Range range :
       {Range{"furnace", 0, 700, false, 0}, Range{"furnace", 0, 700, false, 150},
        Range{"cryostat", -200, 50, true, 0}, Range{"cryostat", -200, 50, true, -40}}) {
    SCOPED_TRACE(range.program);
    double worst = 0;
    for (double t = range.from; t <= range.to; t += 0.37) {
      const long raw = RawReading(pt100.Resistance(t), range.offset);
      const float back = Convert(raw, static_cast<float>(range.offset), pt100, range.c_term);
      worst = std::max(worst, std::fabs(back - t));
    }
    // Half the 0.1-ohm step over the sensor's slope (at least 0.33 ohm per degree).
    EXPECT_LT(worst, 0.16);
  }
}

}  // namespace
}  // namespace sim
