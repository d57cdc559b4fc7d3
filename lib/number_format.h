#pragma once
// Engineering notation of susceptibilities for screens, reports and lists.

#include <cstdint>
#include <string>

namespace lib {

// `value` rounded to `digits` significant digits with an exponent that is a multiple of 3:
// 0.000123 with 3 digits gives " 123.E-06", 1234.5 with 4 digits " 1.235E+03". The text is
// always digits + 6 characters long. Callers pass 2, 3 or 4 digits; other counts are taken as
// the nearest of these. A value that is not finite gives digits + 6 asterisks.
std::string FormatEngineering(float value, int16_t digits);

// x rounded to 7 significant digits and stored as a single again: the value its standard
// printed form reads back as.
float RoundToPrintedSingle(float x);

}  // namespace lib
