#include "platform/graphics_cells.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr char32_t BLANK = 0x2800;

class GraphicsCellsTest : public ::testing::Test {
 protected:
  GraphicsCellsTest() : graphics(text) { graphics.SetMode(ScreenMode::Graphics); }
  Screen text;
  GraphicsScreen graphics;
};

TEST_F(GraphicsCellsTest, AnEmptyGraphAreaIsBlankBraille) {
  const auto cells = GraphAreaCells(graphics, 80, 22);
  ASSERT_EQ(cells.size(), 80u * 22u);
  for (const TerminalCell& c : cells) EXPECT_EQ(c, (TerminalCell{BLANK, 0, 0}));
  EXPECT_TRUE(GraphAreaCells(graphics, 0, 5).empty());
}

// At 80 x 22 cells each cell covers 8 x 14 pixels: dot columns of 4 pixels, dot rows of 3 or 4.
TEST_F(GraphicsCellsTest, AThinLineRaisesTheDotsUnderItInItsColour) {
  graphics.OpenViewport(PixelRect{2, 35, 638, 330}, 8, 15);
  // Pixel row 100 is row 72 of the graph area (which starts at pixel row 28): cell row 5
  // (pixels 70-83 of the area), dot row 0 (70-72).
  graphics.DrawLine({0, 100 - 35}, {636, 100 - 35}, 12);
  // One pixel at (200, 200): area row 172, cell row 12 (168-181), dot row 1 (171-174);
  // column 200: cell 25 (200-207), dot column 0.
  graphics.SetPixel({200 - 2, 200 - 35}, 14);
  const auto cells = GraphAreaCells(graphics, 80, 22);
  const TerminalCell& line = cells[5 * 80 + 40];
  EXPECT_EQ(line.bg, 8);
  EXPECT_EQ(line.fg, 12);
  EXPECT_EQ(line.ch, BLANK + 0x01 + 0x08);  // both dots of the top dot row
  const TerminalCell& dot = cells[12 * 80 + 25];
  EXPECT_EQ(dot.fg, 14);
  EXPECT_EQ(dot.ch, BLANK + 0x02);
  // The frame: white on the left edge (pixel column 1) in the first cell column.
  EXPECT_EQ(cells[10 * 80 + 0].fg, 15);
  EXPECT_EQ(cells[10 * 80 + 0].ch, BLANK + 0x01 + 0x02 + 0x04 + 0x40);
  // Plain fill elsewhere.
  EXPECT_EQ(cells[15 * 80 + 60], (TerminalCell{BLANK, 8, 8}));
  // Through the palette, as the text is.
  text.SetPalette(8, 1);
  EXPECT_EQ(GraphAreaCells(graphics, 80, 22)[15 * 80 + 60].bg, 1);
}

TEST_F(GraphicsCellsTest, LargerTerminalsShowFinerDots) {
  graphics.SetPixel({320, 100}, 15);
  const auto small = GraphAreaCells(graphics, 80, 22);
  const auto large = GraphAreaCells(graphics, 160, 44);
  auto raised = [](const std::vector<TerminalCell>& cells) {
    int n = 0;
    for (const auto& c : cells) n += __builtin_popcount(static_cast<unsigned>(c.ch - BLANK));
    return n;
  };
  EXPECT_EQ(raised(small), 1);
  EXPECT_EQ(raised(large), 1);
  // Pixel (320, 100): area row 72; 160 x 44 cells are 4 x 7 pixels, dots 2 x 1.75.
  EXPECT_NE(large[10 * 160 + 80].ch, BLANK);
}

}  // namespace
}  // namespace platform
