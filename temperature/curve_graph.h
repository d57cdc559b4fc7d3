#pragma once
// The live graph of a temperature run on the graphics screen: the frame with its scale, one
// point joined to the one before, and the redraw of the stored points after a change of scale.
// The temperature axis is fixed per program (GraphVariant); the susceptibility axis comes from
// the first reading or the operator's fixed limits.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/graphics_screen.h"
#include "platform/raster_fonts.h"

namespace platform {
class Runtime;
}

namespace temperature {

struct GraphVariant {
  int16_t x_left;
  float x_right;
  int tick_first, tick_last, tick_step;  // temperature ticks, degrees Celsius
  float tick_number_dx;                  // a tick's number starts this far left of it
  float susceptibility_number_x;         // data window x of the susceptibility numbers
  platform::WorldPoint title_at;         // label window
  platform::WorldPoint unit_at;          // label window
  std::string_view missing_unit_text;    // the first reading has no scale
};

extern const GraphVariant CRYOSTAT_GRAPH;       // TEVIKL and the older cryostat programs
extern const GraphVariant FURNACE_GRAPH;        // TEVIK
extern const GraphVariant OLDER_FURNACE_GRAPH;  // the older furnace programs, up to 700

// The graph area of the curve screen, in screen pixels.
inline constexpr platform::PixelRect GRAPH_VIEWPORT{2, 35, 638, 330};
inline constexpr float LABEL_WINDOW_BOTTOM = -200;
inline constexpr float LABEL_WINDOW_TOP = -80;
inline constexpr int TITLE_FONT = 4;
inline constexpr int AXIS_FONT = 1;
inline constexpr double CLAMP_TONE_HZ = 1500;
inline constexpr double CLAMP_TONE_TICKS = 1;

// The scale and the last plotted point, kept from one call to the next.
struct CurveAxes {
  int16_t x_left = 0;
  float x_right = 0;
  float y_bottom = 0;
  float y_top = 0;
  float axis_exponent = 0;
  float axis_top_si = 0;
  float last_plotted_temperature = 0;
  float last_plotted_y = 0;
};

// What the graph routines draw on and read.
struct CurveGraph {
  platform::Runtime& rt;
  platform::RasterFontToolbox& fonts;
  const GraphVariant& variant;
  CurveAxes& axes;
};

// Sets the scale from the first value (or the fixed limits) and draws ticks, numbers, title and
// unit text; leaves the data window active. False, drawing nothing, when the automatic axis
// has no scale for the value.
bool DrawCurveFrame(CurveGraph& graph, float first_value, std::string_view title, float y_axis_min,
                    float y_axis_max);

// Plots the value at `temperature` and joins it to the previous point: light red and solid
// when rising or steady, light cyan and dotted when falling (white when `colour_flag` is 0). A
// value beyond the axis is drawn at its end with a short tone. Point 1 starts the curve.
void PlotCurvePoint(CurveGraph& graph, float value, float point_number, float temperature,
                    float colour_flag);

// The frame drawn anew from `value`, then the stored points 1 to `point_count` - 1 plotted;
// `point_count` is stepped back by one, `value` and `temperature` are left at the last stored
// point's. Arrays are indexed by the point number (index 0 unused).
bool RedrawCurve(CurveGraph& graph, float& value, float& point_count, float& temperature,
                 std::span<const float> point_temperatures,
                 std::span<const float> point_susceptibilities, std::string_view title,
                 float y_axis_min, float y_axis_max, float colour_flag);

// The graph area as the curve screen opens it: viewport filled and framed.
void OpenGraphViewport(platform::GraphicsScreen& screen, int fill_colour, int border_colour);

}  // namespace temperature
