#include "lib/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lib {

float RoundToPrintedSingle(float x) {
  if (!std::isfinite(x) || x == 0) return x;
  char text[32];
  std::snprintf(text, sizeof text, "%.6e", static_cast<double>(x));
  return std::strtof(text, nullptr);
}

namespace {

// The shortest text of a value from 1 to 1000 with at most 7 significant digits: no trailing
// zeros, and a decimal point only when there are decimals.
std::string PlainDigits(float r) {
  const int int_digits = r < 10 ? 1 : r < 100 ? 2 : r < 1000 ? 3 : 4;
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", std::max(0, 7 - int_digits), static_cast<double>(r));
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace

std::string FormatEngineering(float value, int16_t digits_in) {
  const int digits = std::clamp<int>(digits_in, 2, 4);
  if (!std::isfinite(value)) return std::string(static_cast<size_t>(digits) + 6, '*');

  float r = RoundToPrintedSingle(value);
  std::string mantissa;
  int e3 = 0;
  if (r == 0) {
    mantissa = " 0.";
    while (mantissa.size() < static_cast<size_t>(digits) + 2) mantissa += '0';
  } else {
    const bool negative = r < 0;
    r = std::fabs(r);
    const int e = static_cast<int>(std::floor(std::log(r) / std::log(10.0f)));
    // The scalings are single values formed in double, so that the power of ten of a tiny
    // value cannot overflow on the way.
    r = static_cast<float>(r * std::pow(10.0, digits - e - 1));
    r = std::floor(RoundToPrintedSingle(r) + 0.5f);
    e3 = static_cast<int>(std::floor(e / 3.0)) * 3;
    const int d = e - e3;
    r = RoundToPrintedSingle(static_cast<float>(r * std::pow(10.0, d - digits + 1)));
    if (r >= 1000) {
      r /= 1000;
      e3 += 3;
    }
    mantissa = (negative ? "-" : " ") + PlainDigits(r);
    if (mantissa.find('.') == std::string::npos && !(digits == 2 && mantissa.size() == 4)) {
      mantissa += '.';
    }
    while (mantissa.size() < static_cast<size_t>(digits) + 2) mantissa += '0';
  }
  const int magnitude = std::abs(e3);
  std::string exponent = (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
  return mantissa + "E" + (e3 >= 0 ? "+" : "-") + exponent;
}

}  // namespace lib
