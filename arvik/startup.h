#pragma once
// Start-up of an anisotropy program: the files it cannot work without, the serial line, the
// global keys, the banner, then the bridge's greeting and the screens.

#include <functional>
#include <string>

#include "link/port_digit.h"

namespace arvik {

class Shell;

// The whole program run: start-up, greeting, firmware test, screens. Ends by ProgramEnd.
[[noreturn]] void RunProgram(Shell& shell);
// Start-up up to the first screen: InitializeProgram, then `greet` with the port digit. Returns
// the screen to enter first (a damaged byte on the line ends on its fatal screen here).
int StartProgram(Shell& shell, const std::function<void(char digit)>& greet);
// Files probed, port open, keys armed, banner shown. Returns the port digit.
char InitializeProgram(Shell& shell);
void ShowBanner(Shell& shell);

using bridge_link::PortDigitOf;

}  // namespace arvik
