#pragma once
// The text console as the programs see it.
//
// Two pages of 25 x 80 cells. A row is numbered 1-25 from the top, a column 1-80 from the left.
// A cell holds a code-page-437 character and an attribute byte laid out as on the PC:
// bits 0-3 foreground colour, bits 4-6 background colour, bit 7 blink. Programs write to the
// written page; renderers show the shown page. Printing follows the cursor, wraps at column 80
// and scrolls only the text viewport (a band of rows). Row 25 also carries the key-label row,
// drawn over the shown page by the renderer when the labels are shown.
//
// The model never touches a terminal: renderers read it (Version() tells them it changed).

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLS = 80;
inline constexpr int KEY_COUNT = 10;
inline constexpr int KEY_LABEL_WIDTH = 6;
inline constexpr int PRINT_ZONE_WIDTH = 14;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Attribute byte from a foreground (0-15, +16 = blinking) and a background (0-7).
constexpr uint8_t MakeAttr(int fg, int bg) {
  return static_cast<uint8_t>(((fg & 16) ? 0x80 : 0) | ((bg & 7) << 4) | (fg & 15));
}

class Screen {
 public:
  Screen();

  // Pages are 1 and 2.
  void SetPages(int written, int shown);
  int WrittenPage() const { return written_; }
  int ShownPage() const { return shown_; }
  const Cell& At(int page, int row, int col) const;
  // Read-back of the character at a position of the written page.
  uint8_t CharAt(int row, int col) const;
  // The characters of one row of a page as text (CP437 bytes), 80 characters.
  std::string RowText(int page, int row) const;

  // Colours: foreground 0-15 (+16 = blinking), background 0-7.
  void Color(int fg, int bg);
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }
  // Palette: what colour an attribute colour index shows (the banner and viewer swap 0 and 7).
  void SetPalette(int index, int colour);
  void ResetPalette();
  int Palette(int index) const { return palette_[index]; }

  // Text viewport: printing past `bottom` scrolls rows top..bottom only. Sets the cursor to
  // column 1 of `top`.
  void SetViewport(int top, int bottom);
  int ViewTop() const { return view_top_; }
  int ViewBottom() const { return view_bottom_; }

  void Locate(int row, int col);
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }
  // Column 80 was written and the next character goes to the next row.
  bool WrapPending() const { return wrap_pending_; }
  void SetCursorVisible(bool visible);
  bool CursorVisible() const { return cursor_visible_; }

  // Printing at the cursor in the current colours. Text wraps at column 80; a line end moves to
  // column 1 of the next row; both scroll the viewport when they pass its last row. Writing
  // column 80 leaves the wrap to the next character, so row 25 can be filled without a scroll.
  // CR and LF end the line (CR LF ends one), TAB goes to the next 8-column stop, BEL prints
  // nothing; every other code is a character.
  void Print(std::string_view text);
  void PrintLine(std::string_view text = {});
  // The standard printing of a single-precision number: sign place, digits, one trailing blank.
  // A number that does not fit on the rest of the line starts on the next one.
  void PrintNumber(double value);
  // "," separator: blanks up to the start of the next 14-column print zone.
  void NextZone();
  // Column placement: blanks up to column `col`; when the cursor is already past it, column
  // `col` of the next line.
  void Tab(int col);
  void Spaces(int n);
  // A number through a mask ("####.###", "##.####^^^^"); see FormatUsing.
  void PrintUsing(std::string_view mask, double value);
  // Several numbers through one mask (FormatUsingList).
  void PrintUsing(std::string_view mask, std::span<const double> values);

  // Clears the viewport in the current background; cursor to its first row, column 1.
  void ClearViewport();
  // Clears the whole written page (rows 1-25 less the label row when shown); cursor to the
  // viewport's first row, column 1.
  void ClearScreen();

  // Key-label row: ten labels of which six characters show.
  void SetKeyLabel(int key, std::string_view label);  // key 1-10
  const std::string& KeyLabel(int key) const { return labels_[key - 1]; }
  void ShowKeyLabels(bool shown);
  bool KeyLabelsShown() const { return labels_shown_; }

  // Grows on every change; renderers and scripted conditions compare it.
  uint64_t Version() const { return version_; }
  // Called after every text printed, for a reader that must see texts a later print replaces
  // before any render (the simulated operator); empty: none.
  void SetPrintHook(std::function<void()> hook) { print_hook_ = std::move(hook); }

 private:
  // (implementation detail; see screen.cpp)
  void PutChar(uint8_t ch);
  void Emit(uint8_t ch);
  void Touch() { ++version_; }
  // The column the next character goes to, 81 while a wrap is pending.
  int PrintColumn() const { return wrap_pending_ ? SCREEN_COLS + 1 : col_; }
  void LineFeed();
  void ScrollViewport();
  Cell& Mut(int page, int row, int col);

  std::array<std::array<Cell, SCREEN_ROWS * SCREEN_COLS>, 2> pages_{};
  int written_ = 1, shown_ = 1;
  int fg_ = 7, bg_ = 0;
  std::array<int, 16> palette_{};
  int view_top_ = 1, view_bottom_ = 24;
  int row_ = 1, col_ = 1;
  // Column 80 was written: the wrap to the next row waits for the next character.
  bool wrap_pending_ = false;
  // The last character printed was CR: a LF right after it ends no second line.
  bool after_cr_ = false;
  bool cursor_visible_ = false;
  std::array<std::string, KEY_COUNT> labels_{};
  bool labels_shown_ = false;
  uint64_t version_ = 0;
  std::function<void()> print_hook_;
};

// A cursor position to come back to after writing elsewhere. While a wrap is pending the
// original's cursor already stood at column 1 of the next row, and that is where printing goes
// on; on the viewport's last row, whose scroll is still to come, the cursor itself.
struct CursorPosition {
  int row = 1;
  int col = 1;
};
CursorPosition ResumePosition(const Screen& screen);

// The key-label row as shown: for each key its number (1-9, "0" for F10) in normal colours,
// the first six characters of its label (blank-padded) in reverse video, and one blank.
std::array<Cell, SCREEN_COLS> KeyLabelRowCells(const Screen& screen);
std::string KeyLabelRowText(const Screen& screen);
// A cell of the shown page as the operator sees it: row 25 is the key-label row while shown.
Cell ShownCell(const Screen& screen, int row, int col);

}  // namespace platform
