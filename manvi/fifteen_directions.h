#pragma once
// The fifteen-direction measuring sequence of MANVI's MAIN screen: the checks before it, the
// directions asked one after the other (a failed reading is asked again, F2 steps back), the
// readings grid, the fit beside it, and afterwards F2 to repeat any direction and F5 to
// evaluate.

namespace manvi {

struct Manvi;

inline constexpr int NEXT_DIRECTION_ROW = 21;
inline constexpr int REPEAT_QUESTION_ROW = 22;
inline constexpr int POSITION_ROW = 23;

// Gain and holder window of a measurement.
inline constexpr float NOT_CALIBRATED_GAIN = 1.0f;
extern const float MANVI_HOLDER_MIN;  // -10e-6
inline constexpr float MANVI_HOLDER_MAX = 0.0f;

// MAIN F1 " 15dir". Does not return: it leaves for the AUX screen when it refuses to measure,
// else it stays idle on the fit's results with F2, F5 and F9 live.
[[noreturn]] void MeasureFifteenDirections(Manvi& m);
// Measures the current direction once (a bridge reading or a typed value) and shows it.
void MeasurePosition(Manvi& m);
// F2 " Corr ".
void RepeatDirection(Manvi& m);
// F5 " Eval ".
[[noreturn]] void StartSpecimenEvaluation(Manvi& m);
// The fit of the current readings, shown beside the grid.
void FitDirectionTensor(Manvi& m);

}  // namespace manvi
