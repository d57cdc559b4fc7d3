#pragma once
// What the curve-file dialog, the curve screen and the live graph keep for the whole program
// run: the curve file's name, the empty-unit name of its header, the fonts, the graph's scale
// and the points of the current run.

#include <array>
#include <string>

#include "platform/raster_fonts.h"
#include "temperature/curve_graph.h"

namespace temperature {

inline constexpr int POINT_CAPACITY = 1000;

struct CurveState {
  std::string curve_file_name;  // with its extension; also the graph's title
  std::string free_unit_name;
  platform::RasterFontToolbox fonts;
  CurveAxes axes;
  // Point i at index i; index 0 is never used.
  std::array<float, POINT_CAPACITY> point_temperatures{};
  std::array<float, POINT_CAPACITY> point_susceptibilities{};
};

}  // namespace temperature
