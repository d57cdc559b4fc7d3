/*
 * Turns a susceptibility into display digits and formats digits and range position as fixed-width
 * text. The displayed value and the overflow test share one rounding, so they agree on when the
 * limit is reached.
 */
#include "sim/interface_reading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sim/interface_config.h"

namespace sim {
namespace {

double DigitsUnrounded(double susceptibility_si, int range_position) {
  return susceptibility_si / (RANGE_FACTORS[range_position - 1] * 1e-6);
}

}  // namespace

int DisplayDigits(double susceptibility_si, int range_position) {
  const double digits = DigitsUnrounded(susceptibility_si, range_position);
  if (!std::isfinite(digits)) return DISPLAY_LIMIT;
  if (std::abs(digits) >= DISPLAY_LIMIT) return digits < 0 ? -DISPLAY_LIMIT : DISPLAY_LIMIT;
  return static_cast<int>(std::lround(digits));
}

// Tests the rounded value, so 1998.6 digits, displayed as 1999, already count as an overflow.
bool DisplayOverflows(double susceptibility_si, int range_position) {
  return std::abs(DisplayDigits(susceptibility_si, range_position)) >= DISPLAY_LIMIT;
}

std::string ReadingText(int digits, int range_index, char range_pad) {
  // A fifth digit would widen the field and shift the range index behind it.
  digits = std::clamp(digits, -9999, 9999);
  char text[32];
  if (range_index >= 0 && range_index < 10) {
    std::snprintf(text, sizeof text, "%c%04d %c%d", digits < 0 ? '-' : '+', std::abs(digits),
                  range_pad, range_index);
  } else {
    std::snprintf(text, sizeof text, "%c%04d %2d", digits < 0 ? '-' : '+', std::abs(digits),
                  range_index);
  }
  return text;
}

std::string DisplayStatusText(int range_position) {
  char text[16];
  std::snprintf(text, sizeof text, "00%02d.0", range_position % 100);
  return text;
}

}  // namespace sim
