#pragma once
// Pieces of the simulator tools' typed command lines.

#include <string>
#include <string_view>
#include <vector>

namespace sim {

std::vector<std::string> SplitWords(std::string_view line);
// A whole decimal number within [low, high].
bool ParseInt(const std::string& text, int low, int high, int& value);
// A number of seconds from 0 to an hour.
bool ParseSeconds(const std::string& text, double& value);
// An answer that reports a mistake.
std::string ErrorAnswer(const std::string& what);

}  // namespace sim
