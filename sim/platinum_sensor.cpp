/*
 * Evaluates the resistance polynomial and scales it: 100 degrees gives about 138.51 ohms, which
 * reads 1385 with no offset.
 */
#include "sim/platinum_sensor.h"

#include <cmath>

namespace sim {

double PlatinumSensor::Resistance(double t_c) const {
  double ratio = 1 + a * t_c + b * t_c * t_c;
  if (t_c < 0) ratio += c * (t_c - 100) * t_c * t_c * t_c;
  return r0 * ratio;
}

long RawReading(double resistance_ohm, double offset) {
  return std::lround(resistance_ohm * SENSOR_DIVISOR + offset);
}

}  // namespace sim
