#pragma once
// The graph area of a curve screen on a headless runtime, with the fonts of the example
// laboratory, for tests that read the framebuffer.

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics_screen.h"
#include "platform/raster_fonts.h"
#include "temperature/curve_graph.h"
#include "tests/harness/scenario.h"

namespace temperature {

inline std::string ExampleFontFile() {
  return std::string(ROCKMAG_TEST_DATA) + "/../../examples/tmsre.fon";
}

struct GraphFixture {
  harness::Scenario scenario;
  platform::RasterFontToolbox fonts;
  CurveAxes axes;
  CurveGraph graph;

  explicit GraphFixture(const GraphVariant& variant)
      : graph{scenario.runtime(), fonts, variant, axes} {
    EXPECT_GE(fonts.RegisterFonts(ExampleFontFile()), 4) << ExampleFontFile();
    fonts.LoadFonts("n1/n2/n3/n4");
    screen().SetMode(platform::ScreenMode::Graphics);
    OpenGraphViewport(screen(), 8, 15);
    screen().SetColour(7);
  }
  platform::GraphicsScreen& screen() { return scenario.runtime().graphics(); }
  // The screen pixel of a point of the data window.
  platform::PixelPoint Pixel(float x, float y) {
    screen().SetWindow({float(axes.x_left), axes.y_bottom, axes.x_right, axes.y_top});
    auto p = screen().ToPixel({x, y});
    EXPECT_TRUE(p.has_value());
    return p.value_or(platform::PixelPoint{});
  }
  uint8_t At(platform::PixelPoint p) { return screen().PixelAt(p.x, p.y); }
};

}  // namespace temperature
