#pragma once
// The AUX screen: the instrument functions of the anisotropy programs (bulk-only series,
// calibration standard and calibration, holder, orientation parameters and factors, help, the
// manual panel, Kill) on one key row. The keys and texts come from a per-program table.

#include <array>
#include <string_view>

namespace arvik {

class Shell;

struct AuxKey {
  std::string_view label;
  void (*handler)(Shell&);  // nullptr: the key is not offered
  bool needs_belt;          // offered only while the belt is enabled
};

struct AuxVariant {
  bool belt_field;       // the belt field is drawn on entry
  bool clear_each_pass;  // the work area is cleared on every pass of the loop
  std::array<AuxKey, 10> keys;
};

extern const AuxVariant ARVIK_AUX;

// Entry and loop of the AUX screen; left only by an outcome.
[[noreturn]] void AuxMenu(Shell& shell, const AuxVariant& variant);

// F10 " Main ": back to the MAIN screen.
[[noreturn]] void LeaveForMain(Shell& shell);

// ARVIK's AUX and SERV screens and their Kill recoveries, into the shell's tables.
void RegisterAuxAndServiceScreens(Shell& shell);

}  // namespace arvik
