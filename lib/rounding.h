#pragma once
// "Nearest, halves to the even": 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.

#include <cstdint>

namespace lib {

// The nearest whole number as a double (non-finite values come back unchanged).
double RoundHalfEven(double x);

// The same, as a 16-bit integer, saturated at the type's limits (NaN gives 0); for numbers
// taken from hand-edited files and typed entries.
int16_t RoundToInt16(double x);

// The same, as an int saturated at the int32 limits (NaN gives 0).
int32_t RoundToInt32(double x);

// A double stored as a single: values beyond the single range become the largest single of
// their sign instead of overflowing; NaN becomes 0.
float ToSingle(double x);

}  // namespace lib
