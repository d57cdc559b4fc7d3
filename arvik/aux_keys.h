#pragma once
// The smaller keys of the AUX screen: the orientation-parameter and factor dialogs on the popup
// page, help, and Kill with its recovery.

namespace arvik {

class Shell;

// F5 " Orpar": the orientation-parameter dialog on the popup page.
void EditOrientationMenu(Shell& shell);
// F6 " Anfac": the anisotropy-factor dialog on the popup page.
void EditFactorsMenu(Shell& shell);
// F7 " Help ": the help text in the viewer (a missing file leads to the MAIN screen).
void ShowAuxHelp(Shell& shell);
// F9 " Kill ": stops the bridge and abandons whatever runs on the AUX screen.
[[noreturn]] void KillActivity(Shell& shell);
// The recovery of the AUX Kill: settings reloaded, automatic range, belt enabled, AUX afresh.
[[noreturn]] void RecoverAfterAuxKill(Shell& shell);

// Arms F9 alone with the AUX Kill (during calibration and holder measurement).
void ArmAuxKill(Shell& shell);

}  // namespace arvik
