#include "platform/number_text.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace platform {
namespace {

// A non-negative decimal number: value = 0.d1 d2 d3 ... x 10^point. No leading or trailing
// zeros in `digits`; empty digits is zero.
struct Decimal {
  std::string digits;
  int point = 0;
  bool IsZero() const { return digits.empty(); }
};

void Normalize(Decimal& d) {
  std::size_t first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  d.digits.erase(0, first);
  d.point -= static_cast<int>(first);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

// Reads "d.ddddde[+-]xx" as printed by to_chars or printf in scientific form.
Decimal FromScientific(const char* text) {
  Decimal d;
  const char* p = text;
  int lead = 0;
  for (; *p && *p != 'e' && *p != 'E'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits += *p;
    if (*p == '.') lead = static_cast<int>(d.digits.size());
  }
  if (lead == 0) lead = static_cast<int>(d.digits.size());
  int exponent = 0;
  if (*p) exponent = std::atoi(p + 1);
  d.point = exponent + lead;
  Normalize(d);
  return d;
}

// The value as the console saw it: a value that is a single is taken in the shortest text that
// reads back to that single, any other value in the shortest text of the double. Masks then
// round this text, as the original rounded its decimal form.
Decimal ShortestDecimal(double magnitude) {
  char buffer[64];
  std::to_chars_result r;
  if (magnitude <= FLT_MAX && static_cast<double>(static_cast<float>(magnitude)) == magnitude) {
    r = std::to_chars(buffer, buffer + sizeof buffer - 1, static_cast<float>(magnitude),
                      std::chars_format::scientific);
  } else {
    r = std::to_chars(buffer, buffer + sizeof buffer - 1, magnitude, std::chars_format::scientific);
  }
  *r.ptr = '\0';
  return FromScientific(buffer);
}

// The exact binary value in decimal (enough digits for every single).
Decimal ExactDecimal(double magnitude) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%.120e", magnitude);
  return FromScientific(buffer);
}

// Keeps the first `keep` digits, rounding halves away from zero.
void RoundToDigits(Decimal& d, int keep) {
  int len = static_cast<int>(d.digits.size());
  if (keep >= len) return;
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i < 0) {
      d.digits.insert(0, "1");
      d.point += 1;
    } else {
      ++d.digits[i];
    }
  }
  Normalize(d);
}

// Digit i (0-based from the first significant digit); zeros outside the stored digits.
char DigitAt(const Decimal& d, int i) {
  return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0';
}

std::string ExponentText(int e) {
  std::string text = e < 0 ? "E-" : "E+";
  int a = std::abs(e);
  if (a < 10) text += '0';
  text += std::to_string(a);
  return text;
}

// Integer digits up to which a number too wide for its mask is still shown in fixed form.
constexpr int MAX_FIXED_DIGITS = 16;

// One number field of a mask: "#" places before and after an optional ".", and an optional
// "^^^^" exponent.
struct Field {
  std::size_t begin = 0, end = 0;
  int left = 0, right = 0;
  bool has_point = false;
  bool exponent = false;
};

bool FindField(std::string_view mask, std::size_t from, Field& f) {
  for (std::size_t i = from; i < mask.size(); ++i) {
    bool starts = mask[i] == '#' || (mask[i] == '.' && i + 1 < mask.size() && mask[i + 1] == '#');
    if (!starts) continue;
    f = Field{};
    f.begin = i;
    std::size_t j = i;
    while (j < mask.size() && mask[j] == '#') ++f.left, ++j;
    if (j < mask.size() && mask[j] == '.') {
      f.has_point = true;
      ++j;
      while (j < mask.size() && mask[j] == '#') ++f.right, ++j;
    }
    if (mask.substr(j, 4) == "^^^^") {
      f.exponent = true;
      j += 4;
    }
    f.end = j;
    return true;
  }
  return false;
}

std::string FormatFixed(const Field& f, double value) {
  bool negative = value < 0;
  Decimal d = ShortestDecimal(std::fabs(value));
  RoundToDigits(d, d.point + f.right);
  std::string integer;
  for (int i = 0; i < d.point; ++i) integer += DigitAt(d, i);
  // A zero before the point only where a digit place is left for it.
  if (integer.empty() && (f.left - (negative ? 1 : 0) >= 1 || !f.has_point)) integer = "0";
  std::string text = negative ? "-" : "";
  text += integer;
  if (f.has_point) {
    text += '.';
    for (int k = 0; k < f.right; ++k) text += DigitAt(d, d.point + k);
  }
  std::size_t width = f.left + (f.has_point ? 1 + f.right : 0);
  if (d.point > MAX_FIXED_DIGITS) {
    // Beyond any single's precision a whole fixed form says nothing more: exponent form.
    std::string e = negative ? "%-" : "%";
    e += d.digits.substr(0, 1);
    if (d.digits.size() > 1) e += "." + d.digits.substr(1);
    return e + ExponentText(d.point - 1);
  }
  if (text.size() > width) return "%" + text;
  return std::string(width - text.size(), ' ') + text;
}

std::string FormatExponent(const Field& f, double value) {
  bool negative = value < 0;
  // The first "#" is the sign place; the other places before the point carry digits.
  bool sign_place = f.left >= 1;
  int before = sign_place ? f.left - 1 : 0;
  int significant = before + f.right;
  if (significant == 0) {
    before = 1;
    significant = 1;
    sign_place = false;
  }
  Decimal d = ShortestDecimal(std::fabs(value));
  int e = 0;
  if (!d.IsZero()) {
    RoundToDigits(d, significant);
    e = d.point - before;
  }
  std::string text;
  if (negative) {
    text = "-";
  } else if (sign_place) {
    text = " ";
  }
  for (int i = 0; i < before; ++i) text += DigitAt(d, i);
  if (f.has_point) {
    text += '.';
    for (int i = before; i < significant; ++i) text += DigitAt(d, i);
  }
  text += ExponentText(e);
  if (negative && !sign_place) return "%" + text;
  return text;
}

std::string FormatField(const Field& f, double value) {
  if (std::isnan(value)) return "%NaN";
  if (std::isinf(value)) value = value < 0 ? -FLT_MAX : FLT_MAX;
  return f.exponent ? FormatExponent(f, value) : FormatFixed(f, value);
}

// Scans a number at `text` (after leading blanks): sign, digits, point, exponent E or D. Returns
// the characters used (0 when no digit was found) and the value, limited to the single range.
std::size_t ScanNumber(std::string_view text, double& value) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string normal;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') normal += '-';
    ++i;
  }
  bool any_digit = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') normal += text[i++], any_digit = true;
  if (i < text.size() && text[i] == '.') {
    normal += text[i++];
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      normal += text[i++];
      any_digit = true;
    }
  }
  if (!any_digit) {
    value = 0;
    return 0;
  }
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') exponent += text[j++];
      normal += exponent;
      i = j;
    }
  }
  double v = 0;
  auto r = std::from_chars(normal.data(), normal.data() + normal.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow saturates at the largest single; underflow reads as zero.
    bool negative = normal[0] == '-';
    std::size_t e = normal.find('e');
    bool big = e != std::string::npos && normal[e + 1] != '-';
    v = big ? (negative ? -FLT_MAX : FLT_MAX) : 0.0;
  }
  if (v > FLT_MAX) v = FLT_MAX;
  if (v < -FLT_MAX) v = -FLT_MAX;
  value = v;
  return i;
}

}  // namespace

// Standard form: at most 7 significant digits. Fixed notation is used while it needs no more
// than 7 digits after the point and the magnitude is below 1E+07, as the console of the PC did:
// .0000001 stays fixed, .00000015 becomes 1.5E-07, 1234567 stays fixed, 1E+07 does not.
std::string ShortestNumberText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) value = value < 0 ? -FLT_MAX : FLT_MAX;
  if (value == 0) return "0";
  bool negative = value < 0;
  double magnitude = std::fabs(static_cast<double>(value));
  Decimal d = ShortestDecimal(magnitude);
  if (d.digits.size() > 7) {
    d = ExactDecimal(magnitude);
    RoundToDigits(d, 7);
  }
  int n = static_cast<int>(d.digits.size());
  int x = d.point - 1;  // exponent of the first digit
  std::string text = negative ? "-" : "";
  if (x > 6 || n - x - 1 > 7) {
    text += d.digits[0];
    if (n > 1) text += "." + d.digits.substr(1);
    text += ExponentText(x);
  } else if (x >= n - 1) {
    text += d.digits + std::string(x - n + 1, '0');
  } else if (x >= 0) {
    text += d.digits.substr(0, x + 1) + "." + d.digits.substr(x + 1);
  } else {
    text += "." + std::string(-x - 1, '0') + d.digits;
  }
  return text;
}

float ToSingle(double value) {
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

std::string StandardNumberText(float value) {
  std::string digits = ShortestNumberText(value);
  if (!digits.empty() && digits[0] == '-') return digits + " ";
  return " " + digits + " ";
}

std::string FormatUsingList(std::string_view mask, std::span<const double> values) {
  std::string out;
  Field f;
  if (!FindField(mask, 0, f)) {
    // A mask without a number field: the text, then the numbers in standard form.
    out = mask;
    for (double v : values) out += StandardNumberText(ToSingle(v));
    return out;
  }
  std::size_t pos = 0;
  for (double v : values) {
    if (!FindField(mask, pos, f)) {
      out.append(mask.substr(pos));
      pos = 0;
      FindField(mask, 0, f);
    }
    out.append(mask.substr(pos, f.begin - pos));
    out += FormatField(f, v);
    pos = f.end;
  }
  // The text after the last number, up to the next field.
  std::size_t stop = FindField(mask, pos, f) ? f.begin : mask.size();
  out.append(mask.substr(pos, stop - pos));
  return out;
}

std::string FormatUsing(std::string_view mask, double value) {
  return FormatUsingList(mask, std::span<const double>(&value, 1));
}

double ParseNumber(std::string_view text) {
  double value = 0;
  ScanNumber(text, value);
  return value;
}

bool ParseNumberStrict(std::string_view text, double& value) {
  std::size_t end = text.find_last_not_of(" \t");
  if (end == std::string_view::npos) {
    value = 0;
    return true;
  }
  text = text.substr(0, end + 1);
  double v = 0;
  std::size_t used = ScanNumber(text, v);
  if (used == 0 || used != text.size()) return false;
  value = v;
  return true;
}

}  // namespace platform
