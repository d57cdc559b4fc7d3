#pragma once
// The four readings of a specimen from the MAIN screen: the three spin axes and the bulk, the
// checks before a spin measurement, the reduction of a spin block and the result table.

#include <array>

#include "lib/fits.h"
#include "lib/matrix_types.h"

namespace arvik {

class Shell;
struct SpinResult;

inline constexpr int POINTS_PER_REV = 32;
// Revolutions of a spin measurement by range 1..4.
inline constexpr std::array<int, 4> REVS_BY_RANGE = {16, 14, 12, 10};
inline constexpr int SPIN_FIT_WINDOW = POINTS_PER_REV + POINTS_PER_REV / 4;
inline constexpr double SPIN_SETTLE_TIME = 3.0;
inline constexpr float MICRO_UNIT = 1e-6f;
inline constexpr float HOLDER_BULK_MIN = -20 * MICRO_UNIT;
inline constexpr float HOLDER_BULK_MAX = 5 * MICRO_UNIT;

// MAIN F1-F3: one "A" command for `axis`.
void MeasureAxis(Shell& shell, int axis);
// MAIN F4: one "B" command.
void MeasureBulk(Shell& shell);
// Before a spin measurement: not calibrated or a suspicious holder leads to the AUX screen.
void WarnBeforeMeasurement(Shell& shell);

// The "** ANISO" branch of the link: reads the spin block and fills shell.spin.
void EvaluateSpinSignal(Shell& shell);
// The "** BULK" branch of the link: reads and fits the bulk block into shell.bulk.
void ReadBulkReply(Shell& shell);

// Reduction of a spin block's samples (1..N) taken in `range` to the result's terms; `scale`
// is GAINA times the range scale. The result's range and data time are the caller's.
struct SpinCorrection {
  float scale;
  float delta;  // radians
  float holderc;
  float holders;
};
void ReduceSpinBlock(lib::FitOperators& fits, const lib::Vector& samples, int range,
                     const SpinCorrection& correction, SpinResult& result);

void PrintSpinHeader(Shell& shell);
void PrintSpinResult(Shell& shell, int axis);
// Stores the half-sums of the last spin result as the axis's four SpinValues.
void StoreSpinValues(Shell& shell, int axis);

}  // namespace arvik
