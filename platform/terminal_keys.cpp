/*
 * Turns a run of terminal input records into the program's keys. DecodeTerminalInput walks the run
 * once, sends library key codes through one table and typed characters through another, and looks
 * one record ahead for the service chord. Nothing is kept between calls, so both halves of a chord
 * must be in the same run.
 */
#include "platform/terminal_keys.h"

#include <curses.h>

#include <optional>

#include "platform/cp437.h"

namespace platform {
namespace {

std::optional<Key> FromKeyCode(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(10)) return Key::Function(code - KEY_F(0));
  switch (code) {
    case KEY_UP:
      return Key::Extended(SCAN_UP);
    case KEY_DOWN:
      return Key::Extended(SCAN_DOWN);
    case KEY_LEFT:
      return Key::Extended(SCAN_LEFT);
    case KEY_RIGHT:
      return Key::Extended(SCAN_RIGHT);
    case KEY_PPAGE:
      return Key::Extended(SCAN_PAGE_UP);
    case KEY_NPAGE:
      return Key::Extended(SCAN_PAGE_DOWN);
    case KEY_ENTER:
      return Key::Char(CHAR_ENTER);
    case KEY_BACKSPACE:
      return Key::Char(CHAR_BACKSPACE);
    default:
      return std::nullopt;
  }
}

std::optional<Key> FromChar(int ch) {
  switch (ch) {
    case '\r':
    case '\n':
      return Key::Char(CHAR_ENTER);
    case 127:
    case 8:
      return Key::Char(CHAR_BACKSPACE);
    default:
      break;
  }
  // ASCII passes unchanged, control characters included, so a lone ESC or Ctrl+S still becomes a
  // key.
  if (ch >= 0 && ch < 128) return Key::Char(static_cast<uint8_t>(ch));
  if (auto code = UnicodeToCp437(static_cast<char32_t>(ch))) return Key::Char(*code);
  return std::nullopt;
}

}  // namespace

std::vector<Key> DecodeTerminalInput(const std::vector<TerminalInput>& input) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const TerminalInput& in = input[i];
    if (in.key_code) {
      if (auto key = FromKeyCode(in.code)) keys.push_back(*key);
      continue;
    }
    if (in.code == CHAR_ESC && i + 1 < input.size()) {
      const TerminalInput& next = input[i + 1];
      // ESC at 1.00 s with Ctrl+S at 1.04 s is the chord; at 1.06 s each becomes its own key.
      if (!next.key_code && next.code == CHAR_CTRL_S && next.t - in.t <= SERVICE_CHORD_S) {
        keys.push_back(Key::Service());
        ++i;
        continue;
      }
    }
    if (auto key = FromChar(in.code)) keys.push_back(*key);
  }
  return keys;
}

}  // namespace platform
