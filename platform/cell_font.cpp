#include "platform/cell_font.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/freetype_library.h"

namespace platform {
namespace {

struct CellFont {
  std::array<CellGlyph, 256> glyphs{};
  bool loaded = false;
};

// Each glyph's bitmap placed in the cell by the face's ascent, cut to 8 x 14.
CellFont LoadCellFont() {
  CellFont font;
  FreeTypeLibrary library = OpenFreeType();
  FreeTypeFace face = OpenFace(library.get(), CELL_FONT_FILE, 0);
  if (!face || face->num_fixed_sizes < 1 || FT_Select_Size(face.get(), 0) != 0) return font;
  const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  for (int code = 1; code < 256; ++code) {
    const char32_t ch = Cp437ToUnicode(static_cast<uint8_t>(code));
    if (ch == U' ') continue;
    const FT_UInt index = FT_Get_Char_Index(face.get(), ch);
    if (index == 0 || FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
      continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO) continue;
    for (unsigned r = 0; r < bm.rows; ++r) {
      const int row = ascent - slot->bitmap_top + static_cast<int>(r);
      if (row < 0 || row >= 14) continue;
      const uint8_t* src = bm.buffer + static_cast<long>(r) * bm.pitch;
      for (unsigned c = 0; c < bm.width; ++c) {
        const int col = slot->bitmap_left + static_cast<int>(c);
        if (col < 0 || col >= 8) continue;
        if (src[c / 8] & (0x80 >> (c % 8))) font.glyphs[code][row] |= uint8_t(0x80 >> col);
      }
    }
  }
  font.loaded = true;
  return font;
}

const CellFont& TheCellFont() {
  static const CellFont font = LoadCellFont();
  return font;
}

}  // namespace

const CellGlyph& CellGlyphOf(uint8_t code) {
  return TheCellFont().glyphs[code];
}

bool CellFontLoaded() {
  return TheCellFont().loaded;
}

}  // namespace platform
