#pragma once
// The calibration standard and the calibration of ARVIK: AUX F2 " Etal " shows and changes the
// standard's two values (and resets every calibration and holder value), AUX F3 "  Cal "
// measures the standard and saves the new gains and phase shift when every value lies inside
// its window and the operator confirms.

namespace arvik {

class Shell;

void EditCalibrationStandard(Shell& shell);
void RunCalibration(Shell& shell);

// One row of the calibration table on the current row, from column 9: bulk, cos, sin, the
// phase shift (radians) in degrees and both gains. Every value outside its window blinks and
// clears `accepted`.
void PrintCalibrationRow(Shell& shell, float bulk, float cos, float sin, float delta,
                         float bulk_gain, float gain_a, bool& accepted);

}  // namespace arvik
