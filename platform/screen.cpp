/*
 * Keeps two pages of character cells and turns printed text into cell writes at the cursor. Print
 * feeds PutChar, which handles control characters and passes the rest to Emit; LineFeed moves down
 * or scrolls the viewport. Writes go to the written page, while ShownCell reads the shown one. Two
 * flags carry state between characters: wrap_pending_ for a full row whose line end is still due,
 * and after_cr_ for a line feed to be swallowed.
 */
#include "platform/screen.h"

#include <algorithm>

#include "platform/number_text.h"

namespace platform {
namespace {

constexpr uint8_t CHAR_BELL = 7;
constexpr uint8_t CHAR_TAB = 9;
constexpr uint8_t CHAR_LF = 10;
constexpr uint8_t CHAR_CR = 13;
constexpr int TAB_STOP = 8;
// Integer division finds the last zone that begins on the row: with 80 columns and zones of 14, 79
// / 14 * 14 + 1 = 71.
constexpr int LAST_ZONE_START = (SCREEN_COLS - 1) / PRINT_ZONE_WIDTH * PRINT_ZONE_WIDTH + 1;
constexpr uint8_t LABEL_NORMAL = MakeAttr(7, 0);
constexpr uint8_t LABEL_REVERSE = MakeAttr(0, 7);

int Clamp(int v, int lo, int hi) {
  return std::min(std::max(v, lo), hi);
}
// Rows and columns count from 1, cells from 0: with 80 columns, row 2, column 1 is cell 80.
int Index(int row, int col) {
  return (row - 1) * SCREEN_COLS + (col - 1);
}

}  // namespace

Screen::Screen() {
  ResetPalette();
}

// Each number is checked by itself; one out of range leaves that page choice as it was.
void Screen::SetPages(int written, int shown) {
  if (written >= 1 && written <= 2) written_ = written;
  if (shown >= 1 && shown <= 2) shown_ = shown;
  Touch();
}

// Clamping gives every position a valid cell, so callers need no range check.
const Cell& Screen::At(int page, int row, int col) const {
  return pages_[Clamp(page, 1, 2) - 1]
               [Index(Clamp(row, 1, SCREEN_ROWS), Clamp(col, 1, SCREEN_COLS))];
}

Cell& Screen::Mut(int page, int row, int col) {
  return pages_[Clamp(page, 1, 2) - 1]
               [Index(Clamp(row, 1, SCREEN_ROWS), Clamp(col, 1, SCREEN_COLS))];
}

uint8_t Screen::CharAt(int row, int col) const {
  return At(written_, row, col).ch;
}

std::string Screen::RowText(int page, int row) const {
  std::string text(SCREEN_COLS, ' ');
  for (int c = 1; c <= SCREEN_COLS; ++c) text[c - 1] = static_cast<char>(At(page, row, c).ch);
  return text;
}

void Screen::Color(int fg, int bg) {
  fg_ = fg & 31;
  bg_ = bg & 7;
  Touch();
}

void Screen::SetPalette(int index, int colour) {
  if (index < 0 || index > 15) return;
  palette_[index] = colour & 15;
  Touch();
}

void Screen::ResetPalette() {
  for (int i = 0; i < 16; ++i) palette_[i] = i;
  Touch();
}

// The bottom is clamped against the new top, so the viewport has at least one row.
void Screen::SetViewport(int top, int bottom) {
  view_top_ = Clamp(top, 1, SCREEN_ROWS);
  view_bottom_ = Clamp(bottom, view_top_, SCREEN_ROWS);
  Locate(view_top_, 1);
}

void Screen::Locate(int row, int col) {
  row_ = Clamp(row, 1, SCREEN_ROWS);
  col_ = Clamp(col, 1, SCREEN_COLS);
  // Without this, the next character would first wrap to another row instead of landing at the new
  // position.
  wrap_pending_ = false;
  after_cr_ = false;
  Touch();
}

void Screen::SetCursorVisible(bool visible) {
  cursor_visible_ = visible;
  Touch();
}

// After the last column the cursor stays put and the line end waits for the next character, so
// filling the bottom row exactly does not scroll it.
void Screen::Emit(uint8_t ch) {
  if (wrap_pending_) LineFeed();
  Mut(written_, row_, col_) = Cell{ch, MakeAttr(fg_, bg_)};
  if (col_ == SCREEN_COLS) {
    wrap_pending_ = true;
  } else {
    ++col_;
  }
  Touch();
}

void Screen::PutChar(uint8_t ch) {
  // Saved before clearing, so that CR LF makes one line end: CR does the line feed and the LF
  // right after it is ignored, while a second LF counts.
  bool was_cr = after_cr_;
  after_cr_ = false;
  switch (ch) {
    case CHAR_CR:
      LineFeed();
      after_cr_ = true;
      return;
    case CHAR_LF:
      if (!was_cr) LineFeed();
      return;
    case CHAR_BELL:
      return;  // sounds are the runtime's, not the screen's
    case CHAR_TAB: {
      // From column 10, 8 - 9 % 8 = 7 spaces lead to column 17. The cells passed over are
      // overwritten.
      int n = TAB_STOP - (PrintColumn() - 1) % TAB_STOP;
      for (int i = 0; i < n; ++i) Emit(' ');
      return;
    }
    default:
      Emit(ch);
  }
}

// A line end: column 1 of the next row. On the viewport's last row the viewport scrolls; below
// the viewport the cursor moves down to row 25 and stays there.
void Screen::LineFeed() {
  // A full row followed by a line end moves down once, not twice.
  wrap_pending_ = false;
  col_ = 1;
  if (row_ == view_bottom_) {
    ScrollViewport();
  } else if (row_ < SCREEN_ROWS) {
    ++row_;
  }
  Touch();
}

void Screen::ScrollViewport() {
  auto& page = pages_[written_ - 1];
  // Rows are copied from the top down, so each is read before it is overwritten. A viewport of one
  // row is only blanked.
  for (int r = view_top_; r < view_bottom_; ++r) {
    std::copy_n(page.begin() + Index(r + 1, 1), SCREEN_COLS, page.begin() + Index(r, 1));
  }
  // Blanks drop the foreground's fifth bit: colour 20 fills with 4.
  Cell blank{' ', MakeAttr(fg_ & 15, bg_)};
  std::fill_n(page.begin() + Index(view_bottom_, 1), SCREEN_COLS, blank);
  Touch();
}

// The hook runs once per text, not per character, when the cells are already written.
void Screen::Print(std::string_view text) {
  for (char c : text) PutChar(static_cast<uint8_t>(c));
  Touch();
  if (print_hook_) print_hook_();
}

void Screen::PrintLine(std::string_view text) {
  Print(text);
  // A text ending in CR still gets this line end as well, and an LF printed next counts as a new
  // one.
  after_cr_ = false;
  LineFeed();
}

void Screen::PrintNumber(double value) {
  std::string text = StandardNumberText(ToSingle(value));
  // A number that does not fit on the rest of the line starts on the next one.
  int col = PrintColumn();
  // With 80 columns, five characters from column 76 end at 80 and stay; six would reach 81 and
  // move down. At column 1 a line feed would gain nothing.
  if (col > 1 && col + static_cast<int>(text.size()) - 1 > SCREEN_COLS) LineFeed();
  Print(text);
}

// Print zones start at columns 1, 15, 29, 43, 57 and 71; from the last zone on, the next zone
// is column 1 of the next line.
void Screen::NextZone() {
  after_cr_ = false;
  int col = PrintColumn();
  // From column 20 the next zone is (19 / 14 + 1) * 14 + 1 = 29, nine spaces on.
  int next = ((col - 1) / PRINT_ZONE_WIDTH + 1) * PRINT_ZONE_WIDTH + 1;
  if (next > LAST_ZONE_START) {
    LineFeed();
    return;
  }
  Spaces(next - col);
}

// Going back means a new line: from column 50, a tab to 40 ends the line and writes 39 spaces.
// Already at the column, it writes nothing.
void Screen::Tab(int col) {
  after_cr_ = false;
  col = Clamp(col, 1, SCREEN_COLS);
  int now = PrintColumn();
  if (now > col) {
    LineFeed();
    now = 1;
  }
  Spaces(col - now);
}

// Writes real blanks in the current colours, wrapping like text, but does not call the print hook.
// Zero or a negative count writes nothing.
void Screen::Spaces(int n) {
  after_cr_ = false;
  for (int i = 0; i < n; ++i) Emit(' ');
  Touch();
}

void Screen::PrintUsing(std::string_view mask, double value) {
  Print(FormatUsing(mask, value));
}

void Screen::PrintUsing(std::string_view mask, std::span<const double> values) {
  Print(FormatUsingList(mask, values));
}

void Screen::ClearViewport() {
  auto& page = pages_[written_ - 1];
  Cell blank{' ', MakeAttr(fg_ & 15, bg_)};
  std::fill(page.begin() + Index(view_top_, 1), page.begin() + Index(view_bottom_, SCREEN_COLS) + 1,
            blank);
  Locate(view_top_, 1);
}

// Clears rows outside the viewport too, but spares the last row while key labels are shown. The
// cursor still goes to the viewport's top.
void Screen::ClearScreen() {
  auto& page = pages_[written_ - 1];
  Cell blank{' ', MakeAttr(fg_ & 15, bg_)};
  int last = labels_shown_ ? SCREEN_ROWS - 1 : SCREEN_ROWS;
  std::fill(page.begin(), page.begin() + Index(last, SCREEN_COLS) + 1, blank);
  Locate(view_top_, 1);
}

void Screen::SetKeyLabel(int key, std::string_view label) {
  if (key < 1 || key > KEY_COUNT) return;
  labels_[key - 1] = std::string(label);
  Touch();
}

void Screen::ShowKeyLabels(bool shown) {
  labels_shown_ = shown;
  Touch();
}

// Applies a pending wrap without changing the screen: a full row 10 gives row 11, column 1. On the
// viewport's last row that would need a scroll, so the cursor's own position is returned.
CursorPosition ResumePosition(const Screen& screen) {
  const int row = screen.CursorRow();
  if (!screen.WrapPending() || row == screen.ViewBottom()) return {row, screen.CursorCol()};
  return {std::min(row + 1, SCREEN_ROWS), 1};
}

std::array<Cell, SCREEN_COLS> KeyLabelRowCells(const Screen& screen) {
  std::array<Cell, SCREEN_COLS> cells{};
  // A digit, the label and one blank must fit in ENTRY cells, or they would run into the next
  // key's entry.
  constexpr int ENTRY = SCREEN_COLS / KEY_COUNT;
  for (int k = 1; k <= KEY_COUNT; ++k) {
    int at = (k - 1) * ENTRY;
    // The remainder shows key 10 as 0.
    cells[at] = Cell{static_cast<uint8_t>('0' + k % 10), LABEL_NORMAL};
    const std::string& label = screen.KeyLabel(k);
    for (int i = 0; i < KEY_LABEL_WIDTH; ++i) {
      // Short labels are padded with blanks and long ones cut here; SetKeyLabel stores them whole.
      uint8_t ch = i < static_cast<int>(label.size()) ? static_cast<uint8_t>(label[i]) : ' ';
      cells[at + 1 + i] = Cell{ch, LABEL_REVERSE};
    }
    cells[at + 1 + KEY_LABEL_WIDTH] = Cell{' ', LABEL_NORMAL};
  }
  return cells;
}

std::string KeyLabelRowText(const Screen& screen) {
  std::string text;
  for (const Cell& c : KeyLabelRowCells(screen)) text += static_cast<char>(c.ch);
  return text;
}

// The labels only cover the last row: its cells in the page stay intact and show again once the
// labels are hidden.
Cell ShownCell(const Screen& screen, int row, int col) {
  if (row == SCREEN_ROWS && screen.KeyLabelsShown()) {
    return KeyLabelRowCells(screen)[Clamp(col, 1, SCREEN_COLS) - 1];
  }
  return screen.At(screen.ShownPage(), row, col);
}

}  // namespace platform
