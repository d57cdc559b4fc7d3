/*
 * Makes up a furnace curve and draws it in a labelled frame. DrawFrame must come before
 * PlotPoints, since it opens the viewport that the points are drawn into. Two world windows cover
 * this viewport with the same x range, so a label placed in one lines up with a tick drawn in the
 * other.
 */
#include "bench/frame_scene.h"

#include <cmath>

#include "platform/number_text.h"

namespace bench {

using platform::StrokeDirection;
using platform::WorldPoint;

namespace {
// A number as the axes show it: a sign place, then the digits (" 0", "-200").
std::string AxisNumber(float value) {
  return (value < 0 ? "" : " ") + platform::ShortestNumberText(value);
}
}  // namespace

std::vector<CurvePoint> FurnaceRun(int count) {
  std::vector<CurvePoint> points;
  const int heating = count * 2 / 3;
  // With 999 points, 666 heat from 20 to exactly 700. Cooling starts at 700 again and ends one
  // step above 40, at about 42. The max calls prevent a division by zero in very short runs.
  for (int i = 0; i < count; ++i) {
    const float t = i < heating ? 20.0f + 680.0f * i / std::max(1, heating - 1)
                                : 700.0f - 660.0f * (i - heating) / std::max(1, count - heating);
    // A Hopkinson peak below a Curie point of 580 degrees, smaller on cooling.
    const float peak = std::exp(-std::pow((t - 560.0f) / 40.0f, 2.0f));
    const float below = t < 580.0f ? 40.0f : 40.0f * std::exp(-(t - 580.0f) / 30.0f);
    // At 560 degrees this gives 155 on heating and 125 on cooling, both below the window's upper
    // edge of 187.5.
    const float k = (i < heating ? 1.0f : 0.8f) * (below + 110.0f * peak) + 5.0f;
    points.push_back({t, k});
  }
  return points;
}

void DrawFrame(platform::GraphicsScreen& screen, platform::RasterFontToolbox& fonts,
               const std::string& title) {
  screen.OpenViewport(GRAPH_VIEWPORT, 8, 15);
  screen.SetWindow(LABEL_WINDOW);
  fonts.SelectFont(4);
  fonts.SetColour(15);
  fonts.DrawText(screen, {100, -95}, title);
  fonts.SelectFont(1);
  screen.SetWindow(DATA_WINDOW);
  screen.SetColour(15);
  for (int x = 0; x <= 800; x += 100) {
    screen.DrawStroke({float(x), DATA_WINDOW.y1}, StrokeDirection::Up, 3);
    screen.DrawStroke({float(x), DATA_WINDOW.y2}, StrokeDirection::Down, 3);
  }
  screen.SetWindow(LABEL_WINDOW);
  for (int x = 0; x <= 800; x += 100)
    fonts.DrawText(screen, {float(x - 12), -193}, AxisNumber(float(x)));
  screen.SetWindow(DATA_WINDOW);
  for (int k = 1; k <= 7; ++k) {
    // Runs from -150 to 150, which leaves the corners of the frame free of numbers.
    const float y = DATA_WINDOW.y1 + 50.0f * k;
    screen.DrawStroke({DATA_WINDOW.x1, y}, StrokeDirection::Right, 2);
    fonts.DrawText(screen, {DATA_WINDOW.x1 + 15, y}, AxisNumber(y));
  }
  screen.SetWindow(LABEL_WINDOW);
  fonts.DrawText(screen, {-25, -82}, "[ E-06 SI ]");
  screen.SetWindow(DATA_WINDOW);
}

void PlotPoints(platform::GraphicsScreen& screen, std::span<const CurvePoint> points) {
  screen.SetWindow(DATA_WINDOW);
  WorldPoint last{};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const WorldPoint p{points[i].temperature, points[i].susceptibility};
    // The first point is joined to itself, so it needs no case of its own.
    if (i == 0) last = p;
    // Equal temperatures count as rising, so the repeated 700 at the turn of a run is still drawn
    // as heating.
    const bool rising = p.x >= last.x;
    const int colour = rising ? 12 : 11;
    screen.SetPixel(last, colour);
    screen.DrawLine(last, p, colour, rising ? platform::SOLID_PATTERN : platform::DOTTED_PATTERN);
    last = p;
  }
  screen.SetColour(7);
}

}  // namespace bench
