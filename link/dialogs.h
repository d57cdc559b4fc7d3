#pragma once
// Console helpers that the anisotropy and the temperature programs share, each in the form a
// program asks for: clearing the function keys and the one-key yes/no answer.

#include <string>

namespace platform {
class Runtime;
}

namespace bridge_link {

enum class SoftKeyClearing {
  BlankLabels,  // every label one blank, the label row stays shown
  HideRow,      // the label row hidden first, every label empty
};

// Disables F1-F10 (a press is lost) and clears their labels.
void ClearSoftKeys(platform::Runtime& rt, SoftKeyClearing form);

// One-key yes/no answer, echoed and ending the line: "Y" for y or Y, anything else "N". With
// `discard_typed_ahead` keys typed before the question are dropped first.
std::string AskYesNo(platform::Runtime& rt, bool discard_typed_ahead);

}  // namespace bridge_link
