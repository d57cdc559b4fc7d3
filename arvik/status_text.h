#pragma once
// Writes into the status line (row 1) in its reverse colours and returns the cursor and colours
// to where they were, as the message-bar writes of the shell do.

#include <string_view>

#include "platform/screen.h"

namespace arvik {

inline constexpr int STATUS_FG = 0;
inline constexpr int STATUS_BG = 7;
inline constexpr int BLINK = 16;

// `text` from `col`, cut at column 80 so that the status line never wraps.
void PrintStatusText(platform::Screen& screen, int col, std::string_view text, int fg = STATUS_FG,
                     int bg = STATUS_BG);

}  // namespace arvik
