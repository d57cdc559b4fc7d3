#include "lib/bulk_measurement.h"

#include "lib/fits.h"

namespace lib {

void ReadBulkMeasurement(platform::Runtime& rt, platform::SerialPort& port, LibraryCommon& common,
                         float& value, float& drift, int& range, const BulkBlockVariant& variant,
                         float* err) {
  Vector samples(1, 2 * BULK_HALF_SAMPLES);
  Vector2 b;
  float scale = 0, fit_err = 0;
  int restart = 0;
  ReadBulkBlock(rt, port, common, BULK_HALF_SAMPLES, samples, scale, restart, range, variant);
  if (range == 0) {
    // An abandoned block: no reading (the reader showed why).
    value = drift = 0;
    if (err) *err = 0;
    return;
  }
  const float s = scale * common.bulk_gain;
  if (restart == -1) {
    FitBulkTwoPhase(common.fits, samples, BULK_GAP, b, fit_err);
  } else {
    FitBulkThreePhase(common.fits, samples, BULK_GAP, b, fit_err);
  }
  value = b(1) * s;
  drift = b(2) * s * BULK_DRIFT_FACTOR;
  if (err) *err = fit_err * s;
}

}  // namespace lib
