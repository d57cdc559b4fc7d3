/*
 * Runs RasterFontToolbox against real font files and damaged ones. The calls build on each other:
 * RegisterFonts reads a file and numbers its faces from 1, LoadFonts picks some of them by a list
 * such as "n1/n3", SelectFont chooses one of those, and DrawText draws with it on a
 * GraphicsScreen, whose pixels the tests then count by colour. The tests need the Wine font
 * directory and the font file whose path the macro ROCKMAG_TMSRE_FON gives at build time.
 */
#include "platform/raster_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/files.h"
#include "tests/harness/temp_dir.h"

namespace platform {
namespace {

const std::string WINE_FONTS = "/usr/share/wine/fonts/";
const std::string TMSRE = ROCKMAG_TMSRE_FON;

TEST(RasterFontsTest, RegistersTheThreeFacesOfARealFontFile) {
  RasterFontToolbox fonts;
  ASSERT_EQ(fonts.RegisterFonts(WINE_FONTS + "sserife.fon"), 3);
  int last_height = 0;
  for (int n = 1; n <= 3; ++n) {
    // Strictly rising heights, and since last_height starts at 0 the first face must have a height
    // of its own too.
    EXPECT_GT(fonts.Registered(n).pixel_height, last_height) << n;
    last_height = fonts.Registered(n).pixel_height;
  }
  EXPECT_EQ(fonts.LoadFonts("n1/n2/n3"), 3);
  Screen text;
  GraphicsScreen g(text);
  g.SetMode(ScreenMode::Graphics);
  for (int n = 1; n <= 3; ++n) {
    ASSERT_TRUE(fonts.SelectFont(n));
    // Colours 10, 11 and 12, one per face, so that ink of one pass is not counted for another.
    fonts.SetColour(9 + n);
    EXPECT_TRUE(fonts.DrawText(g, {10.0f, 40.0f * n}, "Sample 123"));
    EXPECT_GT(g.CountColour(PixelRect{10, 40 * n, 10 + fonts.TextWidth("Sample 123"), 40 * n + 30},
                            9 + n),
              50);
  }
}

TEST(RasterFontsTest, TheProjectsFontFileHasFourSerifFacesOrMore) {
  RasterFontToolbox fonts;
  const int count = fonts.RegisterFonts(TMSRE);
  ASSERT_GE(count, 4) << TMSRE;
  for (int n = 2; n <= count; ++n)
    EXPECT_GT(fonts.Registered(n).pixel_height, fonts.Registered(n - 1).pixel_height);
  EXPECT_EQ(fonts.Registered(1).family, "Times");
  EXPECT_EQ(fonts.LoadFonts("n1/n2/n3/n4"), 4);
  // The loop ends on face 4. The two refused calls after it must leave that choice alone, which
  // SelectedFont() then shows.
  for (int n : {1, 3, 4}) EXPECT_TRUE(fonts.SelectFont(n));
  EXPECT_FALSE(fonts.SelectFont(5));
  EXPECT_FALSE(fonts.SelectFont(0));
  EXPECT_EQ(fonts.SelectedFont(), 4);
  EXPECT_TRUE(fonts.SetDirection(0));
  EXPECT_FALSE(fonts.SetDirection(1));
}

TEST(RasterFontsTest, TextIsDrawnFromItsUpperLeftCornerInWorldCoordinates) {
  RasterFontToolbox fonts;
  ASSERT_GE(fonts.RegisterFonts(TMSRE), 4);
  fonts.LoadFonts("n1/n2/n3/n4");
  fonts.SelectFont(4);
  fonts.SetColour(15);
  Screen text;
  GraphicsScreen g(text);
  g.SetMode(ScreenMode::Graphics);
  g.OpenViewport(PixelRect{2, 35, 638, 330}, 8, 15);
  g.SetWindow({-80, -200, 870, -80});
  // The point lies inside the window just set (100 is between -80 and 870, -95 between -200 and
  // -80), so a pixel is expected for it.
  const PixelPoint corner = *g.ToPixel({100, -95});
  EXPECT_TRUE(fonts.DrawText(g, {100, -95}, "run1.cur"));
  const int width = fonts.TextWidth("run1.cur");
  const int height = fonts.Registered(4).pixel_height;
  // The far edges belong to the rectangle, hence the - 1.
  const PixelRect box{corner.x, corner.y, corner.x + width - 1, corner.y + height - 1};
  const int white = g.CountColour(box, 15);
  EXPECT_GT(white, 40);
  // Nothing outside the text's cells; the rest of its cells keep the fill (no background).
  EXPECT_EQ(g.CountColour(PixelRect{2, 35, 638, 330}, 15), white);
  EXPECT_EQ(white + g.CountColour(box, 8), box.Width() * box.Height());
  // The first column of ink is at the corner or right of it, the top row at or below it.
  bool ink_in_first_rows = false;
  for (int y = corner.y; y < corner.y + height / 2; ++y)
    for (int x = corner.x; x < corner.x + width; ++x) ink_in_first_rows |= g.PixelAt(x, y) == 15;
  EXPECT_TRUE(ink_in_first_rows);

  // Clipped by the viewport: a text half over its right edge stops there.
  const auto before = g.Pixels();
  EXPECT_TRUE(fonts.DrawText(g, {860, -95}, "WWWW"));
  // The snapshot is stored row by row, so pixel (x, y) is at y * GRAPHICS_WIDTH + x. Comparing
  // with it leaves the first text out of the count. From x = 860 only 10 of the window's 950 units
  // remain, about 7 pixels, so the four letters surely reach past the edge.
  int changed_outside = 0;
  for (int y = 0; y < GRAPHICS_HEIGHT; ++y)
    for (int x = 0; x < GRAPHICS_WIDTH; ++x)
      if (!g.Viewport().Contains(x, y) && g.PixelAt(x, y) != before[y * GRAPHICS_WIDTH + x])
        ++changed_outside;
  EXPECT_EQ(changed_outside, 0);
  // A corner that cannot be represented draws nothing.
  g.SetWindow({0, 0, 1, 1e-6f});
  // y = 1 is a million window heights away in a window 1e-6 high.
  EXPECT_FALSE(fonts.DrawText(g, {0, 1}, "x"));
}

TEST(RasterFontsTest, FontListItemsThatNameNoRegisteredFaceAreLeftOut) {
  RasterFontToolbox fonts;
  EXPECT_EQ(fonts.LoadFonts("n1"), 0);  // nothing registered
  EXPECT_EQ(fonts.SelectedFont(), 0);
  Screen text;
  GraphicsScreen g(text);
  // Without a selected face, drawing reports false and widths are 0; neither call throws.
  EXPECT_FALSE(fonts.DrawText(g, {0, 0}, "x"));
  EXPECT_EQ(fonts.TextWidth("x"), 0);
  ASSERT_EQ(fonts.RegisterFonts(WINE_FONTS + "sserife.fon"), 3);
  struct Case {
    const char* font_list;
    int loaded;
  };
  // The order in the list is free, case and blanks do not matter, and a face named twice counts
  // twice ("N2 / n2" gives 2). A bad item is skipped without spoiling the others: "n-1/n2" still
  // loads one.
  const Case cases[] = {{"n1/n2/n3/n4", 3}, {"n3/n1", 2}, {"n0/n9/x/n", 0}, {"N2 / n2", 2}, {"", 0},
                        {"n1x", 0},         {"n-1/n2", 1}};
  for (const Case& c : cases) EXPECT_EQ(fonts.LoadFonts(c.font_list), c.loaded) << c.font_list;
  // Registering again unloads.
  fonts.LoadFonts("n1");
  EXPECT_EQ(fonts.RegisterFonts(WINE_FONTS + "sserife.fon"), 3);
  EXPECT_EQ(fonts.LoadedCount(), 0);
}

// Any file that is not a whole raster font file registers nothing, and forgets the faces
// registered before.
TEST(RasterFontsTest, MissingTruncatedForeignOrRandomFilesRegisterNothing) {
  harness::ScopedTempDir dir;
  // A failed read gives an empty string, which the next check stops. That check also keeps
  // whole.size() - 17 below from wrapping around.
  const std::string whole = ReadWholeFile(TMSRE).value_or("");
  ASSERT_GT(whole.size(), 1000u);
  std::vector<std::pair<std::string, std::string>> files;
  // The cuts run from an empty file over the first few hundred bytes to one that lacks just its
  // last 17 bytes.
  for (std::size_t cut : {std::size_t(0), std::size_t(2), std::size_t(63), std::size_t(100),
                          std::size_t(300), whole.size() / 2, whole.size() - 17})
    files.push_back({"cut " + std::to_string(cut), whole.substr(0, cut)});
  // A fixed seed gives the same bytes on each run. The sizes are 500, 1200, 1900, 2600 and 3300.
  std::mt19937 random(12);
  for (int i = 0; i < 5; ++i) {
    std::string bytes(500 + 700 * i, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    // Files 1 and 3 get the "MZ" signature of a DOS executable, which real .fon files also start
    // with, so that a look at the signature alone cannot turn them down.
    if (i % 2) bytes.replace(0, 2, "MZ");
    files.push_back({"random " + std::to_string(i), bytes});
  }
  files.push_back({"text", "  TEMP    TSUSC\r\n"});
  RasterFontToolbox fonts;
  for (const auto& [name, bytes] : files) {
    // A good file goes first each time; otherwise a count of 0 afterwards would not show that the
    // old faces were forgotten.
    ASSERT_GE(fonts.RegisterFonts(TMSRE), 4);
    const std::string path = (dir.path() / "font.fon").string();
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // RegisterFonts opens the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(fonts.RegisterFonts(path), 0) << name;
    EXPECT_EQ(fonts.RegisteredCount(), 0) << name;
  }
  EXPECT_EQ(fonts.RegisterFonts((dir.path() / "missing.fon").string()), 0);
  EXPECT_EQ(fonts.RegisterFonts(dir.path().string()), 0);         // a directory
  EXPECT_EQ(fonts.RegisterFonts(WINE_FONTS + "marlett.ttf"), 0);  // outlines, not raster faces
  EXPECT_EQ(fonts.RegisterFonts(WINE_FONTS + "courier.ttf"), 0);  // bitmaps, but not FNT
}

}  // namespace
}  // namespace platform
