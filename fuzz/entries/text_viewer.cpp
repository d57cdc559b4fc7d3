// The text viewer over any file (help texts and reports are edited by hand) with any keys: it
// ends only on Esc, and then the main page, the cursor and the shown page are as before.

#include "arvik/text_viewer.h"

#include <array>
#include <string>

#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"
#include "platform/screen.h"

namespace fuzz {

int FuzzTextViewer(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  // The input's first bytes fix the cursor target, with rows 3 to 24 and columns from 1, then a
  // text of at most 11999 bytes. What is left becomes keys, so changing the order of these reads
  // changes the meaning of stored inputs.
  const int return_row = 3 + in.Byte() % 22;
  const int return_col = 1 + in.Byte() % platform::SCREEN_COLS;
  const std::string text(in.Bytes(in.Word() % 12000));
  const std::string path = WorkDirectory() + "/VIEW.TXT";
  WriteFile(path, text);

  FuzzRun run;
  double t = 0.01;
  // Remembers whether Esc is anywhere among the scheduled keys, which decides later if a stalled
  // viewer is acceptable.
  bool escaped = false;
  while (!in.Empty()) {
    const platform::Key key = KeyFrom(in);
    escaped = escaped || (key.kind == platform::KeyKind::Char && key.code == platform::CHAR_ESC);
    run.keys().At(t, key);
    t += 0.01;
  }
  platform::Screen& screen = run.screen();
  // The main page gets known text and is copied row by row before the viewer starts, so that any
  // overwriting shows up in the comparison. Screen rows count from 1, array elements from 0.
  screen.Locate(4, 5);
  screen.Print("main page text");
  const int page = screen.ShownPage();
  std::array<std::string, platform::SCREEN_ROWS> before;
  for (int row = 1; row <= platform::SCREEN_ROWS; ++row)
    before[row - 1] = screen.RowText(screen.WrittenPage(), row);

  bool shown = false;
  const RunEnd end = run.Run([&](platform::Runtime& rt) {
    shown = arvik::ShowTextFile(rt, path, return_row, return_col);
  });
  CheckScreen(screen);
  Check(end == RunEnd::Returned || end == RunEnd::Stalled, "the viewer ended otherwise");
  // Without an Esc the viewer may still be waiting when the keys run out. Nothing has been
  // restored then, so the checks below apply only after a return.
  if (end != RunEnd::Returned) {
    Check(!escaped, "the viewer did not end on Esc");
    return 0;
  }
  Check(shown, "an existing file was not shown");
  Check(screen.ShownPage() == page, "the main page is not shown again");
  for (int row = 1; row <= platform::SCREEN_ROWS; ++row)
    Check(screen.RowText(screen.WrittenPage(), row) == before[row - 1],
          "the viewer changed the main page");
  Check(screen.Palette(0) == 0 && screen.Palette(7) == 7, "the palette is not restored");
  Check(screen.CursorRow() == return_row && screen.CursorCol() == return_col,
        "the cursor is not back where asked");
  return 0;
}

}  // namespace fuzz
