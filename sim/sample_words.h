#pragma once
// The bridge's words on the line: 16-bit two's complement, low byte first. A sample travels as
// its value plus the offset; a few words out of the samples' reach carry in-band codes.

#include <cstdint>
#include <string>

namespace sim {

inline constexpr int SAMPLE_OFFSET = 8192;
inline constexpr int16_t CODE_RESTART = 32767;
inline constexpr int16_t CODE_OUT_OF_RANGE = -32768;
inline constexpr int16_t CODE_E4 = 32222;
inline constexpr int16_t CODE_E9 = -32555;

// Counts of the converter: auto ranging keeps a signal within FULL_SCALE_COUNTS, a signal beyond
// OVERLOAD_COUNTS cannot be converted.
inline constexpr int FULL_SCALE_COUNTS = 7000;
inline constexpr int OVERLOAD_COUNTS = 8000;

inline constexpr int MIN_RANGE = 1;
inline constexpr int MAX_RANGE = 4;

// Samples of a spin block by range: 32 per signal period, 16, 14, 12, 10 periods and a quarter.
inline constexpr int SPIN_POINTS_PER_PERIOD = 32;
int SpinPeriods(int range);
int SpinSampleCount(int range);
inline constexpr int BULK_HALF = 200;
inline constexpr int BULK_SAMPLES = 2 * BULK_HALF;
inline constexpr int BULK_GAP_PERIODS = 400;  // the specimen's move, in sample periods

// SI per count in range r.
double RangeScale(double range_scale_constant, int range);

void AppendWord(std::string& bytes, int16_t word);
// A sample's word; the caller keeps the sample within the converter's span.
int16_t SampleWord(int sample);

}  // namespace sim
