#pragma once
// Keys from what the terminal library reports: its key codes (function keys, arrows, pages)
// and typed characters. The hidden service chord arrives as ESC followed closely by Ctrl+S.

#include <vector>

#include "platform/keys.h"

namespace platform {

// ESC and Ctrl+S this close together are the service chord.
inline constexpr double SERVICE_CHORD_S = 0.05;
inline constexpr int CHAR_CTRL_S = 0x13;

struct TerminalInput {
  bool key_code = false;  // `code` is a key code of the terminal library (KEY_F(1), KEY_UP, ...)
  int code = 0;           // else the typed character (Unicode)
  double t = 0;           // when it was read, in seconds
};

// The keys of a run of input, in order. Codes without a key on the PC keyboard are dropped;
// characters outside the PC character set are dropped.
std::vector<Key> DecodeTerminalInput(const std::vector<TerminalInput>& input);

}  // namespace platform
