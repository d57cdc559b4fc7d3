#include "temperature/curve_graph.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "platform/png_snapshot.h"
#include "tests/temperature/graph_fixture.h"

namespace temperature {
namespace {

using platform::PixelRect;

constexpr int FILL = 8;
constexpr int STROKE = 7;

// Rows of the left edge of the graph area that carry a susceptibility tick.
std::vector<int> LeftTickRows(GraphFixture& g) {
  std::vector<int> rows;
  int x = GRAPH_VIEWPORT.x1 + 1;  // the stroke's second pixel: no frame, no text there
  for (int y = GRAPH_VIEWPORT.y1; y <= GRAPH_VIEWPORT.y2; ++y)
    if (g.screen().PixelAt(x, y) == STROKE) rows.push_back(y);
  return rows;
}

TEST(CurveGraph, FrameOfAnAutomaticMicroAxis) {
  GraphFixture g(CRYOSTAT_GRAPH);
  ASSERT_TRUE(DrawCurveFrame(g.graph, 2.5e-5f, "RUN1.clw", 0, 0));
  EXPECT_EQ(g.axes.x_left, -220);
  EXPECT_FLOAT_EQ(g.axes.y_top, 187.5f);
  EXPECT_NEAR(g.axes.axis_top_si, 1.875e-4, 1e-9);
  std::vector<int> expected;
  for (float tick = 150; tick >= -150; tick -= 50) expected.push_back(g.Pixel(-220, tick).y);
  EXPECT_EQ(LeftTickRows(g), expected);
  // Temperature ticks: 3 pixels up from the bottom, 3 down from the top, at -200 ... 50.
  for (int x = -200; x <= 50; x += 50) {
    auto bottom = g.Pixel(float(x), g.axes.y_bottom);
    auto top = g.Pixel(float(x), g.axes.y_top);
    for (int i = 0; i <= 3; ++i) {
      EXPECT_EQ(g.screen().PixelAt(bottom.x, bottom.y - i), STROKE) << x;
      EXPECT_EQ(g.screen().PixelAt(top.x, top.y + i), STROKE) << x;
    }
    EXPECT_EQ(g.screen().PixelAt(bottom.x, bottom.y - 5), FILL) << x;
  }
  // Title, numbers and unit text in white inside the area.
  EXPECT_GT(g.screen().CountColour(GRAPH_VIEWPORT, 15), 200);
}

TEST(CurveGraph, TickCasesOnTheLeftEdge) {
  struct Case {
    float first, y_min, y_max;
    std::vector<float> ticks;
  } cases[] = {
      {3.2e-3f, 0, 0, {0, 1, 2, 3, 4}},
      {7e-6f, 5e-5f, 2e-4f, {70, 90, 110, 130, 150, 170, 190}},  // fixed 50..200, step 20
      {0, 0, 0, {}},  // the only tick, at 0.99, lies above the axis
  };
  for (const auto& c : cases) {
    GraphFixture g(FURNACE_GRAPH);
    ASSERT_TRUE(DrawCurveFrame(g.graph, c.first, "T.cur", c.y_min, c.y_max));
    std::vector<int> expected;
    for (auto tick = c.ticks.rbegin(); tick != c.ticks.rend(); ++tick)
      expected.push_back(g.Pixel(-80, *tick).y);
    EXPECT_EQ(LeftTickRows(g), expected) << c.first;
  }
}

TEST(CurveGraph, NoScaleForAFirstReadingOutOfRange) {
  GraphFixture g(FURNACE_GRAPH);
  auto before = g.screen().Pixels();
  EXPECT_FALSE(DrawCurveFrame(g.graph, 5.0e-7f, "T.cur", 0, 0));
  EXPECT_EQ(g.screen().Pixels(), before);
  // The same reading later in the run is drawn, clamped to the bottom of the axis.
  ASSERT_TRUE(DrawCurveFrame(g.graph, 2.5e-5f, "T.cur", 0, 0));
  g.scenario.Run([&](platform::Runtime&) {
    PlotCurvePoint(g.graph, 2.5e-5f, 1, 100, 1);
    PlotCurvePoint(g.graph, 5.0e-7f, 2, 110, 1);
  });
  EXPECT_FLOAT_EQ(g.axes.last_plotted_y, 0.5f);  // inside -200..187.5: no clamp
  EXPECT_TRUE(g.scenario.sound().events().empty());
}

TEST(CurveGraph, PointsColouredByDirectionAndClamped) {
  GraphFixture g(FURNACE_GRAPH);
  ASSERT_TRUE(DrawCurveFrame(g.graph, 2.5e-5f, "T.cur", 0, 0));
  g.scenario.Run([&](platform::Runtime&) {
    PlotCurvePoint(g.graph, 2.5e-5f, 1, 100, 1);  // a single pixel
    EXPECT_EQ(g.At(g.Pixel(100, 25)), 12);
    PlotCurvePoint(g.graph, 5.0e-5f, 2, 300, 1);  // rising: light red, solid
    PlotCurvePoint(g.graph, 5.0e-5f, 3, 300, 1);  // steady counts as rising
    EXPECT_TRUE(g.scenario.sound().events().empty());
    PlotCurvePoint(g.graph, 9.0e-4f, 4, 500, 1);  // above the axis: drawn at its top, a tone
    EXPECT_FLOAT_EQ(g.axes.last_plotted_y, 187.5f);
    ASSERT_EQ(g.scenario.sound().events().size(), 1u);
    EXPECT_EQ(g.scenario.sound().events()[0].hz, 1500);
    EXPECT_EQ(g.scenario.sound().events()[0].ticks, 1);
    PlotCurvePoint(g.graph, -9.0e-4f, 5, 400, 1);  // below: at the bottom, falling
    EXPECT_FLOAT_EQ(g.axes.last_plotted_y, -200);
    EXPECT_EQ(g.scenario.sound().events().size(), 2u);
  });
  // The rising segment is solid red; the falling one from the clamped top is dotted cyan.
  auto a = g.Pixel(100, 25), b = g.Pixel(300, 50);
  int red = g.screen().CountColour({a.x, b.y, b.x, a.y}, 12);
  EXPECT_GE(red, b.x - a.x);
  auto top = g.Pixel(500, 187.5f), bottom = g.Pixel(400, -200);
  PixelRect falling{bottom.x, top.y, top.x, bottom.y};
  int cyan = g.screen().CountColour(falling, 11);
  int length = std::max(top.x - bottom.x, bottom.y - top.y) + 1;
  EXPECT_GT(cyan, length / 3);
  EXPECT_LT(cyan, length * 2 / 3);  // every other pair of pixels left out
  EXPECT_EQ(g.screen().Colour(), 7);
}

TEST(CurveGraph, MonochromePointsAreWhite) {
  GraphFixture g(CRYOSTAT_GRAPH);
  ASSERT_TRUE(DrawCurveFrame(g.graph, 2.5e-5f, "T.clw", 0, 0));
  PlotCurvePoint(g.graph, 2.5e-5f, 1, -190, 0);
  PlotCurvePoint(g.graph, 3.0e-5f, 2, -100, 0);
  PlotCurvePoint(g.graph, 3.5e-5f, 3, -150, 0);
  auto a = g.Pixel(-190, 25), b = g.Pixel(-100, 30), c = g.Pixel(-150, 35);
  EXPECT_EQ(g.At(a), 15);
  EXPECT_EQ(g.At(b), 15);
  EXPECT_EQ(g.screen().CountColour({a.x, c.y, b.x, a.y}, 12), 0);
  EXPECT_EQ(g.screen().CountColour({a.x, c.y, b.x, a.y}, 11), 0);
  EXPECT_NE(g.At(c), 15);  // a dotted line's first pixels are left out
}

TEST(CurveGraph, RedrawReplotsTheStoredPoints) {
  std::array<float, 4> temperatures{0, -190, -150, -120};
  std::array<float, 4> susceptibilities{0, 2e-5f, 2.5e-5f, 1.5e-4f};
  GraphFixture g(CRYOSTAT_GRAPH);
  float value = 1.5e-4f, count = 4, temperature = -110;
  ASSERT_TRUE(RedrawCurve(g.graph, value, count, temperature, temperatures, susceptibilities,
                          "R.clw", 0, 0, 1));
  EXPECT_EQ(count, 3);
  EXPECT_FLOAT_EQ(value, 1.5e-4f);
  EXPECT_FLOAT_EQ(temperature, -120);
  EXPECT_FLOAT_EQ(g.axes.y_top, 375);  // scaled from the newest reading: 1.5 x 150 + 150
  EXPECT_EQ(g.At(g.Pixel(-190, 20)), 12);
  EXPECT_EQ(g.At(g.Pixel(-120, 150)), 12);

  GraphFixture one(CRYOSTAT_GRAPH);
  value = 2e-5f, count = 1;
  ASSERT_TRUE(RedrawCurve(one.graph, value, count, temperature, temperatures, susceptibilities,
                          "R.clw", 0, 0, 1));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(one.screen().CountColour(GRAPH_VIEWPORT, 12), 0);
}

TEST(CurveGraph, AxisNumbersBeyondSixteenBitsAreSkipped) {
  GraphFixture g(FURNACE_GRAPH);
  // Axis -100000 .. 9 in units of 1E-06: most numbers leave the 16-bit range.
  ASSERT_TRUE(DrawCurveFrame(g.graph, 0, "W.cur", -0.1f, 9e-6f));
  EXPECT_FLOAT_EQ(g.axes.y_bottom, -100000);
  EXPECT_GE(LeftTickRows(g).size(), 5u);
}

// One picture per program of a frame with points, for a look by eye.
TEST(CurveGraph, Snapshots) {
  struct Case {
    const GraphVariant* variant;
    const char* file;
    std::array<float, 6> temperatures;
  } cases[] = {
      {&CRYOSTAT_GRAPH, "tevikl_graph.png", {-195, -150, -100, -50, 0, 30}},
      {&FURNACE_GRAPH, "tevik_graph.png", {25, 200, 400, 650, 400, 100}},
  };
  for (const auto& c : cases) {
    GraphFixture g(*c.variant);
    ASSERT_TRUE(DrawCurveFrame(g.graph, 2.5e-5f, c.file, 0, 0));
    g.scenario.Run([&](platform::Runtime&) {
      for (int i = 0; i < 6; ++i)
        PlotCurvePoint(g.graph, (25.0f + 20 * i - 3 * i * i) * 1e-6f, float(i + 1),
                       c.temperatures[i], 1);
    });
    std::string path = ::testing::TempDir() + c.file;
    std::string error;
    ASSERT_TRUE(platform::WritePng(g.screen(), path, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 100u);
  }
}

}  // namespace
}  // namespace temperature
