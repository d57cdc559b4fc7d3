#pragma once
// The PC character set (code page 437) and Unicode, both ways, for the terminal.

#include <cstdint>
#include <optional>

namespace platform {

// The glyph of a CP437 code as the PC showed it (0 and 255 show as blanks; 1-31 and 127 are
// the PC's symbols, not control codes).
char32_t Cp437ToUnicode(uint8_t code);

// The CP437 code of a typed character, when the character set has it.
std::optional<uint8_t> UnicodeToCp437(char32_t ch);

}  // namespace platform
