#pragma once
// Writes into the status line (row 1) without disturbing the work area's cursor.

#include <string_view>

namespace arvik {

class Shell;

inline constexpr int STATUS_TITLE_COL = 31;
inline constexpr int STATUS_BELT_COL = 42;
inline constexpr int STATUS_BELT_WIDTH = 12;
inline constexpr int STATUS_REPLY_COL = 60;

// `text` at row 1, `col`, in the given colours (the status line's reverse colours by default).
void WriteStatusLine(Shell& shell, int col, std::string_view text, int fg = 0, int bg = 7);

}  // namespace arvik
