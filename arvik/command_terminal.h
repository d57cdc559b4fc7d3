#pragma once
// The raw command terminal of the service screen: every key typed goes to the bridge unchanged,
// and what the bridge sends is shown as it arrives (terminal_display.h).

#include "arvik/terminal_display.h"

namespace arvik {

class Shell;

// SERV F5 "Dircom". Left only through Q (and q where the variant says so), by entering the
// SERV screen afresh.
[[noreturn]] void RunCommandTerminal(Shell& shell, const TerminalVariant& variant);

}  // namespace arvik
