#pragma once
// Start-up of an anisotropy program: the files it cannot work without, the serial line, the
// global keys, the banner, then the bridge's greeting and the screens.

#include <string>

#include "link/port_digit.h"

namespace arvik {

class Shell;

// The whole program run: start-up, greeting, firmware test, screens. Ends by ProgramEnd.
[[noreturn]] void RunProgram(Shell& shell);
// Files probed, port open, keys armed, banner shown. Returns the port digit.
char InitializeProgram(Shell& shell);
void ShowBanner(Shell& shell);

using bridge_link::PortDigitOf;

}  // namespace arvik
