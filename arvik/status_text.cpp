/*
 * Prints clipped text in row 1 and restores the caller's cursor and colours, which are read before
 * the first change.
 */
#include "arvik/status_text.h"

#include <algorithm>
#include <string>

namespace arvik {

void PrintStatusText(platform::Screen& screen, int col, std::string_view text, int fg, int bg) {
  if (col < 1 || col > platform::SCREEN_COLS) return;
  const int row = screen.CursorRow();
  const int cursor_col = screen.CursorCol();
  const int old_fg = screen.Foreground();
  const int old_bg = screen.Background();
  // Counts the starting column itself: from column 60, 80 - 60 + 1 = 21 characters fit.
  const auto room = static_cast<std::size_t>(platform::SCREEN_COLS - col + 1);
  screen.Color(fg, bg);
  screen.Locate(1, col);
  screen.Print(text.substr(0, std::min(room, text.size())));
  screen.Color(old_fg, old_bg);
  screen.Locate(row, cursor_col);
}

}  // namespace arvik
