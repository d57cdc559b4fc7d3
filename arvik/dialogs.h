#pragma once
// The console routines every screen of the anisotropy programs uses: one-key answers, key
// waits, clearing the function keys, the alarm, and the exits for missing files and for the
// program itself.

#include <string>
#include <string_view>

namespace arvik {

class Shell;

// One-key yes/no answer, echoed and ending the line: "Y" for y or Y, else "N".
std::string AskYesNo(Shell& shell);
// Waits for one key and takes it; its text is also left in shell.answer.
std::string WaitAnyKey(Shell& shell);
// Waits until Esc is pressed; other keys are taken and ignored.
void WaitEscKey(Shell& shell);
// Disables F1-F10 (a press is lost) and sets every label to one blank; the label row stays.
void ClearSoftKeys(Shell& shell);
// Shows the command letter of the menu line above the cursor once more, bright, inside its
// command word.
void HighlightKeyLetter(Shell& shell);
void SoundAlarm(Shell& shell);
// "Warning : " blinking, then `text` in normal colour to the end of the line.
void PrintWarning(Shell& shell, std::string_view text);

// Fatal: "####  MISSING FILE  <name>", alarm, abort.
[[noreturn]] void ShowMissingFile(Shell& shell, std::string_view file_name);
// Fatal tail: alarm, close all files, the prompt, one key, ExitProgram.
[[noreturn]] void AbortProgram(Shell& shell);
// Not fatal: the help file cannot be shown; message, alarm, back to the MAIN screen.
[[noreturn]] void MissingHelpFile(Shell& shell);
// Ends the program (Ctrl+Q and the end of every fatal path); nothing is sent to the bridge.
[[noreturn]] void ExitProgram(Shell& shell);

// Clears the work area (rows 3-24) and puts the cursor on its first row.
void ClearWorkArea(Shell& shell);

}  // namespace arvik
