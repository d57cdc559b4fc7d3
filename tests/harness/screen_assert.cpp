/*
 * Compares parts of a screen page with expected text or attributes and builds the messages for
 * mismatches. Rows and columns count from 1, while positions inside the row strings count from 0.
 * Text is compared as raw bytes and made printable only for messages and dumps, so two different
 * bytes may both appear as '?'; the row message therefore gives their hex values too.
 */
#include "tests/harness/screen_assert.h"

#include <cstdio>
#include <sstream>

namespace harness {
namespace {

// Takes an unsigned byte so that codes from 128 up fail the upper bound instead of turning
// negative.
char Printable(uint8_t ch) {
  return ch >= 32 && ch < 127 ? static_cast<char>(ch) : '?';
}

std::string Shown(std::string_view bytes) {
  std::string out;
  for (char c : bytes) out += Printable(static_cast<uint8_t>(c));
  return out;
}

std::string Hex(uint8_t v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02X", v);
  return buffer;
}

}  // namespace

::testing::AssertionResult ScreenRowMatches(const platform::Screen& screen, int page, int row,
                                            int col, std::string_view text) {
  // The last column used is col + size - 1: on an 80-column row, four characters fit from column
  // 77 but not from 78. The check also keeps the replace below inside the row.
  if (row < 1 || row > platform::SCREEN_ROWS || col < 1 ||
      col + static_cast<int>(text.size()) - 1 > platform::SCREEN_COLS) {
    return ::testing::AssertionFailure() << "text of " << text.size() << " characters at row "
                                         << row << ", column " << col << " does not fit the screen";
  }
  std::string actual = screen.RowText(page, row);
  // Overlaying the text on a copy of the actual row leaves the rest equal, so a difference can
  // only come from the columns under test.
  std::string expected = actual;
  expected.replace(col - 1, text.size(), text);
  if (actual == expected) return ::testing::AssertionSuccess();
  // The search needs no bound: the strings have equal length and are known to differ.
  int first = 0;
  while (actual[first] == expected[first]) ++first;
  // The row labels and the caret's indent are both 12 characters wide, and Shown keeps one
  // character per byte, so the caret lands under the differing column.
  std::ostringstream msg;
  msg << "page " << page << ", row " << row << ": \"" << Shown(text) << "\" expected from column "
      << col << "; first difference at column " << first + 1 << " (expected "
      << Hex(static_cast<uint8_t>(expected[first])) << ", found "
      << Hex(static_cast<uint8_t>(actual[first])) << ")\n"
      << "  expected |" << Shown(expected) << "|\n"
      << "  actual   |" << Shown(actual) << "|\n"
      << "            " << std::string(first, ' ') << "^";
  return ::testing::AssertionFailure() << msg.str();
}

::testing::AssertionResult ScreenAttrMatches(const platform::Screen& screen, int page, int row,
                                             int col, int len, uint8_t attr, bool blink_only) {
  std::ostringstream bad;
  int failures = 0;
  for (int c = col; c < col + len; ++c) {
    uint8_t found = screen.At(page, row, c).attr;
    // With blink_only the colours are ignored: 0x87 matches an expected 0x80, and 0x07 does not.
    bool ok = blink_only ? ((found & 0x80) == (attr & 0x80)) : found == attr;
    if (!ok) {
      // Every differing cell is counted, but only the first eight are listed; 20 bad cells give
      // eight lines and a count of 20.
      if (failures++ < 8) bad << "\n  column " << c << ": attribute " << Hex(found);
    }
  }
  if (failures == 0) return ::testing::AssertionSuccess();
  std::string what =
      blink_only ? ((attr & 0x80) ? "blinking" : "not blinking") : "attribute " + Hex(attr);
  return ::testing::AssertionFailure()
         << "page " << page << ", row " << row << ", columns " << col << "-" << col + len - 1
         << ": expected " << what << "; " << failures << " cell(s) differ" << bad.str()
         << "\n  row |" << Shown(screen.RowText(page, row)) << "|";
}

std::string DumpScreen(const platform::Screen& screen, int page, bool attributes) {
  static const char* HEX = "0123456789ABCDEF";
  std::ostringstream out;
  for (int r = 1; r <= platform::SCREEN_ROWS; ++r) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d", r);
    out << number << " |" << Shown(screen.RowText(page, r)) << "|\n";
    if (!attributes) continue;
    std::string low, high;
    for (int c = 1; c <= platform::SCREEN_COLS; ++c) {
      uint8_t a = screen.At(page, r, c).attr;
      // Attribute 0x9E puts E in the low line and 9 in the high line, at the column of its
      // character.
      low += HEX[a & 15];
      high += HEX[a >> 4];
    }
    out << number << "f|" << low << "|\n" << number << "b|" << high << "|\n";
  }
  return out.str();
}

}  // namespace harness
