#pragma once
// The screen dispatcher and ARVIK's table of screens.

namespace arvik {

class Shell;

// Enters screen `first` and then whatever screen a SwitchScreen names or whatever recovery an
// Abandon names, for the rest of the run. Ends only by ProgramEnd.
[[noreturn]] void RunScreens(Shell& shell, int first);
// ARVIK's screens and recoveries.
void RegisterArvikScreens(Shell& shell);

}  // namespace arvik
