#pragma once
// One FreeType library handle and owned faces, closed by their destructors.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

namespace platform {

struct FreeTypeLibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FreeTypeFaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FreeTypeLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, FreeTypeLibraryDeleter>;
using FreeTypeFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FreeTypeFaceDeleter>;

// A new library handle, null when FreeType cannot start.
FreeTypeLibrary OpenFreeType();
// Face `index` of a file (index -1 only counts the faces), null when FreeType refuses it.
FreeTypeFace OpenFace(FT_Library library, const std::string& file_name, long index);

// Calls set(row, col) for every set pixel of a rendered monochrome glyph, placed in a cell of
// `width` x `height` pixels whose baseline is `ascent` rows below its top; pixels outside the
// cell are left out.
template <class Set>
void ForEachGlyphPixel(const FT_GlyphSlotRec& slot, int ascent, int width, int height, Set set) {
  const FT_Bitmap& bm = slot.bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_MONO) return;
  for (unsigned r = 0; r < bm.rows; ++r) {
    const int row = ascent - slot.bitmap_top + static_cast<int>(r);
    if (row < 0 || row >= height) continue;
    const unsigned char* bits = bm.buffer + static_cast<long>(r) * bm.pitch;
    for (unsigned c = 0; c < bm.width; ++c) {
      const int col = slot.bitmap_left + static_cast<int>(c);
      if (col >= 0 && col < width && (bits[c / 8] & (0x80 >> (c % 8)))) set(row, col);
    }
  }
}

}  // namespace platform
