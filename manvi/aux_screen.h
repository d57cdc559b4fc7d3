#pragma once
// MANVI's AUX screen and the instrument functions of its own: the calibration standard, the
// calibration, the holder, zeroing, Kill; and the refusal of bridge functions when no bridge
// is connected.

namespace manvi {

struct Manvi;

[[noreturn]] void AuxMenu(Manvi& m);
// F9 " Kill " of AUX (and of calibration, holder and the triple reading).
[[noreturn]] void AuxKill(Manvi& m);
// The recovery after AUX Kill: settings reloaded, the range reset, AUX drawn afresh.
[[noreturn]] void RecoverAux(Manvi& m);
// F8 " Zero ".
void ZeroBridge(Manvi& m);

// Without a bridge: tells the operator that the function needs one and returns true (the
// caller goes back to its screen). With a bridge: false.
bool RefusedWithoutBridge(Manvi& m);

}  // namespace manvi
