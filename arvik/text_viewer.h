#pragma once
// The full-screen text viewer: a text file shown on display page 2 in dark letters on a light
// ground, scrolled with the arrow and page keys until Esc; page 1 comes back untouched. It shows
// the help text and every specimen report.

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace arvik {

// The line table starts at this size and grows for a longer text, which is shown whole.
inline constexpr int VIEWER_MAX_LINES = 100;
inline constexpr int VIEWER_LINE_WIDTH = 76;
inline constexpr int VIEWER_ROWS = 25;
inline constexpr int VIEWER_PAGE_STEP = 20;

inline constexpr uint8_t CP437_FULL_BLOCK = 219;
inline constexpr uint8_t CP437_DARK_SHADE = 178;
inline constexpr uint8_t CP437_ARROW_UP = 24;
inline constexpr uint8_t CP437_ARROW_DOWN = 25;

// The window over n lines: rows top..bottom (always 25 rows) and the scroll mark.
class ViewerWindow {
 public:
  explicit ViewerWindow(int line_count) : n_(line_count) {}
  int top() const { return top_; }
  int bottom() const { return bottom_; }
  int line_count() const { return n_; }
  void Up(int lines);
  void Down(int lines);
  // The row of column 80 where the scroll mark stands for the current window.
  int ThumbRow() const;

 private:
  int n_;
  int top_ = 1;
  int bottom_ = VIEWER_ROWS;
};

// Shows `file_name` until Esc, then returns with the cursor at (return_row, return_col) and the
// function keys as they were. When the file cannot be read, `on_open_failure` runs (it usually
// leaves for another screen); if it returns, the keys are restored and the result is false.
bool ShowTextFile(platform::Runtime& rt, const std::string& file_name, int return_row,
                  int return_col, const std::function<void()>& on_open_failure = {});

}  // namespace arvik
