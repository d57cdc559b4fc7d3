#pragma once
// Number texts as the console prints and reads them.

#include <span>
#include <string>
#include <string_view>

namespace platform {

// Digits of a single-precision value in its shortest form of at most 7 significant digits,
// with a leading "-" for negative values and no leading zero before the point (".5", "-.25",
// "1E+07", "1.5E-05"). No sign place, no trailing blank.
std::string ShortestNumberText(float value);

// A value as a single: the nearest single, values beyond the single range at the largest one.
float ToSingle(double value);

// The standard printing of a number: sign place (blank or "-"), the digits, one trailing blank.
std::string StandardNumberText(float value);

// A number through a mask: "#" digit places, "." the decimal point, "^^^^" an exponent field
// ("E+01"), a leading "-" place where the value is negative. A value too wide for the mask is
// printed whole, prefixed with "%". Text around the number field is kept as it stands.
std::string FormatUsing(std::string_view mask, double value);
// Several numbers through one mask: each takes the next number field, the mask starting over
// when its fields run out; the text after the last number up to the next field is kept.
std::string FormatUsingList(std::string_view mask, std::span<const double> values);

// Numeric reading as line entry and file reading do it: leading blanks skipped, the number ends
// at the first character that cannot continue it; no number reads as 0.
double ParseNumber(std::string_view text);

// Strict form for line entry: the whole item (blanks around it allowed) must be a number.
bool ParseNumberStrict(std::string_view text, double& value);

}  // namespace platform
