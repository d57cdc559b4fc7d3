#include "manvi/typed_entry.h"

#include <string>

#include "arvik/shell.h"
#include "platform/line_input.h"
#include "platform/number_text.h"
#include "platform/screen.h"

namespace manvi {

namespace {

// The entry's rows as the viewport, the caller's viewport back however the entry ends (a key
// handler may leave it).
class EntryViewport {
 public:
  EntryViewport(platform::Screen& screen, int row)
      : screen_(screen), top_(screen.ViewTop()), bottom_(screen.ViewBottom()) {
    screen_.SetViewport(row, bottom_);
  }
  ~EntryViewport() {
    const int row = screen_.CursorRow(), col = screen_.CursorCol();
    screen_.SetViewport(top_, bottom_);
    screen_.Locate(row, col);
  }
  EntryViewport(const EntryViewport&) = delete;
  EntryViewport& operator=(const EntryViewport&) = delete;

 private:
  platform::Screen& screen_;
  int top_, bottom_;
};

// Rows `from` to the bottom of the viewport, whole (80 blanks fill a row without scrolling).
void BlankRows(platform::Screen& screen, int from) {
  for (int row = from; row <= screen.ViewBottom(); ++row) {
    screen.Locate(row, 1);
    screen.Print(std::string(platform::SCREEN_COLS, ' '));
  }
}

}  // namespace

double AskNumberAt(arvik::Shell& shell, int row, int col, std::string_view prompt) {
  auto& screen = shell.screen;
  const EntryViewport viewport(screen, row);
  for (;;) {
    screen.Locate(row, col);
    screen.Print(std::string(platform::SCREEN_COLS - col + 1, ' '));
    screen.Locate(row, col);
    const std::string line = platform::InputRawLine(shell.rt, std::string(prompt) + "? ");
    double value = 0;
    const bool number = platform::ParseNumberStrict(line, value);
    // A line longer than its row ran on over the rows below: none of it stays.
    BlankRows(screen, row);
    if (number) return value;
    screen.Locate(row + 1, 1);
    screen.Print("Redo from start");
  }
}

}  // namespace manvi
