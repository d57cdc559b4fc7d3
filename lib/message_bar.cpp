/*
 * Switches the screen between status line and work area; mode 0 returns to the cursor that the
 * last mode 1 call saved in the state.
 */
#include "lib/message_bar.h"

#include "platform/screen.h"

namespace lib {

void SetMessageBarMode(platform::Screen& screen, MessageBarState& state, int mode) {
  if (mode == 1) {
    const platform::CursorPosition at = platform::ResumePosition(screen);
    state.row = at.row;
    state.col = at.col;
    screen.SetViewport(1, 24);
    screen.Color(0, 7);
  } else if (mode == 0) {
    screen.SetViewport(3, 24);
    screen.Locate(state.row, state.col);
    screen.Color(7, 0);
  }
}

}  // namespace lib
