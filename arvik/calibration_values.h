#pragma once
// The arithmetic of the calibration against the standard: the new bulk gain, spin gain and phase
// shift from one bulk and one spin reading of the standard, and the acceptance windows (bounds
// included) that every value of the calibration table is judged by.

#include "lib/fits.h"

namespace arvik {

inline constexpr float GAIN_WINDOW_LOW = 0.8f;
inline constexpr float GAIN_WINDOW_HIGH = 1.2f;
// Centre and half width of the phase window.
inline constexpr float NOMINAL_PHASE_DEG = -20.0f;
inline constexpr float PHASE_TOLERANCE_DEG = 15.0f;
inline constexpr float BULK_GAIN_GUARD = 1e-8f;
inline constexpr float AMPLITUDE_GUARD = 1e-12f;
inline constexpr float SINE_ZERO_LIMIT = 1e-6f;

// A raw bulk reading of the standard inside [0.8, 1.2] x ETALB.
bool BulkReadingAccepted(float bulk, float etalb);
// A gain inside [0.8, 1.2].
bool GainAccepted(float gain);
// A phase shift of `degrees` within the tolerance of `centre_deg`; a shift of exactly 0 (the
// reset value) always passes.
bool PhaseAccepted(float degrees, float centre_deg);

struct CalibrationReading {
  float bulk = 0;  // the raw bulk reading
  float cos = 0;   // the raw mean spin terms
  float sin = 0;
};

struct CalibrationResult {
  float bulk_gain = 1;
  float gain_a = 1;
  float delta = 0;  // radians, in (-pi, pi]
  // The readings corrected with the new values (the NEW row of the table).
  float bulk = 0;
  float cos = 0;
  float sin = 0;
};

// The new gains and phase shift from the raw readings of the standard. The rotation goes
// through the library's cached rotation, as the measurement code will compute it.
CalibrationResult DeriveCalibration(const CalibrationReading& raw, float etalb,
                                    float anisotropy_reference, float pi,
                                    lib::RotationCache& rotation);

}  // namespace arvik
