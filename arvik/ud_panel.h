#pragma once
// The manual control panel of the specimen transport (the belt) and the bridge: up, down, init,
// enable, disable, zeroing, with the execution time of each command.

namespace arvik {

class Shell;

// AUX F8 "  U/D ".
void ShowUpDownPanel(Shell& shell);
// "Exec.time:" and the last command's execution time at the cursor, then a 0.7 s wait.
void ShowExecTime(Shell& shell);

}  // namespace arvik
