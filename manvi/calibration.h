#pragma once
// MANVI's calibration standard (one value, ETAL), its calibration (three readings of the
// standard give GAIN) and its holder measurement (three readings of the empty holder give
// HOLDER).

namespace manvi {

struct Manvi;

inline constexpr float GAIN_WINDOW_LOW = 0.8f;
inline constexpr float GAIN_WINDOW_HIGH = 1.2f;
inline constexpr float BULK_GAIN_GUARD = 1e-8f;

// AUX F2 " Etal ".
void EditCalibrationStandard(Manvi& m);
// AUX F3 "  Cal ": ends on the AUX screen.
[[noreturn]] void RunCalibration(Manvi& m);
// AUX F4 "  Hol " (also the bulk series' new holder value): returns when done.
void MeasureHolder(Manvi& m);
// Three bulk readings with their table from row 10; only F9 " Kill " is offered meanwhile.
// Returns their mean.
float MeasureBulkTriple(Manvi& m);

}  // namespace manvi
