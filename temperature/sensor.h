#pragma once
// The temperature of the furnace or cryostat: one "T" exchange with the TQ-5, its raw reading
// turned into a resistance and the resistance into degrees Celsius by the Callendar-Van Dusen
// equation of platinum resistance thermometers.

#include <string_view>

namespace temperature {

class TemperatureProgram;

struct SensorCoefficients {
  float r0 = 100;
  float a = 0;
  float b = 0;
  float c = 0;
  bool c_term = false;  // the low-temperature term C (t - 100) t^3
};

inline constexpr float NEWTON_TOLERANCE_FACTOR = 0.01f;
// The iteration accepts its temperature once a step is this small (degrees Celsius): in
// single precision the residual test cannot always be met near R0 = 1000.
inline constexpr float NEWTON_MIN_STEP = 0.001f;
inline constexpr int NEWTON_MAX_STEPS = 50;

struct SensorConversion {
  bool converted = false;  // false: coefficients or a value for which no temperature exists
  float temperature = 0;
  int steps = 0;
  bool by_step = false;  // accepted because the step became negligible, not by the residual
};

// Newton's method on the equation from the linear estimate, in single precision.
SensorConversion ConvertResistance(float resistance, const SensorCoefficients& coefficients);

// The coefficients of the program's settings and sensor form.
SensorCoefficients CoefficientsOf(const TemperatureProgram& program);

// One complete temperature exchange, display included; sets current_temperature or ends the
// program on a sensor or unit error.
void ReadTemperature(TemperatureProgram& program);
// The second half of ReadTemperature, on link.last_reply.
void ShowTemperature(TemperatureProgram& program);
// Re-arms the function keys after an exchange: during a run (points measured) F1 and F5, else
// all ten.
void RearmFunctionKeys(TemperatureProgram& program);
// Runs the handlers of the presses held back while their keys were suspended.
void ServePendingKeys(TemperatureProgram& program);
// Reduces `raw` by the sensor offset and sets current_temperature; ends the program when no
// sensor is seen.
void ConvertSensorReading(TemperatureProgram& program, float& raw, std::string_view reply);

}  // namespace temperature
