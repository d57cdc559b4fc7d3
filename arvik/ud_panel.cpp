/*
 * Runs a key loop that sends manual commands to the bridge until Q is pressed. The movement, init
 * and zeroing keys go through TimedCommand, which sends the command and shows its duration beside
 * the menu line; enabling and disabling are left to the belt helpers. The row passed to
 * TimedCommand must match the row on which the panel printed that command.
 */
#include "arvik/ud_panel.h"

#include <cctype>
#include <string>

#include "arvik/belt.h"
#include "arvik/dialogs.h"
#include "arvik/shell.h"
#include "arvik/status_line.h"
#include "lib/waits.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace arvik {

namespace {

constexpr int PANEL_COL = 24;
constexpr int EXEC_TIME_COL = 42;

void PanelLine(Shell& shell, int row, const char* text) {
  shell.screen.Locate(row, PANEL_COL);
  shell.screen.PrintLine(text);
  HighlightKeyLetter(shell);
}

// A command of the panel with its execution time shown on the command's row.
void TimedCommand(Shell& shell, const char* command, int row) {
  // Must come first: ShowExecTime reads the time of the last command from the link.
  shell.link.SendCommand(command);
  shell.screen.Locate(row, EXEC_TIME_COL);
  ShowExecTime(shell);
}

}  // namespace

void ShowExecTime(Shell& shell) {
  shell.screen.Print("Exec.time:");
  shell.screen.PrintUsing("###.##", shell.link.CommandExecTime());
  shell.screen.Print(" [s]");
  lib::WaitSeconds(shell.rt, 0.7f);
}

void ShowUpDownPanel(Shell& shell) {
  auto& screen = shell.screen;
  screen.Color(7, 0);
  ClearSoftKeys(shell);
  screen.ShowKeyLabels(false);
  screen.Locate(8, PANEL_COL);
  screen.PrintLine("Enter Command:");
  PanelLine(shell, 10, "<u>  up");
  PanelLine(shell, 11, "<d>  down");
  PanelLine(shell, 12, "<i>  init");
  PanelLine(shell, 14, "<E>  Enable");
  PanelLine(shell, 15, "<B>  disaBle");
  PanelLine(shell, 17, "<Z>  Zeroing");
  PanelLine(shell, 19, "<Q>  Quit");
  for (;;) {
    const platform::Key key = platform::WaitKey(shell.rt);
    // Blanks the 17 columns of the previous reply on any key, even one that is no command.
    WriteStatusLine(shell, STATUS_REPLY_COL, std::string(17, ' '));
    // Either case of a letter works, so D means down and disable needs the B. Keys that are not
    // characters become '\0' and fall through to default.
    const char c = key.kind == platform::KeyKind::Char
                       ? static_cast<char>(std::toupper(static_cast<unsigned char>(key.code)))
                       : '\0';
    switch (c) {
      case 'U':
        TimedCommand(shell, "u", 10);
        break;
      case 'D':
        TimedCommand(shell, "d", 11);
        break;
      case 'I': {
        // The state is taken before init is sent; the belt is marked as enabled afterwards only if
        // it was disabled then.
        const bool was_disabled = !shell.belt_enabled;
        TimedCommand(shell, "i", 12);
        if (was_disabled) MarkBeltEnabled(shell);
        break;
      }
      case 'E':
        EnableBelt(shell);
        break;
      case 'B':
        DisableBelt(shell);
        break;
      case 'Z':
        TimedCommand(shell, "Z", 17);
        break;
      case 'Q':
        screen.ShowKeyLabels(false);
        ClearWorkArea(shell);
        return;
      default:
        break;
    }
  }
}

}  // namespace arvik
