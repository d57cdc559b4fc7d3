#pragma once
// Long-double references for the statistics of repeated readings: the mean, the sample standard
// deviation from the deviations about the mean, and the root mean square. Written apart from the
// programs' routines.

#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "lib/number_format.h"

namespace harness {

struct LongRepeat {
  long double mean = 0;
  long double sd = 0;   // sqrt(sum of squared deviations / (n - 1)); 0 below two values
  long double rms = 0;  // sqrt(sum of squares / n)
};

inline LongRepeat ReferenceRepeat(std::span<const float> values) {
  LongRepeat r;
  if (values.empty()) return r;
  const long double n = static_cast<long double>(values.size());
  long double sum = 0, squares = 0;
  for (float x : values) sum += x, squares += static_cast<long double>(x) * x;
  r.mean = sum / n;
  r.rms = std::sqrt(squares / n);
  if (values.size() < 2) return r;
  long double deviations = 0;
  for (float x : values) deviations += (x - r.mean) * (x - r.mean);
  r.sd = std::sqrt(deviations / (n - 1));
  return r;
}

// A reference value as the programs print it: rounded to single, in engineering format.
inline std::string Engineering(long double value, int digits) {
  return lib::FormatEngineering(static_cast<float>(value), static_cast<int16_t>(digits));
}

}  // namespace harness
