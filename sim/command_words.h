#pragma once
// Reading the simulator tools' typed command lines: words, bounded numbers, error answers.

#include <string>
#include <string_view>
#include <vector>

namespace sim {

std::vector<std::string> SplitWords(std::string_view line);
// A whole number within low..high, the whole text.
bool ParseInt(const std::string& text, int low, int high, int& value);
// A finite number within low..high, the whole text.
bool ParseNumber(const std::string& text, double low, double high, double& value);
// An answer that reports a mistake.
std::string CommandError(const std::string& what);

}  // namespace sim
