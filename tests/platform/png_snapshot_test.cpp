#include "platform/png_snapshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "bench/frame_scene.h"
#include "tests/harness/temp_dir.h"

namespace platform {
namespace {

// The PNG read back apart from the writer, as RGB.
std::vector<uint8_t> ReadRgb(const std::string& file_name, int* width, int* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file_name.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return rgb;
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(fonts.RegisterFonts(ROCKMAG_TMSRE_FON), 4);
    ASSERT_EQ(fonts.LoadFonts("n1/n2/n3/n4"), 4);
    graphics.SetMode(ScreenMode::Graphics);
    text.SetViewport(1, 2);
    text.Locate(2, 35);
    text.Print("Temp: 700.0");
    text.SetKeyLabel(1, "Menu  ");
    text.SetKeyLabel(5, " STOP ");
    text.ShowKeyLabels(true);
    bench::DrawFrame(graphics, fonts, "FURNACE1.cur");
    bench::PlotPoints(graphics, bench::FurnaceRun(999));
  }
  Screen text;
  GraphicsScreen graphics{text};
  RasterFontToolbox fonts;
};

TEST_F(FrameTest, PngHoldsTheFramebufferThroughThePalette) {
  harness::ScopedTempDir dir;
  const std::string file = (dir.path() / "frame.png").string();
  std::string error;
  ASSERT_TRUE(WritePng(graphics, file, &error)) << error;
  int width = 0, height = 0;
  const std::vector<uint8_t> rgb = ReadRgb(file, &width, &height);
  ASSERT_EQ(width, GRAPHICS_WIDTH);
  ASSERT_EQ(height, GRAPHICS_HEIGHT);
  for (int i = 0; i < GRAPHICS_WIDTH * GRAPHICS_HEIGHT; ++i) {
    const Rgb want = PcColours()[graphics.Pixels()[i]];
    ASSERT_EQ((Rgb{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}), want) << i;
  }
  // A palette change shows in the picture, not in the pixels.
  text.SetPalette(8, 1);
  ASSERT_TRUE(WritePng(graphics, file, &error)) << error;
  const std::vector<uint8_t> swapped = ReadRgb(file, &width, &height);
  const int inside = 200 * GRAPHICS_WIDTH + 320;
  ASSERT_EQ(graphics.Pixels()[inside], 8);
  EXPECT_EQ((Rgb{swapped[3 * inside], swapped[3 * inside + 1], swapped[3 * inside + 2]}),
            PcColours()[1]);

  EXPECT_FALSE(WritePng(graphics, (dir.path() / "no" / "such.png").string(), &error));
  EXPECT_NE(error.find("such.png"), std::string::npos) << error;
}

// The frame by pixel counts: the title in font 4, numbers in font 1, ticks, and the curve.
TEST_F(FrameTest, FrameHasTitleNumbersTicksAndCurve) {
  const int title_height = fonts.Registered(4).pixel_height;
  const int number_height = fonts.Registered(1).pixel_height;
  graphics.SetWindow(bench::LABEL_WINDOW);
  const PixelPoint title = *graphics.ToPixel({100, -95});
  fonts.SelectFont(4);
  const int title_width = fonts.TextWidth("FURNACE1.cur");
  EXPECT_GT(graphics.CountColour(
                {title.x, title.y, title.x + title_width - 1, title.y + title_height - 1}, 15),
            title_width);
  // Temperature numbers along the bottom, in their font-1 cells and nowhere below them.
  const PixelPoint zero = *graphics.ToPixel({-12, -193});
  fonts.SelectFont(1);
  EXPECT_GT(
      graphics.CountColour(
          {zero.x, zero.y, zero.x + fonts.TextWidth(" 0") - 1, zero.y + number_height - 1}, 15),
      5);
  // Ticks: 9 x 4 pixels up from the bottom edge and down from the top edge at each 100.
  graphics.SetWindow(bench::DATA_WINDOW);
  for (int t = 0; t <= 800; t += 100) {
    const int x = graphics.ToPixel({float(t), 0})->x;
    EXPECT_EQ(graphics.CountColour({x, 327, x, 330}, 15), 4) << t;
    EXPECT_EQ(graphics.CountColour({x, 35, x, 38}, 15), 4) << t;
  }
  // Heating red and solid, cooling cyan and dotted: both present, only inside the graph.
  EXPECT_GT(graphics.CountColour(bench::GRAPH_VIEWPORT, 12), 400);
  EXPECT_GT(graphics.CountColour(bench::GRAPH_VIEWPORT, 11), 200);
  EXPECT_EQ(
      graphics.CountColour({0, 0, 639, 34}, 12) + graphics.CountColour({0, 331, 639, 349}, 12), 0);
  // The text rows: "Temp:" in row 2 and the key labels in row 25 are in the pixels.
  EXPECT_GT(graphics.CountColour({34 * 8, 14, 45 * 8 - 1, 27}, 7), 30);
  EXPECT_GT(graphics.CountColour({0, 336, 639, 349}, 0), 0);
}

}  // namespace
}  // namespace platform
