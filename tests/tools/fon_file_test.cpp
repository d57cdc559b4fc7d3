/*
 * Checks the font writer from both ends. Pattern faces go through BuildFon to a file on disk,
 * which the toolbox registers, loads and draws, and the pixels are compared with the glyph bits.
 * The remaining tests call BuildFnt directly, for the faces it refuses and for the byte offsets of
 * its header.
 */
#include "tools/fon_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "platform/raster_fonts.h"
#include "tests/harness/temp_dir.h"
#include "tools/pattern_face.h"

namespace tools {
namespace {

using platform::GraphicsScreen;
using platform::RasterFontToolbox;

// The stream is a temporary that closes at the end of its statement, so the file is complete
// before a caller opens the path. The name is fixed: a second call in the same directory replaces
// the first file.
std::string WriteTemp(const harness::ScopedTempDir& dir, const std::string& bytes) {
  const std::string path = (dir.path() / "test.fon").string();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

// What the writer puts in, the toolbox draws: every glyph bit, through FreeType.
TEST(FonFileTest, GlyphsComeBackBitForBitThroughTheToolbox) {
  const std::vector<FntFace> faces = {
      PatternFace("Alpha", 9, 96, 1), PatternFace("Beta", 13, 96, 2),
      PatternFace("Gamma", 17, 224, 3), PatternFace("Delta", 26, 224, 4)};
  harness::ScopedTempDir dir;
  RasterFontToolbox fonts;
  ASSERT_EQ(fonts.RegisterFonts(WriteTemp(dir, BuildFon(faces, "TEST", "FONTRES test"))), 4);
  ASSERT_EQ(fonts.LoadFonts("n1/n2/n3/n4"), 4);
  platform::Screen text;
  GraphicsScreen g(text);
  g.SetMode(platform::ScreenMode::Graphics);
  for (int n = 1; n <= 4; ++n) {
    // Font numbers start at 1 and follow the order of the faces in the file.
    const FntFace& face = faces[n - 1];
    EXPECT_EQ(fonts.Registered(n).family, face.family);
    EXPECT_EQ(fonts.Registered(n).pixel_height, face.pixel_height);
    EXPECT_EQ(fonts.Registered(n).ascent, face.ascent);
    fonts.SelectFont(n);
    fonts.SetColour(14);
    for (int code : {33, 65, 126, 127}) {
      // Code 127 is index 95, the last of a 96-glyph face, so nothing is skipped here; a smaller
      // face would be.
      if (code - 32 >= static_cast<int>(face.glyphs.size())) continue;
      const FntGlyph& glyph = face.glyphs[code - 32];
      g.OpenViewport(platform::PixelRect{}, 0);
      const std::string s(1, static_cast<char>(code));
      ASSERT_TRUE(fonts.DrawText(g, {100, 50}, s));
      EXPECT_EQ(fonts.TextWidth(s), glyph.width);
      // Two columns past the glyph's width are compared as well and must be 0, so ink spilling to
      // the right fails. The width test comes first and keeps Pixel inside the glyph.
      for (int r = 0; r < face.pixel_height; ++r)
        for (int c = 0; c < glyph.width + 2; ++c)
          ASSERT_EQ(g.PixelAt(100 + c, 50 + r), c < glyph.width && glyph.Pixel(r, c) ? 14 : 0)
              << "face " << n << " code " << code << " pixel " << c << "," << r;
    }
    // A code beyond the face is its default character (the first glyph here).
    g.OpenViewport(platform::PixelRect{}, 0);
    fonts.DrawText(g, {0, 0}, "\xFF");
    // 0xFF is index 223, which a 224-glyph face still holds, so only the shorter faces fall back.
    if (face.glyphs.size() < 224) {
      EXPECT_EQ(fonts.TextWidth("\xFF"), face.glyphs[0].width);
    }
  }
}

TEST(FonFileTest, FacesTheFormatCannotHoldAreRefused) {
  FntFace empty = PatternFace("E", 10, 1, 0);
  empty.glyphs.clear();
  EXPECT_THROW(BuildFnt(empty), std::invalid_argument);
  FntFace wrong = PatternFace("W", 10, 5, 0);
  wrong.glyphs[2].bits.pop_back();
  EXPECT_THROW(BuildFnt(wrong), std::invalid_argument);
  FntFace too_many = PatternFace("M", 10, 230, 0);  // 32 + 230 > 256
  EXPECT_THROW(BuildFnt(too_many), std::invalid_argument);
  FntFace huge = PatternFace("H", 255, 224, 0);
  EXPECT_THROW(BuildFnt(huge), std::invalid_argument);  // over 64 KiB
}

TEST(FonFileTest, FntHeaderFieldsSitWhereReadersLookForThem) {
  const FntFace face = PatternFace("Kappa", 12, 95, 7);
  const std::string fnt = BuildFnt(face);
  // Low byte first; without the casts a byte above 127 could sign-extend and spoil the upper bits.
  auto u16 = [&](std::size_t at) { return uint8_t(fnt[at]) | uint8_t(fnt[at + 1]) << 8; };
  EXPECT_EQ(u16(0), 0x0200);
  EXPECT_EQ(u16(2) | u16(4) << 16, static_cast<int>(fnt.size()));
  EXPECT_EQ(u16(88), 12);  // pixel height
  EXPECT_EQ(uint8_t(fnt[95]), 32);
  EXPECT_EQ(uint8_t(fnt[96]), 32 + 94);
  const int face_name = u16(105);
  // Length 6 takes in the terminating zero, so the name's end is checked too.
  EXPECT_EQ(fnt.substr(face_name, 6), std::string("Kappa\0", 6));
  // The first glyph's table entry: its width, and its bitmap stored column by column.
  EXPECT_EQ(u16(118), face.glyphs[0].width);
  // The entry's second word is an offset from the start of the FNT data.
  EXPECT_EQ(uint8_t(fnt[u16(120)]), face.glyphs[0].bits[0]);
}

}  // namespace
}  // namespace tools
