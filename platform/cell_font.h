#pragma once
// The 8 x 14 character cell of text in graphics mode: one glyph per code-page-437 code, rows
// top to bottom, bit 7 the leftmost pixel. The glyphs come from the Terminus 14-pixel bitmap
// font of the xfonts-terminus package, looked up by each code's Unicode character; a code the
// font lacks (or the whole set, without the package) is blank.

#include <array>
#include <cstdint>
#include <string>

namespace platform {

using CellGlyph = std::array<uint8_t, 14>;

inline constexpr const char* CELL_FONT_FILE = "/usr/share/fonts/X11/misc/ter-u14n_unicode.pcf.gz";

// Loaded once, on first use.
const CellGlyph& CellGlyphOf(uint8_t code);
// False when the font file could not be read (every glyph is blank then).
bool CellFontLoaded();

}  // namespace platform
