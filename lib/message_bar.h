#pragma once
// Writing into the status line (rows 1 and 2) without disturbing the work area's cursor.

#include "lib/library_common.h"

namespace platform {
class Screen;
}

namespace lib {

// 1: save the cursor, open the viewport to rows 1-24, black on white. 0: viewport rows 3-24,
// the saved cursor back, white on black. Any other mode does nothing.
void SetMessageBarMode(platform::Screen& screen, MessageBarState& state, int mode);

}  // namespace lib
