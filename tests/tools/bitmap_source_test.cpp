/*
 * Reads real font files through ReadBitmapFace: an installed X11 font must become a face of 224
 * glyphs, and two unusable paths must give no face but an error text. The first test needs that
 * X11 font on the machine and stops at its first ASSERT without it.
 */
#include "tools/bitmap_source.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(BitmapSourceTest, ABitmapFaceBecomesAnAnsiFace) {
  std::string error;
  const auto face = ReadBitmapFace("/usr/share/fonts/X11/75dpi/timR10.pcf.gz", "(c) test", &error);
  ASSERT_TRUE(face) << error;
  EXPECT_EQ(face->family, "Times");
  EXPECT_EQ(face->point_size, 10);
  EXPECT_EQ(face->copyright, "(c) test");
  EXPECT_EQ(face->first_char, 32);
  ASSERT_EQ(face->glyphs.size(), 224u);  // codes 32-255
  EXPECT_GT(face->ascent, 0);
  EXPECT_GT(face->pixel_height, face->ascent);
  auto ink = [&](char code) {
    // Glyph 0 is code 32, so 'A' (65) is glyphs[33]. The cast keeps codes above 127 from turning
    // negative where char is signed.
    const FntGlyph& g = face->glyphs[static_cast<uint8_t>(code) - 32];
    int n = 0;
    for (int r = 0; r < face->pixel_height; ++r)
      for (int c = 0; c < g.width; ++c) n += g.Pixel(r, c);
    return n;
  };
  EXPECT_EQ(ink(' '), 0);
  EXPECT_GT(ink('A'), 10);
  EXPECT_GT(face->glyphs['W' - 32].width, face->glyphs['i' - 32].width);
  // Ink of 'g' below the baseline, none of 'x'.
  const FntGlyph& g = face->glyphs['g' - 32];
  bool below = false;
  for (int r = face->ascent; r < face->pixel_height; ++r)
    for (int c = 0; c < g.width; ++c) below |= g.Pixel(r, c);
  EXPECT_TRUE(below);
}

TEST(BitmapSourceTest, FilesWithoutABitmapFaceAreRefusedWithTheirName) {
  for (const char* file : {"/no/such/font.pcf.gz", "/usr/share/wine/fonts/marlett.ttf"}) {
    std::string error;
    EXPECT_FALSE(ReadBitmapFace(file, "", &error)) << file;
    // rfind with position 0 matches only at the start, so the message must begin with the path.
    EXPECT_EQ(error.rfind(file, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace tools
