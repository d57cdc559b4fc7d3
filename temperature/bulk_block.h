#pragma once
// Bulk blocks as the temperature programs receive them: progress on screen row 1 with the
// range, date and time, no operator tones, an error flag for the in-band error codes, and a
// receive error logged and answered with a stop.

#include "lib/matrix_types.h"

namespace temperature {

class TemperatureProgram;
struct BulkResult;

// A block that brings no word for this long is no reply: the bridge's pause while the specimen
// moves is a few seconds.
inline constexpr float BULK_WORD_TIMEOUT_S = 60;

// Reads one block of 2n samples into samples(1..2n). restart: -1 after a restart; error: -1
// after an in-band error code or a damaged RangeWord; range: the RangeWord, 0 after a receive
// error; scale set only when the block completed.
void ReadBulkBlock(TemperatureProgram& program, int n, lib::Vector& samples, float& scale,
                   int& restart, int& error, int& range);

// One bulk reading after "** BULK": value (SI, with BulkGain), drift, standard error, range
// (0 = no valid reading, the others 0 then).
void ReadBulkMeasurement(TemperatureProgram& program, BulkResult& result);

}  // namespace temperature
