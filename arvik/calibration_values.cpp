/*
 * Judges calibration values against their windows and derives new gains and a phase shift from one
 * raw reading of the standard. Nothing is read or printed here; the only state touched is the
 * rotation cache the caller passes in.
 */
#include "arvik/calibration_values.h"

#include <cmath>

#include "lib/geometry.h"

namespace arvik {

bool BulkReadingAccepted(float bulk, float etalb) {
  // Assumes a positive standard: with 1000 the window runs from 800 to 1200, while a negative one
  // would swap the bounds and let no reading pass.
  return !(bulk < GAIN_WINDOW_LOW * etalb || bulk > GAIN_WINDOW_HIGH * etalb);
}

bool GainAccepted(float gain) {
  return !(gain < GAIN_WINDOW_LOW || gain > GAIN_WINDOW_HIGH);
}

bool PhaseAccepted(float degrees, float centre_deg) {
  if (degrees == 0) return true;
  // With the nominal centre of -20 the window is -35 to -5 degrees.
  return !(degrees < centre_deg - PHASE_TOLERANCE_DEG ||
           degrees > centre_deg + PHASE_TOLERANCE_DEG);
}

CalibrationResult DeriveCalibration(const CalibrationReading& raw, float etalb,
                                    float anisotropy_reference, float pi,
                                    lib::RotationCache& rotation) {
  CalibrationResult r;
  // The amplitude does not depend on the phase: terms 40 and 30 give 50, and with a reference of
  // 55 the spin gain is 1.1.
  const float amp = std::sqrt(raw.cos * raw.cos + raw.sin * raw.sin);
  float delta = lib::ComputeAtan2(-raw.sin, raw.cos);
  // The guard turns a reading of 0 into a huge gain, which the gain window refuses, instead of a
  // division by zero.
  r.bulk_gain = etalb / (raw.bulk + BULK_GAIN_GUARD);
  r.gain_a = anisotropy_reference / (amp + AMPLITUDE_GUARD);
  // Brings the angle into (-pi, pi]: 340 degrees becomes -20, which the phase window can accept.
  if (delta > pi) delta -= 2 * pi;
  if (delta <= -pi) delta += 2 * pi;
  r.delta = delta;
  r.bulk = raw.bulk * r.bulk_gain;
  r.cos = raw.cos * r.gain_a;
  r.sin = raw.sin * r.gain_a;
  lib::RotateCoefPair(rotation, r.cos, r.sin, r.delta);
  // Clears the rounding residue of the rotation, so the table shows a plain 0.
  if (std::fabs(r.sin) < SINE_ZERO_LIMIT) r.sin = 0;
  return r;
}

}  // namespace arvik
