#pragma once
// Console helpers that the anisotropy and the temperature programs share, each in the form a
// program asks for: clearing the function keys, the one-key yes/no answer and what a program
// that cannot find its laboratory files says on standard error.

#include <string>
#include <string_view>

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

// "<file> not found in <current directory> (<program> runs in a laboratory directory holding
// <lab_files>)": the screen cannot say where the program looked, and a Linux user may have
// started it elsewhere.
std::string MissingFileNote(std::string_view file_name, std::string_view program_name,
                            std::string_view lab_files);

}  // namespace bridge_link
