#pragma once
// A graph as the furnace program lays it out, drawn with the platform's calls alone: the
// viewport, tick marks, axis numbers in font 1, a title in font 4, the unit text, and the
// points of a run joined by lines (solid and red while heating, dotted and cyan while cooling).
// The benchmark times it; the PNG test and the console demo show it.

#include <span>
#include <string>
#include <vector>

#include "platform/graphics_screen.h"
#include "platform/raster_fonts.h"

namespace bench {

struct CurvePoint {
  float temperature = 0;     // degrees Celsius
  float susceptibility = 0;  // in units of 1E-06 SI
};

inline constexpr platform::PixelRect GRAPH_VIEWPORT{2, 35, 638, 330};
inline constexpr platform::WorldWindow DATA_WINDOW{-80, -200, 870, 187.5f};
inline constexpr platform::WorldWindow LABEL_WINDOW{-80, -200, 870, -80};

// `count` points of a furnace run: heating from 20 to 700 degrees and cooling to 40, with a
// susceptibility that peaks near 580 degrees.
std::vector<CurvePoint> FurnaceRun(int count);

// Opens the viewport (fill 8, frame 15) and draws the frame; leaves the data window active.
// `fonts` has at least four fonts loaded.
void DrawFrame(platform::GraphicsScreen& screen, platform::RasterFontToolbox& fonts,
               const std::string& title);
// The points in turn, each joined to the one before.
void PlotPoints(platform::GraphicsScreen& screen, std::span<const CurvePoint> points);

}  // namespace bench
