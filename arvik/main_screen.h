#pragma once
// The MAIN screen: its first entry with the instrument's initialisation, its entry, its loop
// of keys, Stop and Kill with their recovery, and the hidden way to the SERV screen.

namespace arvik {

class Shell;

// First entry of MAIN after the firmware-date test: initialises the bridge.
[[noreturn]] void InitializeInstrument(Shell& shell);
// The start of every program's initialisation: the way out shown for two seconds, then a
// cleared page 1 with blank key labels and the work area from row 3.
void ShowExitAndClear(Shell& shell);
// (Re-)entry of MAIN: settings and PAFA.SAV reloaded, done flags cleared.
[[noreturn]] void EnterMainScreen(Shell& shell);
[[noreturn]] void MainMenu(Shell& shell);
// Sets F1-F10 of MAIN from the current state.
void SetMainKeys(Shell& shell);

// F8 " Stop " and the body of Kill: "S" to the bridge, the input drained, then Abandon.
[[noreturn]] void StopMeasurement(Shell& shell);
// MAIN's recovery after Stop or Kill, by the current activity.
[[noreturn]] void RecoverAfterStop(Shell& shell);
// F7 " Help ": the help text in the viewer, or the missing-file path.
void ShowMainHelp(Shell& shell);
// Handler of the service chord: to the SERV screen from wherever the program stands.
[[noreturn]] void OnServiceKey(Shell& shell);

// 80 blanks on a row of the work area in the current colours.
void BlankRow(Shell& shell, int row);

}  // namespace arvik
