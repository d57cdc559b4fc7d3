#pragma once
// The fatal warning shown when a data file was written under other orientation parameters than
// PAFA.SAV holds (or cannot be a result file of this program): headline, the values side by
// side, alarm, one key, end of the program. Nothing is written.

#include <array>
#include <string>
#include <vector>

#include "arvik/evaluation_hooks.h"
#include "platform/runtime.h"

namespace arvik {

struct ParameterRow {
  std::string label;            // a file name followed by " :"
  std::array<float, 4> values;  // shown from column 40 with " ###" each
};

// Does not return: ends in hooks.exit_program.
[[noreturn]] void ShowParameterWarning(platform::Runtime& rt, const EvaluationHooks& hooks,
                                       const std::string& headline,
                                       const std::vector<ParameterRow>& rows,
                                       std::string_view abort_prompt);

// The start directory as the warnings print it, followed by "/PAFA.SAV :".
std::string PafaLabel(const std::string& start_directory);

}  // namespace arvik
