#pragma once
// The screen dispatcher and ARVIK's table of screens.

#include <string>

namespace arvik {

class Shell;

// Enters screen `first` and then whatever screen a SwitchScreen names or whatever recovery an
// Abandon names, for the rest of the run. Ends only by ProgramEnd.
[[noreturn]] void RunScreens(Shell& shell, int first);
// ARVIK's screens and recoveries.
void RegisterArvikScreens(Shell& shell);
// The fatal screen of a character damaged on the line outside a reply line; one key, then the
// program's exit.
[[noreturn]] void ShowReceiveError(Shell& shell, const std::string& what);

}  // namespace arvik
