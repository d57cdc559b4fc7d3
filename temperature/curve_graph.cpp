/*
 * Draws the live graph through two coordinate windows over the same viewport: the data window in
 * degrees and axis units, and the label window with a fixed height for text. DrawCurveFrame must
 * come first, because it fills the CurveAxes that PlotCurvePoint reads and then updates with the
 * last plotted point. RedrawCurve draws the frame again and replays the stored points through
 * PlotCurvePoint, so a redrawn curve follows the same rules of clamping and colour as a live one.
 */
#include "temperature/curve_graph.h"

#include <cmath>
#include <limits>

#include "lib/rounding.h"
#include "platform/runtime.h"
#include "temperature/curve_axes.h"

namespace temperature {
namespace {

using platform::StrokeDirection;
using platform::WorldPoint;

constexpr int TICK_STROKE_PIXELS = 3;
constexpr int SUSCEPTIBILITY_STROKE_PIXELS = 2;
constexpr int COLOUR_WHITE = 15;
constexpr int COLOUR_LIGHT_GREY = 7;
constexpr int COLOUR_RISING = 12;
constexpr int COLOUR_FALLING = 11;

// False when the axis has no height to map (the window is then left as it was).
bool DataWindow(platform::GraphicsScreen& screen, const CurveAxes& axes) {
  return screen.SetWindow(
      {static_cast<float>(axes.x_left), axes.y_bottom, axes.x_right, axes.y_top});
}

// Shares the temperature range of the data window but has a fixed vertical range, so that titles
// and tick numbers keep their place whatever the susceptibility scale is.
void LabelWindow(platform::GraphicsScreen& screen, const CurveAxes& axes) {
  screen.SetWindow(
      {static_cast<float>(axes.x_left), LABEL_WINDOW_BOTTOM, axes.x_right, LABEL_WINDOW_TOP});
}

}  // namespace

// Temperature ticks from -200 to 50 in steps of 50, on an axis that reaches a little beyond both
// ends to leave room for the numbers.
const GraphVariant CRYOSTAT_GRAPH = {
    -220, 70, -200, 50, 50, 5, -217, {-150, -95}, {-202, -82}, "Missing cryostat ",
};
const GraphVariant FURNACE_GRAPH = {
    -80, 870, 0, 800, 100, 12, -65, {100, -95}, {-25, -82}, "Missing furnace ",
};
const GraphVariant OLDER_FURNACE_GRAPH = {
    -80, 770, 0, 700, 100, 12, -65, {100, -95}, {-25, -82}, "Missing furnace ",
};

bool DrawCurveFrame(CurveGraph& graph, float first_value, std::string_view title, float y_axis_min,
                    float y_axis_max) {
  // The scale is worked out before anything is stored or drawn, so a failure leaves the axes and
  // the screen as they were.
  auto scale = ScaleSusceptibilityAxis(first_value, y_axis_min, y_axis_max);
  if (!scale) return false;
  platform::GraphicsScreen& screen = graph.rt.graphics();
  CurveAxes& axes = graph.axes;
  const GraphVariant& v = graph.variant;
  axes.y_bottom = scale->bottom;
  axes.y_top = scale->top;
  axes.axis_exponent = static_cast<float>(scale->exponent);
  float step = TickStep(scale->bottom, scale->top);
  axes.x_left = v.x_left;
  axes.x_right = v.x_right;

  graph.fonts.SetDirection(0);
  graph.fonts.SetColour(COLOUR_WHITE);
  LabelWindow(screen, axes);
  graph.fonts.SelectFont(TITLE_FONT);
  graph.fonts.DrawText(screen, v.title_at, title);

  graph.fonts.SelectFont(AXIS_FONT);
  // An axis whose ends coincide has no window; its ticks and numbers cannot be placed.
  bool data_window = DataWindow(screen, axes);
  if (data_window) {
    // Both rows of ticks point into the graph: up from the bottom edge and down from the top edge.
    for (int x = v.tick_first; x <= v.tick_last; x += v.tick_step) {
      float fx = static_cast<float>(x);
      screen.DrawStroke({fx, axes.y_bottom}, StrokeDirection::Up, TICK_STROKE_PIXELS);
      screen.DrawStroke({fx, axes.y_top}, StrokeDirection::Down, TICK_STROKE_PIXELS);
    }
  }
  LabelWindow(screen, axes);
  for (int x = v.tick_first; x <= v.tick_last; x += v.tick_step) {
    float fx = static_cast<float>(x);
    // The text starts left of its tick to sit roughly under it: on the furnace axis the number for
    // 100 starts at 88. Height -193 is just above the label window's bottom of -200.
    graph.fonts.DrawText(screen, {fx - v.tick_number_dx, -193}, AxisNumberText(fx));
  }

  if (data_window) {
    DataWindow(screen, axes);
    for (float tick : SusceptibilityTicks(scale->bottom, scale->top, step)) {
      // A coordinate the screen cannot place is skipped.
      screen.DrawStroke({static_cast<float>(axes.x_left), tick}, StrokeDirection::Right,
                        SUSCEPTIBILITY_STROKE_PIXELS);
      // The number is rounded and drawn at the rounded height, not at the stroke: on an axis from
      // -0.01 with step 1 the first stroke is at 0.99 and its number 1 at height 1. The negated
      // range test also skips a NaN.
      double n = lib::RoundHalfEven(tick);
      if (!(n >= std::numeric_limits<int16_t>::min() && n <= std::numeric_limits<int16_t>::max()))
        continue;
      float fn = static_cast<float>(n);
      graph.fonts.DrawText(screen, {v.susceptibility_number_x, fn}, AxisNumberText(fn));
    }
  }

  LabelWindow(screen, axes);
  graph.fonts.DrawText(screen, v.unit_at, "[ " + scale->unit_exponent + " SI ]");
  DataWindow(screen, axes);
  axes.axis_top_si = AxisTopSI(*scale);
  return true;
}

void PlotCurvePoint(CurveGraph& graph, float value, float point_number, float temperature,
                    float colour_flag) {
  platform::GraphicsScreen& screen = graph.rt.graphics();
  CurveAxes& axes = graph.axes;
  // The window is set anew for each point, as other drawing may have left the label window active.
  // An axis without height plots nothing.
  if (!DataWindow(screen, axes)) return;
  auto placed = AxisValue(value, static_cast<int>(axes.axis_exponent));
  // A reading that is not a number has no place; the curve goes on from the point before.
  if (!placed) return;
  float y = *placed;
  // On an axis ending at 525 a reading of 600 is drawn at 525 with a tone; the caller's value is
  // not changed.
  if (y > axes.y_top) {
    graph.rt.Tone(CLAMP_TONE_HZ, CLAMP_TONE_TICKS);
    y = axes.y_top;
  }
  if (y < axes.y_bottom) {
    graph.rt.Tone(CLAMP_TONE_HZ, CLAMP_TONE_TICKS);
    y = axes.y_bottom;
  }
  // The first point is joined to itself, which keeps a new curve from being tied to the last point
  // of an earlier one.
  if (point_number == 1) {
    axes.last_plotted_temperature = temperature;
    axes.last_plotted_y = y;
  }
  // An equal temperature counts as rising, so a steady stretch is drawn solid.
  bool rising = temperature >= axes.last_plotted_temperature;
  int colour = colour_flag == 0 ? COLOUR_WHITE : rising ? COLOUR_RISING : COLOUR_FALLING;
  WorldPoint from{axes.last_plotted_temperature, axes.last_plotted_y};
  screen.SetPixel(from, colour);
  screen.DrawLine(from, {temperature, y}, colour,
                  rising ? platform::SOLID_PATTERN : platform::DOTTED_PATTERN);
  // The clamped height is what is kept, so the next line starts at the axis end where this point
  // was drawn.
  axes.last_plotted_temperature = temperature;
  axes.last_plotted_y = y;
  screen.SetColour(COLOUR_LIGHT_GREY);
}

bool RedrawCurve(CurveGraph& graph, float& value, float& point_count, float& temperature,
                 std::span<const float> point_temperatures,
                 std::span<const float> point_susceptibilities, std::string_view title,
                 float y_axis_min, float y_axis_max, float colour_flag) {
  // The frame must come before the loop, since the automatic scale uses the incoming `value`,
  // which the loop overwrites. On failure the count is still unchanged.
  if (!DrawCurveFrame(graph, value, title, y_axis_min, y_axis_max)) return false;
  point_count -= 1;
  std::size_t stored = std::min(point_temperatures.size(), point_susceptibilities.size());
  // A count of 5 becomes 4 and points 1 to 4 are plotted. A count of 0 becomes -1, which is raised
  // to 0 before the cast to an unsigned type, so nothing is plotted.
  for (std::size_t i = 1; i <= static_cast<std::size_t>(std::max(point_count, 0.0f)); ++i) {
    // Stops at the end of the shorter array if the count goes beyond what is stored.
    if (i >= stored) break;
    temperature = point_temperatures[i];
    value = point_susceptibilities[i];
    // The index serves as the point number, so index 1 starts the curve afresh.
    PlotCurvePoint(graph, value, static_cast<float>(i), temperature, colour_flag);
  }
  return true;
}

void OpenGraphViewport(platform::GraphicsScreen& screen, int fill_colour, int border_colour) {
  screen.OpenViewport(GRAPH_VIEWPORT, fill_colour, border_colour);
}

}  // namespace temperature
