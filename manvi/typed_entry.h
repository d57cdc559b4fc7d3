#pragma once
// Typed numbers asked on a fixed row of the measuring screen. A line that is not a number gets
// "Redo from start" on the row below and the question again on its own row. A line typed past
// the end of the screen scrolls only the rows of the entry, so that the readings grid never
// scrolls away.

#include <string_view>

namespace arvik {
class Shell;
}

namespace manvi {

// Asks at (row, col): `prompt`, "? ", then one number. The rows from `row` to the bottom of the
// work area are blank when it returns.
double AskNumberAt(arvik::Shell& shell, int row, int col, std::string_view prompt);

}  // namespace manvi
