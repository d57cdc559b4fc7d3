#pragma once
// One bulk reading: a bulk block received and fitted.

#include "lib/library_common.h"
#include "lib/sample_block.h"

namespace platform {
class Runtime;
class SerialPort;
}  // namespace platform

namespace lib {

inline constexpr int BULK_HALF_SAMPLES = 200;  // n: a block holds 2n samples
inline constexpr int BULK_GAP = 400;           // the move, in sample periods
inline constexpr float BULK_DRIFT_FACTOR = 1000;

// value: the step times RangeScale and BulkGain (SI); drift: per 1000 sample periods; range 0
// means no valid reading (value and drift 0). err, when asked for, the standard error of the
// value in the same units.
void ReadBulkMeasurement(platform::Runtime& rt, platform::SerialPort& port, LibraryCommon& common,
                         float& value, float& drift, int& range,
                         const BulkBlockVariant& variant = ARVIK_BULK_BLOCK, float* err = nullptr);

}  // namespace lib
