#pragma once
// MANVI.SAV in memory: MANVI's LoadSettings (items 1-7) and the MAIN F6 volume editor.

namespace arvik {
class Shell;
}

namespace manvi {

struct Manvi;

// Reads items 1 to 7 in this order. ComPort and NoBridgeFlag are taken to the nearest integer.
// GAIN and the range-scale constant go to the library's common block; HOLDER and ACT VOL are
// also given to the shell's settings, where the shared routines read them. An item the file
// does not hold leaves its value in memory unchanged.
void LoadSettings(Manvi& m);
// The same for the shared routines, which know only the shell (it is MANVI's).
void LoadManviSettings(arvik::Shell& shell);
// MAIN F6 "ActVol" on item 5.
void EditActualVolume(Manvi& m);

}  // namespace manvi
