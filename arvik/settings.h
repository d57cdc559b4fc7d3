#pragma once
// ARVIK.SAV in memory: LoadSettings (items 2-11), the MAIN F6 volume editor, and the PAFA.SAV
// sections that every MAIN entry reloads.

namespace arvik {

class Shell;

// Reads items 2 to 11 into memory; DELTA becomes radians. An item the file does not hold
// leaves its value in memory unchanged.
void LoadSettings(Shell& shell);
// MAIN F6 "ActVol": shows item 10 and on "Y" takes a new volume and writes it.
void EditActualVolume(Shell& shell);
// P1-P6 and the factor selection from PAFA.SAV: silently when its sections are valid, else
// through their dialogs.
void LoadOrientationAndFactors(Shell& shell);
// Degrees per radian as the program computes it (pi from 4 atan(1), stored as a single).
float DegreesPerRadian();

}  // namespace arvik
