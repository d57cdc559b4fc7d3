#pragma once
// Faces of made-up glyphs with known bits, for the tests and the fuzz seeds of the font
// reader: every glyph's pixels follow from its code, the face's height and a seed.

#include <cstdint>
#include <string>

#include "tools/fon_file.h"

namespace tools {

// Codes 32..32+count-1, glyph widths 3 to 10, ascent three quarters of the height.
FntFace PatternFace(const std::string& family, int pixel_height, int count, uint32_t seed);

}  // namespace tools
