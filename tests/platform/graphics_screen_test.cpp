#include "platform/graphics_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/cell_font.h"
#include "platform/line_input.h"
#include "tests/harness/scenario.h"
#include "tests/harness/screen_assert.h"

namespace platform {
namespace {

// The graph's viewport of the curve screen and its two windows.
constexpr PixelRect GRAPH{2, 35, 638, 330};
constexpr WorldWindow DATA{-80, -200, 870, 187.5f};
constexpr WorldWindow LABELS{-80, -200, 870, -80};

class GraphicsTest : public ::testing::Test {
 protected:
  GraphicsTest() : graphics(text) { graphics.SetMode(ScreenMode::Graphics); }
  void OpenGraph() { ASSERT_TRUE(graphics.OpenViewport(GRAPH, 8, 15)); }
  // Screen pixels drawn in `colour` inside a rectangle.
  int Count(PixelRect r, int colour) const { return graphics.CountColour(r, colour); }

  Screen text;
  GraphicsScreen graphics;
};

TEST_F(GraphicsTest, ViewportIsFilledAndFramedOnePixelOutside) {
  OpenGraph();
  EXPECT_EQ(Count(GRAPH, 8), GRAPH.Width() * GRAPH.Height());
  const PixelRect frame{1, 34, 639, 331};
  // The frame: the outline of `frame`, every pixel white.
  EXPECT_EQ(Count(frame, 15), 2 * frame.Width() + 2 * (frame.Height() - 2));
  EXPECT_EQ(graphics.PixelAt(0, 34), 0);
  EXPECT_EQ(graphics.PixelAt(1, 33), 0);
  EXPECT_EQ(graphics.PixelAt(639, 331), 15);
  EXPECT_EQ(Count(PixelRect{0, 332, 639, 335}, 0), 640 * 4);

  // Cleared: the inside goes to 0, the frame stays; opened again: filled again.
  graphics.ClearViewport();
  EXPECT_EQ(Count(GRAPH, 0), GRAPH.Width() * GRAPH.Height());
  EXPECT_EQ(Count(frame, 15), 2 * frame.Width() + 2 * (frame.Height() - 2));
  OpenGraph();
  EXPECT_EQ(Count(GRAPH, 8), GRAPH.Width() * GRAPH.Height());

  EXPECT_FALSE(graphics.OpenViewport(PixelRect{10, 10, 5, 20}, 1, 2));
  EXPECT_FALSE(graphics.OpenViewport(PixelRect{0, 0, 640, 100}, 1, 2));
  EXPECT_EQ(graphics.Viewport(), GRAPH);
}

TEST_F(GraphicsTest, WorldWindowsMapOntoTheWholeViewportWithSmallerYAtTheBottom) {
  OpenGraph();
  struct Case {
    WorldWindow window;
    WorldPoint point;
    PixelPoint pixel;
  };
  const Case cases[] = {
      {DATA, {-80, -200}, {2, 330}},     // lower left corner
      {DATA, {870, 187.5f}, {638, 35}},  // upper right
      {DATA, {0, 0}, {2 + 54, 35 + 143}},
      // Corners in any order give the same window.
      {{870, 187.5f, -80, -200}, {-80, -200}, {2, 330}},
      {LABELS, {-80, -80}, {2, 35}},
      {LABELS, {100, -95}, {2 + 121, 35 + 37}},
      {LABELS, {-25, -82}, {2 + 37, 35 + 5}},
      // Half a pixel rounds up: 636 pixel steps over 636 units.
      {{0, 0, 636, 295}, {10.5f, 0}, {2 + 11, 330}},
      {{0, 0, 636, 295}, {10.49f, 294.6f}, {2 + 10, 35 + 0}},
      {{0, 0, 636, 295}, {-0.5f, 0.6f}, {2 + 0, 35 + 294}},
      // Outside the window: pixels outside the viewport, still represented.
      {DATA, {-300, 0}, {2 - 147, 35 + 143}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(graphics.SetWindow(c.window));
    const auto p = graphics.ToPixel(c.point);
    ASSERT_TRUE(p) << c.point.x << "," << c.point.y;
    EXPECT_EQ(*p, c.pixel) << c.point.x << "," << c.point.y << " -> " << p->x << "," << p->y;
  }
}

TEST_F(GraphicsTest, TwoWindowsSwitchedInTurnPlaceTheSamePointApart) {
  OpenGraph();
  graphics.SetWindow(DATA);
  graphics.SetPixel({100, -120}, 14);
  graphics.SetWindow(LABELS);
  graphics.SetPixel({100, -120}, 13);
  graphics.SetWindow(DATA);
  EXPECT_EQ(graphics.PixelAt(graphics.ToPixel({100, -120})->x, graphics.ToPixel({100, -120})->y),
            14);
  graphics.SetWindow(LABELS);
  const PixelPoint label = *graphics.ToPixel({100, -120});
  EXPECT_EQ(graphics.PixelAt(label.x, label.y), 13);
  EXPECT_EQ(label, (PixelPoint{2 + 121, 35 + 98}));
}

TEST_F(GraphicsTest, WithoutAWindowCoordinatesArePixelsOfTheViewport) {
  OpenGraph();
  EXPECT_EQ(*graphics.ToPixel({0, 0}), (PixelPoint{2, 35}));
  EXPECT_EQ(*graphics.ToPixel({10.5f, 3.2f}), (PixelPoint{13, 38}));
  graphics.SetWindow(DATA);
  graphics.ClearWindow();
  EXPECT_EQ(*graphics.ToPixel({636, 295}), (PixelPoint{638, 330}));
}

TEST_F(GraphicsTest, CoordinatesThatCannotBeRepresentedAreRefusedAndDrawNothing) {
  OpenGraph();
  const auto before = graphics.Pixels();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  ASSERT_TRUE(graphics.SetWindow({0, 0, 1, 1e-6f}));
  EXPECT_FALSE(graphics.ToPixel({0, 1}));  // 295e6 pixels below the top
  EXPECT_FALSE(graphics.SetPixel({0, 1}, 15));
  EXPECT_FALSE(graphics.DrawLine({0, 0}, {0, 1}, 15));
  EXPECT_FALSE(graphics.DrawStroke({0.5f, 1}, StrokeDirection::Right, 2));
  EXPECT_FALSE(graphics.SetPixel({nan, 0}, 15));
  EXPECT_FALSE(graphics.SetPixel({inf, 0}, 15));
  // The last representable pixel offsets: -32768 and 32767.
  graphics.ClearWindow();
  EXPECT_TRUE(graphics.ToPixel({32767, -32768}));
  EXPECT_FALSE(graphics.ToPixel({32767.5f, 0}));
  EXPECT_FALSE(graphics.ToPixel({0, -32768.6f}));
  EXPECT_EQ(graphics.Pixels(), before);

  // A window without width or height, or with a corner not finite, keeps the one before.
  graphics.SetWindow(DATA);
  EXPECT_FALSE(graphics.SetWindow({1, 0, 1, 5}));
  EXPECT_FALSE(graphics.SetWindow({0, 2, 5, 2}));
  EXPECT_FALSE(graphics.SetWindow({0, 0, nan, 5}));
  EXPECT_EQ(*graphics.ToPixel({-80, -200}), (PixelPoint{2, 330}));
}

TEST_F(GraphicsTest, EverythingIsClippedByTheViewport) {
  OpenGraph();
  const auto before = graphics.Pixels();
  graphics.SetWindow(DATA);
  // A line from far left of the axis to inside, a pixel outside, strokes across the edges.
  EXPECT_TRUE(graphics.DrawLine({-1000, 0}, {100, 0}, 12));
  EXPECT_TRUE(graphics.SetPixel({900, 0}, 12));
  graphics.SetColour(14);
  EXPECT_TRUE(graphics.DrawStroke({-80, -200}, StrokeDirection::Down, 5));
  EXPECT_TRUE(graphics.DrawStroke({-80, -200}, StrokeDirection::Left, 5));
  EXPECT_TRUE(graphics.DrawStroke({870, 187.5f}, StrokeDirection::Up, 5));
  const auto& after = graphics.Pixels();
  int changed_outside = 0, changed_inside = 0;
  for (int y = 0; y < GRAPHICS_HEIGHT; ++y) {
    for (int x = 0; x < GRAPHICS_WIDTH; ++x) {
      const int i = y * GRAPHICS_WIDTH + x;
      if (after[i] == before[i]) continue;
      (GRAPH.Contains(x, y) ? changed_inside : changed_outside)++;
    }
  }
  EXPECT_EQ(changed_outside, 0);
  // The line from the left edge to x = 100 (pixel 2 + 121), and the two corner pixels.
  EXPECT_EQ(changed_inside, 122 + 1 + 1);
  EXPECT_EQ(graphics.PixelAt(2, 330), 14);
  EXPECT_EQ(graphics.PixelAt(638, 35), 14);
}

TEST_F(GraphicsTest, DottedLinesTakeThePatternFromBit15AtTheirFirstPixel) {
  OpenGraph();
  // Without a window: pixels of the viewport. 20 pixels from x = 10 to 29 on row 100.
  EXPECT_TRUE(graphics.DrawLine({10, 100}, {29, 100}, 14, DOTTED_PATTERN));
  std::string drawn;
  for (int x = 10; x <= 29; ++x) drawn += graphics.PixelAt(2 + x, 135) == 14 ? '#' : '.';
  EXPECT_EQ(drawn, "..##..##..##..##..##");
  // Drawn from the other end, the pattern starts there; the pixels between are untouched.
  EXPECT_TRUE(graphics.DrawLine({29, 110}, {10, 110}, 14, DOTTED_PATTERN));
  drawn.clear();
  for (int x = 10; x <= 29; ++x) drawn += graphics.PixelAt(2 + x, 145) == 14 ? '#' : '.';
  EXPECT_EQ(drawn, "##..##..##..##..##..");
  EXPECT_EQ(graphics.PixelAt(2 + 12, 145), 8);
  // A line of two pixels draws nothing; the next line starts again at bit 15.
  EXPECT_TRUE(graphics.DrawLine({50, 50}, {51, 50}, 14, DOTTED_PATTERN));
  EXPECT_EQ(Count(PixelRect{52, 85, 53, 85}, 14), 0);
  // Along a diagonal the pattern counts pixels, not length.
  EXPECT_TRUE(graphics.DrawLine({60, 60}, {67, 67}, 14, DOTTED_PATTERN));
  drawn.clear();
  for (int i = 0; i <= 7; ++i) drawn += graphics.PixelAt(62 + i, 95 + i) == 14 ? '#' : '.';
  EXPECT_EQ(drawn, "..##..##");
}

TEST_F(GraphicsTest, SolidLinesIncludeBothEndsAndUseTheCurrentColour) {
  OpenGraph();
  graphics.SetColour(12);
  EXPECT_TRUE(graphics.DrawLine({5, 5}, {5, 5}));
  EXPECT_EQ(Count(GRAPH, 12), 1);
  EXPECT_TRUE(graphics.DrawLine({0, 20}, {9, 23}));
  EXPECT_EQ(graphics.PixelAt(2, 55), 12);
  EXPECT_EQ(graphics.PixelAt(11, 58), 12);
  EXPECT_EQ(Count(PixelRect{2, 55, 11, 58}, 12), 10);  // one pixel per column
  EXPECT_EQ(graphics.Colour(), 12);
}

TEST_F(GraphicsTest, StrokesRunTheirStepsFromTheWorldPoint) {
  OpenGraph();
  graphics.SetWindow(DATA);
  graphics.SetColour(15);
  // A tick 3 steps up from the axis bottom at x = 0 (pixel column 56).
  EXPECT_TRUE(graphics.DrawStroke({0, -200}, StrokeDirection::Up, 3));
  EXPECT_EQ(Count(PixelRect{56, 327, 56, 330}, 15), 4);
  EXPECT_EQ(graphics.PixelAt(56, 326), 8);
  // Down from the top, right from the left edge.
  EXPECT_TRUE(graphics.DrawStroke({0, 187.5f}, StrokeDirection::Down, 3));
  EXPECT_EQ(Count(PixelRect{56, 35, 56, 38}, 15), 4);
  EXPECT_EQ(graphics.PixelAt(56, 39), 8);
  EXPECT_TRUE(graphics.DrawStroke({-80, 0}, StrokeDirection::Right, 2));
  EXPECT_EQ(Count(PixelRect{2, 178, 4, 178}, 15), 3);
  EXPECT_EQ(graphics.PixelAt(5, 178), 8);
  EXPECT_EQ(Count(GRAPH, 15), 11);
  // Counts beyond the screen or below zero.
  EXPECT_TRUE(graphics.DrawStroke({0, 0}, StrokeDirection::Left, 1 << 30));
  EXPECT_EQ(Count(PixelRect{2, 178, 56, 178}, 15), 55);
  EXPECT_TRUE(graphics.DrawStroke({500, 100}, StrokeDirection::Up, -5));
  EXPECT_EQ(Count(GRAPH, 15), 11 + 52 + 1);
}

// The text layer in graphics mode: cells of 8 x 14 pixels, glyph in the foreground colour.
void ExpectCell(const GraphicsScreen& g, int row, int col, uint8_t ch, int fg, int bg) {
  const CellGlyph& glyph = CellGlyphOf(ch);
  for (int r = 0; r < CELL_HEIGHT; ++r)
    for (int c = 0; c < CELL_WIDTH; ++c)
      ASSERT_EQ(g.PixelAt((col - 1) * 8 + c, (row - 1) * 14 + r),
                (glyph[r] >> (7 - c)) & 1 ? fg : bg)
          << "row " << row << " col " << col << " pixel " << c << "," << r;
}

TEST_F(GraphicsTest, TextRowsArePaintedInEightByFourteenCells) {
  ASSERT_TRUE(CellFontLoaded()) << CELL_FONT_FILE;
  EXPECT_NE(CellGlyphOf('A'), CellGlyph{});
  OpenGraph();
  text.SetViewport(1, 2);
  text.Color(15, 0);
  text.Locate(2, 61);
  text.Print("Tmax: 700");
  text.Color(14, 1);
  text.Locate(1, 1);
  text.Print("Zeroing");
  ExpectCell(graphics, 2, 61, 'T', 15, 0);
  ExpectCell(graphics, 2, 69, '0', 15, 0);
  ExpectCell(graphics, 1, 1, 'Z', 14, 1);
  ExpectCell(graphics, 1, 7, 'g', 14, 1);
  ExpectCell(graphics, 1, 8, ' ', 7, 0);
  // The key labels on row 25.
  text.SetKeyLabel(1, "Menu  ");
  text.ShowKeyLabels(true);
  const auto labels = KeyLabelRowCells(text);
  for (int col = 1; col <= 8; ++col)
    ExpectCell(graphics, 25, col, labels[col - 1].ch, labels[col - 1].attr & 15,
               (labels[col - 1].attr >> 4) & 7);
  // The graph below stays as it was.
  EXPECT_EQ(Count(GRAPH, 8), GRAPH.Width() * GRAPH.Height());
}

TEST_F(GraphicsTest, ClearingTheTextViewportTouchesOnlyItsRows) {
  OpenGraph();
  graphics.SetWindow(DATA);
  graphics.DrawLine({-80, -200}, {870, 187.5f}, 12);
  text.SetViewport(1, 2);
  text.Locate(1, 1);
  text.Print("Transferred   40  %");
  text.Locate(2, 1);
  text.Print("001: susc:  2.500E-05");
  text.SetKeyLabel(5, " STOP ");
  text.ShowKeyLabels(true);
  const auto before = graphics.Pixels();
  text.ClearViewport();
  const auto& after = graphics.Pixels();
  EXPECT_EQ(graphics.CountColour(PixelRect{0, 0, 639, 27}, 0), 640 * 28);
  for (int y = 28; y < GRAPHICS_HEIGHT; ++y)
    for (int x = 0; x < GRAPHICS_WIDTH; ++x)
      ASSERT_EQ(after[y * GRAPHICS_WIDTH + x], before[y * GRAPHICS_WIDTH + x]) << x << "," << y;
}

TEST_F(GraphicsTest, TheLaterOfTextAndDrawingWins) {
  text.Locate(3, 1);
  text.Print("X");                 // a cell over pixel rows 28-41
  graphics.SetPixel({3, 30}, 13);  // drawn after it: stays
  EXPECT_EQ(graphics.PixelAt(3, 30), 13);
  text.Locate(3, 1);
  text.Print("Y");  // printed after: the whole cell again
  ExpectCell(graphics, 3, 1, 'Y', 7, 0);
}

TEST_F(GraphicsTest, SwitchingModeClearsPixelsAndText) {
  OpenGraph();
  text.Locate(1, 1);
  text.Print("abc");
  graphics.SetMode(ScreenMode::Text);
  EXPECT_FALSE(graphics.Active());
  EXPECT_EQ(text.RowText(1, 1), std::string(80, ' '));
  graphics.SetMode(ScreenMode::Graphics);
  EXPECT_EQ(graphics.CountColour(PixelRect{}, 0), GRAPHICS_WIDTH * GRAPHICS_HEIGHT);
  EXPECT_EQ(graphics.Viewport(), PixelRect{});
  EXPECT_FALSE(graphics.Window());
  EXPECT_EQ(graphics.Colour(), 15);
}

TEST(GraphicsLineEntryTest, TypedEntryInRowsOneAndTwoLeavesTheGraph) {
  harness::Scenario s;
  GraphicsScreen& g = s.runtime().graphics();
  g.SetMode(ScreenMode::Graphics);
  ASSERT_TRUE(g.OpenViewport(GRAPH, 8, 15));
  s.screen().SetViewport(1, 2);
  const auto before = g.Pixels();
  s.keys().Type(1.0, "abc\r").Type(2.0, "12,5\r").Type(3.0, "800\r");
  std::string typed;
  double number = 0;
  s.Run([&](Runtime& rt) {
    typed = InputText(rt, "Title");
    number = InputNumber(rt, "Tmax");  // "12,5": "Redo from start"
  });
  EXPECT_EQ(typed, "abc");
  EXPECT_EQ(number, 800);
  // The last line end scrolled the two rows once more.
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "Tmax? 800 ");
  ExpectCell(g, 1, 1, 'T', 7, 0);
  ExpectCell(g, 2, 1, ' ', 7, 0);
  const auto& after = g.Pixels();
  for (int y = 28; y < 336; ++y)
    for (int x = 0; x < GRAPHICS_WIDTH; ++x)
      ASSERT_EQ(after[y * GRAPHICS_WIDTH + x], before[y * GRAPHICS_WIDTH + x]) << x << "," << y;
}

}  // namespace
}  // namespace platform
