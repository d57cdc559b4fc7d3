/*
 * Shows the two settings files one after the other on page 2, waits for a key and returns to page
 * 1.
 */
#include "arvik/settings_listing.h"

#include <string>

#include "arvik/dialogs.h"
#include "arvik/shell.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace arvik {

namespace {

void ListFile(Shell& shell, const std::string& name) {
  auto& screen = shell.screen;
  screen.PrintLine(name);
  screen.PrintLine();
  std::string error;
  const auto lines = platform::ReadTextLines(name, &error);
  if (!lines) {
    // An unreadable file costs only this message; the caller goes on with the next file.
    screen.PrintLine(name + " cannot be read: " + error);
    return;
  }
  for (const std::string& line : *lines) screen.PrintLine(line);
}

}  // namespace

void ListSettingsFiles(Shell& shell) {
  auto& screen = shell.screen;
  // The position is taken before the page switch and the clearing, and is set again as the last
  // step, after ClearWorkArea.
  const int row = screen.CursorRow(), col = screen.CursorCol();
  ClearSoftKeys(shell);
  screen.ShowKeyLabels(false);
  screen.SetPages(2, 2);
  screen.SetViewport(1, 25);
  screen.Color(7, 0);
  screen.ClearViewport();
  ListFile(shell, "PAFA.SAV");
  screen.PrintLine();
  screen.PrintLine();
  ListFile(shell, std::string(shell.variant.settings_file_name));
  screen.PrintLine();
  screen.PrintLine();
  screen.Print("Press any key to continue");
  platform::WaitKey(shell.rt);
  screen.SetPages(1, 1);
  ClearWorkArea(shell);
  screen.Locate(row, col);
}

}  // namespace arvik
