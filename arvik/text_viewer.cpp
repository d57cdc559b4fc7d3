/*
 * Shows a text file page by page on a second display page and puts the first one back afterwards.
 * ShowTextFile loads the file into a table of equally wide lines, then loops: a key moves the
 * ViewerWindow, and Draw repaints all 25 rows from it. The function keys are disabled before the
 * file is read and the page is switched only after reading succeeds, so a failed read has just the
 * keys and labels to undo.
 */
#include "arvik/text_viewer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/files.h"
#include "platform/keys.h"

namespace arvik {
namespace {

using platform::KeyState;

constexpr int SCROLL_COLUMN = 80;
constexpr int BAR_COLUMN = 79;

// A table line: cut or padded to the table width; control characters that the console would act
// on show as blanks, so every row keeps its layout.
std::string TableLine(const std::string& line) {
  // The result has exactly 76 characters, so a shorter line fully overwrites what stood on its
  // row. A tab becomes one blank and is not expanded.
  std::string out(VIEWER_LINE_WIDTH, ' ');
  for (std::size_t i = 0; i < out.size() && i < line.size(); ++i) {
    auto c = static_cast<unsigned char>(line[i]);
    out[i] = (c == 7 || c == 9 || c == 10 || c == 13) ? ' ' : line[i];
  }
  return out;
}

void PutAt(platform::Screen& screen, int row, int col, uint8_t ch) {
  screen.Locate(row, col);
  screen.Print(std::string(1, static_cast<char>(ch)));
}

void Draw(platform::Screen& screen, const std::vector<std::string>& table,
          const ViewerWindow& window, int& thumb_row) {
  const std::string blank_line(VIEWER_LINE_WIDTH, ' ');
  for (int i = window.top(); i <= window.bottom(); ++i) {
    // The window can reach past the end of a short text; those rows are drawn blank.
    int row = i - window.top() + 1;
    screen.Locate(row, 1);
    const std::string& line =
        i <= static_cast<int>(table.size()) ? table[static_cast<std::size_t>(i - 1)] : blank_line;
    // Two blanks and 76 characters fill columns 1 to 78, just left of the bar in column 79.
    screen.Print("  " + line);
    PutAt(screen, row, BAR_COLUMN, CP437_FULL_BLOCK);
  }
  // The old mark is erased first, because it may have covered an arrow that the next lines draw
  // again; the new mark comes last and lies on top.
  PutAt(screen, thumb_row, SCROLL_COLUMN, ' ');
  PutAt(screen, 1, SCROLL_COLUMN, window.top() > 1 ? CP437_ARROW_UP : CP437_DARK_SHADE);
  PutAt(screen, VIEWER_ROWS, SCROLL_COLUMN,
        window.line_count() > window.bottom() ? CP437_ARROW_DOWN : CP437_DARK_SHADE);
  thumb_row = window.ThumbRow();
  PutAt(screen, thumb_row, SCROLL_COLUMN, CP437_DARK_SHADE);
}

// Page 1, normal palette, the work-area viewport and the label row: the state every screen
// expects. Also restored when a program-wide key leaves the viewer for another screen.
void RestoreMainPage(platform::Screen& screen) {
  screen.SetPages(1, 1);
  screen.Color(7, 0);
  screen.SetPalette(0, 0);
  screen.SetPalette(7, 7);
  screen.SetViewport(3, 24);
  screen.ShowKeyLabels(true);
}

// Its destructor also runs when an exception leaves the key loop, so the main page comes back on
// that path too.
struct MainPageGuard {
  platform::Screen& screen;
  bool armed = true;
  ~MainPageGuard() {
    if (armed) RestoreMainPage(screen);
  }
};

}  // namespace

void ViewerWindow::Up(int lines) {
  top_ = std::max(top_ - lines, 1);
  bottom_ = top_ + VIEWER_ROWS - 1;
}

void ViewerWindow::Down(int lines) {
  // The end is clamped first and the top derived from it. With 100 lines and rows 70 to 94,
  // Down(20) gives bottom 100 and top 76. With 10 lines top stays 1 and the last step sets bottom
  // back to 25.
  bottom_ = std::min(bottom_ + lines, n_);
  top_ = std::max(bottom_ - (VIEWER_ROWS - 1), 1);
  bottom_ = top_ + VIEWER_ROWS - 1;
}

int ViewerWindow::ThumbRow() const {
  // Nothing can scroll here, and with exactly 25 lines the division below would be by zero.
  if (n_ <= VIEWER_ROWS) return 1;
  const int steps = 23 * (top_ - 1);
  const float position = static_cast<float>(steps) / static_cast<float>(n_ - VIEWER_ROWS);
  // With 100 lines, top 1 gives 1.99 and so row 1, top 2 gives 2.30 and row 2, and the last top,
  // 76, gives 25.01 and row 25.
  return static_cast<int>(std::floor((position + 0.99f) * 1.0008695f + 1.0f));
}

bool ShowTextFile(platform::Runtime& rt, const std::string& file_name, int return_row,
                  int return_col, const std::function<void()>& on_open_failure) {
  platform::Screen& screen = rt.screen();
  platform::Events& events = rt.events();
  std::array<KeyState, 10> armed{};
  auto restore_keys = [&] {
    for (int k = 1; k <= 10; ++k) events.SetState(k, armed[static_cast<std::size_t>(k - 1)]);
    screen.ShowKeyLabels(true);
  };
  for (int k = 1; k <= 10; ++k) {
    armed[static_cast<std::size_t>(k - 1)] = events.State(k);
    events.SetState(k, KeyState::Disabled);
  }
  screen.ShowKeyLabels(false);

  auto lines = platform::ReadTextLines(file_name);
  if (!lines) {
    // Runs with the main page still displayed and the function keys still disabled.
    if (on_open_failure) on_open_failure();
    restore_keys();
    return false;
  }
  std::vector<std::string> table;
  table.reserve(std::max<std::size_t>(VIEWER_MAX_LINES, lines->size()));
  for (const std::string& line : *lines) table.push_back(TableLine(line));

  MainPageGuard guard{screen};
  screen.SetPages(2, 2);
  screen.SetViewport(1, VIEWER_ROWS);
  // Swapping entries 0 and 7 makes text written in colour 7 on 0 appear dark on light.
  screen.SetPalette(0, 7);
  screen.SetPalette(7, 0);
  screen.Color(7, 0);
  screen.ClearScreen();

  ViewerWindow window(static_cast<int>(table.size()));
  int thumb_row = 1;
  Draw(screen, table, window, thumb_row);
  for (;;) {
    platform::Key key = platform::WaitKey(rt);
    if (key.kind == platform::KeyKind::Char && key.code == platform::CHAR_ESC) break;
    if (key.kind != platform::KeyKind::Extended) continue;
    switch (key.code) {
      case platform::SCAN_UP:
        window.Up(1);
        break;
      case platform::SCAN_PAGE_UP:
        window.Up(VIEWER_PAGE_STEP);
        break;
      case platform::SCAN_DOWN:
        window.Down(1);
        break;
      case platform::SCAN_PAGE_DOWN:
        window.Down(VIEWER_PAGE_STEP);
        break;
      default:
        // Continues the key loop, so a key that does not scroll causes no redraw.
        continue;
    }
    Draw(screen, table, window, thumb_row);
  }

  // Disarmed so that the destructor does not restore the page a second time after the cursor has
  // been placed.
  guard.armed = false;
  RestoreMainPage(screen);
  screen.Locate(return_row, return_col);
  restore_keys();
  return true;
}

}  // namespace arvik
