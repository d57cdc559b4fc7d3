#pragma once
// Keys as the programs receive them: a character, or an extended key (NUL and a scan code).

#include <cstdint>
#include <string>

namespace platform {

enum class KeyKind : uint8_t {
  Char,          // code is the CP437 character (Enter 13, Esc 27, Ctrl+Q 17)
  Extended,      // code is the scan code (F1-F10 = 59-68, arrows 72/80/75/77, PgUp 73, PgDn 81)
  ServiceChord,  // the hidden service chord (Ctrl+Alt+S on a terminal: ESC then Ctrl+S)
};

inline constexpr uint8_t SCAN_F1 = 59;
inline constexpr uint8_t SCAN_F10 = 68;
inline constexpr uint8_t SCAN_UP = 72;
inline constexpr uint8_t SCAN_DOWN = 80;
inline constexpr uint8_t SCAN_LEFT = 75;
inline constexpr uint8_t SCAN_RIGHT = 77;
inline constexpr uint8_t SCAN_PAGE_UP = 73;
inline constexpr uint8_t SCAN_PAGE_DOWN = 81;
inline constexpr uint8_t CHAR_ENTER = 13;
inline constexpr uint8_t CHAR_ESC = 27;
inline constexpr uint8_t CHAR_BACKSPACE = 8;
inline constexpr uint8_t CHAR_CTRL_Q = 17;

struct Key {
  KeyKind kind = KeyKind::Char;
  uint8_t code = 0;

  static Key Char(uint8_t c) { return {KeyKind::Char, c}; }
  static Key Extended(uint8_t scan) { return {KeyKind::Extended, scan}; }
  static Key Function(int n) { return {KeyKind::Extended, static_cast<uint8_t>(SCAN_F1 + n - 1)}; }
  static Key Service() { return {KeyKind::ServiceChord, 0}; }

  // 1-10 for F1-F10, else 0.
  int FunctionNumber() const {
    return kind == KeyKind::Extended && code >= SCAN_F1 && code <= SCAN_F10 ? code - SCAN_F1 + 1
                                                                            : 0;
  }
  // The key as the original read it: one character, or NUL followed by the scan code.
  std::string Text() const {
    if (kind == KeyKind::Char) return std::string(1, static_cast<char>(code));
    return std::string{'\0', static_cast<char>(code)};
  }
  bool operator==(const Key&) const = default;
};

}  // namespace platform
