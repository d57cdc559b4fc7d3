/*
 * Prints text in row 1 by switching the message bar to mode 1 for the write and back to mode 0
 * afterwards.
 */
#include "arvik/status_line.h"

#include "arvik/shell.h"
#include "lib/message_bar.h"
#include "platform/screen.h"

namespace arvik {

void WriteStatusLine(Shell& shell, int col, std::string_view text, int fg, int bg) {
  auto& screen = shell.screen;
  lib::SetMessageBarMode(screen, shell.common.message_bar, 1);
  screen.Locate(1, col);
  screen.Color(fg, bg);
  screen.Print(text);
  lib::SetMessageBarMode(screen, shell.common.message_bar, 0);
}

}  // namespace arvik
