/*
 * Key waits that loop on platform::WaitKey until an accepted character arrives, and a viewport
 * change wrapped in a cursor save and restore.
 */
#include "arvik/aux_dialogs.h"

#include "arvik/shell.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace arvik {

void WaitEnterKey(Shell& shell) {
  for (;;) {
    const platform::Key key = platform::WaitKey(shell.rt);
    if (key.kind == platform::KeyKind::Char && key.code == platform::CHAR_ENTER) return;
  }
}

bool WaitYesOrNo(Shell& shell) {
  for (;;) {
    const platform::Key key = platform::WaitKey(shell.rt);
    if (key.kind != platform::KeyKind::Char) continue;
    if (key.code == 'Y' || key.code == 'y') return true;
    if (key.code == 'N' || key.code == 'n') return false;
  }
}

void KeepViewport(Shell& shell, int top, int bottom) {
  auto& screen = shell.screen;
  // Taken before the viewport changes, so that Locate can put the cursor back wherever SetViewport
  // leaves it.
  const int row = screen.CursorRow(), col = screen.CursorCol();
  screen.SetViewport(top, bottom);
  screen.Locate(row, col);
}

}  // namespace arvik
