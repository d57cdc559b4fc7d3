#pragma once
// The calibration functions of the curve screen before the first point: F2 " ETAL " sets the
// nominal susceptibility of the standard, F3 "CALIB" measures it three times and derives the
// bulk gain.

#include <array>

namespace temperature {

class TemperatureProgram;

inline constexpr float GAIN_WINDOW_LOW = 0.8f;
inline constexpr float GAIN_WINDOW_HIGH = 1.2f;
inline constexpr int CALIBRATION_READINGS = 3;

// The statistics of a series of readings of the standard with nominal value `nominal`.
struct CalibrationResult {
  float mean = 0;
  float mean_drift = 0;
  std::array<float, CALIBRATION_READINGS> deviations{};
  float standard_deviation = 0;
  float gain = 0;  // nominal / mean; 0 when the mean is 0
  bool accepted = false;
};

CalibrationResult EvaluateCalibration(float nominal,
                                      const std::array<float, CALIBRATION_READINGS>& readings,
                                      const std::array<float, CALIBRATION_READINGS>& drifts);

// Inclusive window, as fractions of `reference`.
bool InGainWindow(float value, float reference);

// F2 " ETAL " and F3 "CALIB"; both end in the curve screen built anew.
[[noreturn]] void EditCalibrationStandard(TemperatureProgram& program);
[[noreturn]] void RunCalibration(TemperatureProgram& program);

// The closing steps of a calibration series cut short by STOP: automatic range, and the
// stored gain in force again.
void EndCalibrationSeries(TemperatureProgram& program);

}  // namespace temperature
