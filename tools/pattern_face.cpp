/*
 * Fills a face with pseudo-random pixels that depend only on the arguments, so equal calls give
 * equal faces.
 */
#include "tools/pattern_face.h"

namespace tools {

FntFace PatternFace(const std::string& family, int pixel_height, int count, uint32_t seed) {
  FntFace face;
  face.family = family;
  face.point_size = pixel_height;
  face.pixel_height = pixel_height;
  face.ascent = pixel_height * 3 / 4;
  face.first_char = 32;
  face.default_char = 32;
  uint32_t state = seed * 2654435761u + 1;
  for (int i = 0; i < count; ++i) {
    FntGlyph g;
    // Widths cycle through eight values: seed 1 gives 4, 5, up to 10, then 3.
    g.width = 3 + (i + static_cast<int>(seed)) % 8;
    const int pitch = (g.width + 7) / 8;
    g.bits.assign(static_cast<std::size_t>(pitch) * pixel_height, 0);
    for (int r = 0; r < pixel_height; ++r)
      for (int c = 0; c < g.width; ++c) {
        // Unsigned overflow wraps, which keeps the sequence the same on every platform.
        state = state * 1103515245u + 12345u;
        if ((state >> 16) & 1) g.bits[r * pitch + c / 8] |= uint8_t(0x80 >> (c % 8));
      }
    face.glyphs.push_back(std::move(g));
  }
  return face;
}

}  // namespace tools
