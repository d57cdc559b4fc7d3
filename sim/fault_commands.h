#pragma once
// The typed fault commands that every simulated instrument takes: "fault KIND [ARG] [on CMD]"
// for the faults of a reply line.

#include <optional>
#include <string>
#include <vector>

#include "sim/faults.h"

namespace sim {

// A fault command split up: its kind, its argument and the command it waits for ("on CMD").
struct FaultWords {
  std::string kind;
  std::string arg;
  std::string command;        // empty: the next command
  std::string Which() const;  // "the next command" or "\"CMD\""
};
// `words` is the whole line ("fault", KIND, ...); nullopt when it names no kind.
std::optional<FaultWords> SplitFaultWords(std::vector<std::string> words);

// Carries out "fault clear", "fault unknown [TEXT]" and the line faults silence, late,
// unterminated, length and receive. Returns the answer, or nullopt when the kind is none of
// these (the instrument's own faults).
std::optional<std::string> ApplyLineFaultCommand(FaultPlan& plan,
                                                 const std::vector<std::string>& words);

// The help lines of those commands.
extern const char* const LINE_FAULT_HELP;

}  // namespace sim
