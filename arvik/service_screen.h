#pragma once
// The hidden service screen: manual range, the bulk and anisotropy tests, the raw command
// terminal, the settings listing, Kill and the way back to MAIN.

#include <string_view>

#include "arvik/terminal_display.h"

namespace arvik {

class Shell;

struct ServiceVariant {
  bool belt_field;
  bool anisotropy_test;          // F4 " Tani "
  std::string_view tests_to_go;  // the bulk test's countdown text
  const TerminalVariant& terminal;
  // A function that needs the bridge while none is connected: shows why and returns true
  // (nullptr: the bridge is always there).
  bool (*refused_without_bridge)(Shell&) = nullptr;
};

extern const ServiceVariant ARVIK_SERVICE;

[[noreturn]] void ServiceMenu(Shell& shell, const ServiceVariant& variant);

// F1: the next manual range (1-4, from automatic to 1); F2: automatic range.
void SelectNextRange(Shell& shell);
void SelectAutoRange(Shell& shell);

// F9 " Kill " of the SERV screen and its recovery.
[[noreturn]] void ServiceKill(Shell& shell);
[[noreturn]] void RecoverAfterServiceKill(Shell& shell);
// Arms F9 alone with the SERV Kill (during the tests).
void ArmServiceKill(Shell& shell);

}  // namespace arvik
