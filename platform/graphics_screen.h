#pragma once
// The graphics screen of the temperature programs, as a model.
//
// 640 x 350 pixels, each a colour index 0-15 (shown through the text screen's palette). Pixel
// (0, 0) is the upper left corner of the screen, x grows to the right and y downwards. The text
// console's cells stay the text layer: in graphics mode each character cell is painted into the
// pixels as an opaque 8 x 14 block (glyph in the cell's foreground, the rest in its background),
// so text rows 1-2 cover pixel rows 0-27 and the key-label row 25 pixel rows 336-349. Cells are
// painted lazily, before every drawing call and every read of the pixels, so the result is the
// same as painting them at once: the later of a text change and a drawing wins.
//
// Drawing goes through a viewport (a rectangle of screen pixels; everything is clipped by it)
// and an optional world window mapped onto the whole viewport. Without a window, coordinates
// are pixels relative to the viewport's upper left corner.
//
// World to pixel, the one rounding rule: with the viewport W x H pixels and the window from
// (left, bottom) to (right, top),
//   px = floor((x - left) * (W - 1) / (right - left) + 0.5)
//   py = floor((top - y) * (H - 1) / (top - bottom) + 0.5)
// computed in double from the single-precision values, relative to the viewport; so `left` is
// the viewport's first column, `right` its last, `top` its first row and `bottom` its last.
// Without a window a coordinate is rounded the same way, floor(v + 0.5). A result outside
// -32768..32767 (or not a number) cannot be represented: the call draws nothing and says so, and
// the caller may skip it.
//
// The model never touches a terminal: renderers and the PNG writer read it.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/screen.h"

namespace platform {

inline constexpr int GRAPHICS_WIDTH = 640;
inline constexpr int GRAPHICS_HEIGHT = 350;
inline constexpr int CELL_WIDTH = 8;
inline constexpr int CELL_HEIGHT = 14;
inline constexpr int GRAPHICS_COLOURS = 16;

// Line patterns: bit 15 is the first pixel of a line, bit 14 the next, and so on around; a set
// bit draws its pixel, a clear bit leaves it as it is. Every line starts again at bit 15, so
// DOTTED_PATTERN leaves the first two pixels of a line untouched and draws the next two.
inline constexpr uint16_t SOLID_PATTERN = 0xFFFF;
inline constexpr uint16_t DOTTED_PATTERN = 0x3333;

enum class ScreenMode { Text, Graphics };

struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};

struct WorldPoint {
  float x = 0;
  float y = 0;
};

// Two opposite corners; whichever order they come in, the smaller x is the left edge and the
// smaller y the bottom edge.
struct WorldWindow {
  float x1 = 0, y1 = 0;
  float x2 = 0, y2 = 0;
};

// A rectangle of screen pixels, corners included.
struct PixelRect {
  int x1 = 0, y1 = 0;
  int x2 = GRAPHICS_WIDTH - 1, y2 = GRAPHICS_HEIGHT - 1;
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  bool operator==(const PixelRect&) const = default;
};

enum class StrokeDirection { Up, Down, Left, Right };

class GraphicsScreen {
 public:
  // `text` is the console whose cells are the text layer in graphics mode.
  explicit GraphicsScreen(Screen& text);

  // Switching mode clears the pixels and the text page, and resets the viewport to the whole
  // screen, drops the window and sets the drawing colour to 15. Back in text mode the pixels are
  // gone; the text page is cleared again.
  void SetMode(ScreenMode mode);
  ScreenMode Mode() const { return mode_; }
  bool Active() const { return mode_ == ScreenMode::Graphics; }

  // The graphics viewport, in screen pixels, corners included: filled with `fill` and framed
  // with `border` one pixel outside it (the frame is clipped by the screen). A colour < 0 means
  // no fill or no frame. Drops the window. False (nothing changed) for corners off the screen
  // or in the wrong order.
  bool OpenViewport(PixelRect rect, int fill = -1, int border = -1);
  // The viewport filled with colour 0; the frame outside it stays.
  void ClearViewport();
  const PixelRect& Viewport() const { return viewport_; }

  // A world window mapped onto the whole viewport (see the rounding rule above); false (the
  // current window kept) when a corner is not finite or the window has no width or height.
  bool SetWindow(WorldWindow window);
  // Back to pixel coordinates relative to the viewport.
  void ClearWindow();
  const std::optional<WorldWindow>& Window() const { return window_; }

  // Screen pixel of a point in the current coordinates; nothing when it cannot be represented.
  std::optional<PixelPoint> ToPixel(WorldPoint point) const;

  // The current drawing colour (0-15), used when a call names none.
  void SetColour(int colour);
  int Colour() const { return colour_; }

  // Drawing in the current coordinates, clipped by the viewport. Each returns false, drawing
  // nothing, when a point cannot be represented; a point outside the viewport is no error.
  bool SetPixel(WorldPoint point);
  bool SetPixel(WorldPoint point, int colour);
  // Both ends included, pixels in order from `from` to `to` (see the line patterns above).
  bool DrawLine(WorldPoint from, WorldPoint to, uint16_t pattern = SOLID_PATTERN);
  bool DrawLine(WorldPoint from, WorldPoint to, int colour, uint16_t pattern = SOLID_PATTERN);
  // A short stroke: the line from the point's pixel to the pixel `pixels` steps away in
  // `direction`, both included, in the current colour (a negative count draws the point only).
  bool DrawStroke(WorldPoint from, StrokeDirection direction, int pixels);

  // One screen pixel, clipped by the viewport (what text drawing uses).
  void PlotClipped(int x, int y, int colour);

  // Read-back of screen pixels (text cells painted first).
  uint8_t PixelAt(int x, int y) const;
  const std::array<uint8_t, GRAPHICS_WIDTH * GRAPHICS_HEIGHT>& Pixels() const;
  // How many pixels of a rectangle have the colour.
  int CountColour(PixelRect rect, int colour) const;

  const Screen& Text() const { return text_; }
  // Grows on every change of the pixels or of the text layer; renderers compare it.
  uint64_t Version() const;

 private:
  void PaintText() const;
  void PaintCell(int row, int col, const Cell& cell) const;
  void Fill(PixelRect rect, int colour);
  void PixelLine(PixelPoint a, PixelPoint b, int colour, uint16_t pattern);
  void Plot(int x, int y, int colour);

  Screen& text_;
  ScreenMode mode_ = ScreenMode::Text;
  PixelRect viewport_{};
  std::optional<WorldWindow> window_;
  int colour_ = 15;
  // Painting the text layer changes pixels from const readers too.
  mutable std::array<uint8_t, GRAPHICS_WIDTH * GRAPHICS_HEIGHT> pixels_{};
  mutable std::array<Cell, SCREEN_ROWS * SCREEN_COLS> painted_{};
  mutable bool painted_valid_ = false;
  mutable uint64_t painted_text_version_ = ~0ull;
  mutable uint64_t version_ = 0;
};

}  // namespace platform
