/*
 * Splits typed lines at white space and reads bounded numbers from the words; a parser that
 * returns false leaves the caller's value as it was.
 */
#include "sim/command_words.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace sim {

std::vector<std::string> SplitWords(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool ParseInt(const std::string& text, int low, int high, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || v < low || v > high) return false;
  value = static_cast<int>(v);
  return true;
}

bool ParseNumber(const std::string& text, double low, double high, double& value) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // strtod also reads "inf" and "nan", and a NaN would pass both limit comparisons, so isfinite
  // has to refuse it.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || v < low || v > high) return false;
  value = v;
  return true;
}

std::string CommandError(const std::string& what) {
  return "error: " + what;
}

}  // namespace sim
