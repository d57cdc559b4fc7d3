#pragma once
// The specimen belt's state and its field in the status line (row 1, columns 42-53).

namespace arvik {

class Shell;

// Belt field blank; the belt is enabled.
void MarkBeltEnabled(Shell& shell);
// The belt is disabled; "U/D" blinking followed by " DISABLED".
void MarkBeltDisabled(Shell& shell);
// Already enabled: " U/D ENABLED"; otherwise "i" to the bridge and MarkBeltEnabled.
void EnableBelt(Shell& shell);
// "h" to the bridge, then MarkBeltDisabled.
void DisableBelt(Shell& shell);
// The field from the state (screen entries and recoveries).
void ShowBeltField(Shell& shell);

}  // namespace arvik
