#include "manvi/typed_entry.h"

#include <string>

#include "arvik/shell.h"
#include "platform/line_input.h"
#include "platform/number_text.h"
#include "platform/screen.h"

namespace manvi {

double AskNumberAt(arvik::Shell& shell, int row, int col, std::string_view prompt) {
  auto& screen = shell.screen;
  for (;;) {
    screen.Locate(row, col);
    screen.Print(std::string(platform::SCREEN_COLS - col + 1, ' '));
    screen.Locate(row, col);
    const std::string line = platform::InputRawLine(shell.rt, std::string(prompt) + "? ");
    double value = 0;
    if (platform::ParseNumberStrict(line, value)) {
      screen.Locate(row + 1, 1);
      screen.Print(std::string(platform::SCREEN_COLS - 1, ' '));
      return value;
    }
    screen.Locate(row + 1, 1);
    screen.Print("Redo from start");
  }
}

}  // namespace manvi
