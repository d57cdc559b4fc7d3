/*
 * Keeps shell.belt_enabled and the status-line field in step: the Mark functions set both without
 * a command, while EnableBelt and DisableBelt talk to the bridge first.
 */
#include "arvik/belt.h"

#include "arvik/shell.h"
#include "arvik/status_line.h"

namespace arvik {

void MarkBeltEnabled(Shell& shell) {
  shell.belt_enabled = true;
  WriteStatusLine(shell, STATUS_BELT_COL, std::string(STATUS_BELT_WIDTH, ' '));
}

void MarkBeltDisabled(Shell& shell) {
  shell.belt_enabled = false;
  // Two writes because only "U/D" blinks; 3 + 9 characters fill the twelve-column field.
  WriteStatusLine(shell, STATUS_BELT_COL, "U/D", 16, 7);
  WriteStatusLine(shell, STATUS_BELT_COL + 3, " DISABLED", 0, 7);
}

void EnableBelt(Shell& shell) {
  if (shell.belt_enabled) {
    WriteStatusLine(shell, STATUS_BELT_COL, " U/D ENABLED");
    return;
  }
  shell.link.SendCommand("i");
  MarkBeltEnabled(shell);
}

void DisableBelt(Shell& shell) {
  shell.link.SendCommand("h");
  MarkBeltDisabled(shell);
}

void ShowBeltField(Shell& shell) {
  if (shell.belt_enabled)
    MarkBeltEnabled(shell);
  else
    MarkBeltDisabled(shell);
}

}  // namespace arvik
