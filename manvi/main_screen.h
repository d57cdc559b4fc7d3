#pragma once
// MANVI's MAIN screen: its first entry (the bridge's initialisation unless there is no
// bridge), its entry, its key loop and Kill.

namespace manvi {

struct Manvi;

// First entry of MAIN after the banner (and the greeting when a bridge is used).
[[noreturn]] void InitializeInstrument(Manvi& m);
// Settings and PAFA.SAV reloaded, then the key loop.
[[noreturn]] void EnterMainScreen(Manvi& m);
[[noreturn]] void MainMenu(Manvi& m);
// F9 " Kill " of MAIN and of the measuring sequence: stops the bridge (when there is one),
// drops whatever runs and enters MAIN afresh.
[[noreturn]] void MainKill(Manvi& m);
// The MAIN entry's reload: settings, orientation parameters (P6 copied), factor selection.
void ReloadForMain(Manvi& m);

}  // namespace manvi
