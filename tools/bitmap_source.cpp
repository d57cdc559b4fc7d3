/*
 * Builds an FntFace of 224 glyphs, codes 32 to 255, from the first bitmap size of a font file.
 * FreeType's metrics come in 1/64 pixel and are turned into whole pixels first, since every
 * glyph's bitmap is pixel_height rows high. The codes are then rendered in order, and the gaps are
 * filled with the '?' glyph only after the loop, when that glyph is known.
 */
#include "tools/bitmap_source.h"

#include <algorithm>

#include "platform/freetype_library.h"

namespace tools {
namespace {

constexpr int FIRST_CHAR = 32;
constexpr int LAST_CHAR = 255;

// The Windows ANSI codes 0x80-0x9F that differ from Latin-1; the others map to themselves.
constexpr char32_t ANSI_80_9F[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Zero means that the code has no character: 0x81 gives 0, 0x80 gives 0x20AC, and 0x41 stays 0x41.
char32_t AnsiToUnicode(int code) {
  return code >= 0x80 && code <= 0x9F ? ANSI_80_9F[code - 0x80] : char32_t(code);
}

}  // namespace

std::optional<FntFace> ReadBitmapFace(const std::string& file_name, const std::string& copyright,
                                      std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<FntFace> {
    if (error) *error = file_name + ": " + why;
    return std::nullopt;
  };
  platform::FreeTypeLibrary library = platform::OpenFreeType();
  platform::FreeTypeFace face = platform::OpenFace(library.get(), file_name, 0);
  if (!face) return fail("not a font file FreeType reads");
  if (face->num_fixed_sizes < 1 || FT_Select_Size(face.get(), 0) != 0)
    return fail("holds no bitmap face");
  const FT_Size_Metrics& m = face->size->metrics;
  FntFace out;
  out.family = face->family_name ? face->family_name : "Unnamed";
  out.copyright = copyright;
  out.ascent = static_cast<int>(m.ascender >> 6);
  // The descender is negative below the baseline, hence the sign: 704 and -192 give 11 + 3 = 14
  // rows.
  out.pixel_height = out.ascent + static_cast<int>(-m.descender >> 6);
  const int em = static_cast<int>(face->available_sizes[0].y_ppem >> 6);
  out.internal_leading = std::max(0, out.pixel_height - em);
  // Adding 32, half of 64, rounds to the nearest point: 480 (7.5 points) becomes 8.
  out.point_size = static_cast<int>((face->available_sizes[0].size + 32) >> 6);
  out.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  out.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
  out.first_char = FIRST_CHAR;
  if (out.pixel_height <= 0) return fail("a face without height");

  std::optional<FntGlyph> fallback;
  std::vector<std::optional<FntGlyph>> glyphs;
  for (int code = FIRST_CHAR; code <= LAST_CHAR; ++code) {
    const char32_t ch = AnsiToUnicode(code);
    const FT_UInt index = ch ? FT_Get_Char_Index(face.get(), ch) : 0;
    if (index == 0 || FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) {
      // An empty slot keeps position i tied to code 32 + i.
      glyphs.emplace_back();
      continue;
    }
    FntGlyph g;
    // BuildFnt rejects a width of 0, so a glyph without advance still gets one column.
    g.width = std::max(1, static_cast<int>((face->glyph->advance.x + 32) >> 6));
    const int pitch = (g.width + 7) / 8;
    g.bits.assign(static_cast<std::size_t>(pitch) * out.pixel_height, 0);
    // Column 10 sets bit 0x20 in byte 1 of its row.
    platform::ForEachGlyphPixel(
        *face->glyph, out.ascent, g.width, out.pixel_height,
        [&](int row, int col) { g.bits[row * pitch + col / 8] |= uint8_t(0x80 >> (col % 8)); });
    if (code == out.default_char) fallback = g;
    glyphs.push_back(std::move(g));
  }
  if (!fallback) return fail("has no glyph for '?'");
  for (auto& g : glyphs) out.glyphs.push_back(g ? std::move(*g) : *fallback);
  return out;
}

}  // namespace tools
