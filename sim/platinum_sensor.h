#pragma once
// The platinum resistance thermometer of the furnace and the cryostat, and the temperature
// unit's reading of it. Resistance follows the Callendar-Van Dusen relation of industrial
// platinum sensors (IEC 60751): R = R0 (1 + A t + B t^2) at and above 0 degrees Celsius, with the
// term C (t - 100) t^3 added below 0. The unit resolves 0.1 ohm and reports
// raw = R x SENSOR_DIVISOR + offset as a whole number.

namespace sim {

inline constexpr double SENSOR_DIVISOR = 10;  // raw units per ohm: one unit is the 0.1-ohm step

struct PlatinumSensor {
  double r0 = 100.0;  // ohm at 0 degrees Celsius
  double a = 3.9083e-3;
  double b = -5.775e-7;
  double c = -4.183e-12;  // only below 0 degrees Celsius

  double Resistance(double t_c) const;
};

// The unit's raw reading of a resistance, rounded to its 0.1-ohm step.
long RawReading(double resistance_ohm, double offset);

}  // namespace sim
