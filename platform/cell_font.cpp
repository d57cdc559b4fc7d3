/*
 * Renders the characters of code page 437 into one table of 256 bitmaps, which both public
 * functions read. The first call to either builds the table through a function-local static, and
 * later calls reuse it, a failed load included. The glyph bits are copied out, so the table does
 * not depend on the font face afterwards.
 */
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
  // FreeType gives the ascender in 26.6 fixed point, so the shift drops the 64ths: 704 becomes 11
  // pixels.
  const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  for (int code = 1; code < 256; ++code) {
    const char32_t ch = Cp437ToUnicode(static_cast<uint8_t>(code));
    if (ch == U' ') continue;
    const FT_UInt index = FT_Get_Char_Index(face.get(), ch);
    if (index == 0 || FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
      continue;
    CellGlyph& glyph = font.glyphs[code];
    ForEachGlyphPixel(*face->glyph, ascent, 8, 14,
                      [&](int row, int col) { glyph[row] |= uint8_t(0x80 >> col); });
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
