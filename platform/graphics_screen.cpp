/*
 * Converts world points to screen pixels, clips them and stores one colour index per pixel in a
 * single array. The text layer shares that array, so PaintText has to run before a drawing or a
 * read; a cell painted later would cover what was drawn. It keeps a copy of the cells it last
 * painted and repaints just those that differ. Pixel changes raise version_, which Version() adds
 * to the text's own counter.
 */
#include "platform/graphics_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/cell_font.h"

namespace platform {
namespace {

constexpr double COORD_MIN = -32768.0;
constexpr double COORD_MAX = 32767.0;

// The range is tested before the cast, because converting a double that does not fit an int is
// undefined. Halves go up, not away from zero: 2.5 becomes 3 and -2.5 becomes -2.
std::optional<int> RoundToCoordinate(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::floor(v + 0.5);
  if (r < COORD_MIN || r > COORD_MAX) return std::nullopt;
  return static_cast<int>(r);
}

// Colours wrap instead of saturating: 17 becomes 1 and -1 becomes 15. The mask needs
// GRAPHICS_COLOURS to be a power of two.
int ClampColour(int colour) {
  return colour & (GRAPHICS_COLOURS - 1);
}

}  // namespace

GraphicsScreen::GraphicsScreen(Screen& text) : text_(text) {}

void GraphicsScreen::SetMode(ScreenMode mode) {
  mode_ = mode;
  pixels_.fill(0);
  viewport_ = PixelRect{};
  window_.reset();
  colour_ = 15;
  // The pixels were just zeroed, so painted_ no longer describes them; this makes the next
  // PaintText in graphics mode paint every cell.
  painted_valid_ = false;
  text_.ClearScreen();
  ++version_;
}

bool GraphicsScreen::OpenViewport(PixelRect rect, int fill, int border) {
  const PixelRect screen{};
  // Tested before anything changes, so a refused call leaves no trace. With the corners in order,
  // two of them on the screen put the whole rectangle on it.
  if (rect.x1 > rect.x2 || rect.y1 > rect.y2 || !screen.Contains(rect.x1, rect.y1) ||
      !screen.Contains(rect.x2, rect.y2))
    return false;
  PaintText();
  viewport_ = rect;
  window_.reset();
  if (fill >= 0) Fill(rect, fill);
  if (border >= 0) {
    const int c = ClampColour(border);
    // The horizontal edges run one pixel past each side to include the corners.
    for (int x = rect.x1 - 1; x <= rect.x2 + 1; ++x) {
      Plot(x, rect.y1 - 1, c);
      Plot(x, rect.y2 + 1, c);
    }
    for (int y = rect.y1; y <= rect.y2; ++y) {
      Plot(rect.x1 - 1, y, c);
      Plot(rect.x2 + 1, y, c);
    }
  }
  ++version_;
  return true;
}

void GraphicsScreen::ClearViewport() {
  PaintText();
  Fill(viewport_, 0);
  ++version_;
}

bool GraphicsScreen::SetWindow(WorldWindow w) {
  // ToPixel divides by the window's width and height, so neither may be zero.
  if (!std::isfinite(w.x1) || !std::isfinite(w.x2) || !std::isfinite(w.y1) ||
      !std::isfinite(w.y2) || w.x1 == w.x2 || w.y1 == w.y2)
    return false;
  window_ = WorldWindow{std::min(w.x1, w.x2), std::min(w.y1, w.y2), std::max(w.x1, w.x2),
                        std::max(w.y1, w.y2)};
  return true;
}

void GraphicsScreen::ClearWindow() {
  window_.reset();
}

std::optional<PixelPoint> GraphicsScreen::ToPixel(WorldPoint p) const {
  double rx = p.x, ry = p.y;
  if (window_) {
    const WorldWindow& w = *window_;  // normalised: x1 left, y1 bottom
    // Width() - 1 puts the right edge on the last column: in a window from 0 to 10 over 640
    // pixels, x = 5 gives 319.5, rounded to column 320.
    rx = (double(p.x) - w.x1) * (viewport_.Width() - 1) / (double(w.x2) - w.x1);
    ry = (double(w.y2) - p.y) * (viewport_.Height() - 1) / (double(w.y2) - w.y1);
  }
  const std::optional<int> x = RoundToCoordinate(rx);
  const std::optional<int> y = RoundToCoordinate(ry);
  if (!x || !y) return std::nullopt;
  // The range check applied to the relative value; the offset comes after it. The result may lie
  // outside the viewport, so callers must clip.
  return PixelPoint{*x + viewport_.x1, *y + viewport_.y1};
}

void GraphicsScreen::SetColour(int colour) {
  colour_ = ClampColour(colour);
}

bool GraphicsScreen::SetPixel(WorldPoint point) {
  return SetPixel(point, colour_);
}

bool GraphicsScreen::SetPixel(WorldPoint point, int colour) {
  const std::optional<PixelPoint> p = ToPixel(point);
  if (!p) return false;
  PlotClipped(p->x, p->y, colour);
  return true;
}

bool GraphicsScreen::DrawLine(WorldPoint from, WorldPoint to, uint16_t pattern) {
  return DrawLine(from, to, colour_, pattern);
}

bool GraphicsScreen::DrawLine(WorldPoint from, WorldPoint to, int colour, uint16_t pattern) {
  const std::optional<PixelPoint> a = ToPixel(from);
  const std::optional<PixelPoint> b = ToPixel(to);
  if (!a || !b) return false;
  PixelLine(*a, *b, colour, pattern);
  return true;
}

bool GraphicsScreen::DrawStroke(WorldPoint from, StrokeDirection direction, int pixels) {
  const std::optional<PixelPoint> a = ToPixel(from);
  if (!a) return false;
  // Steps of Up, Down, Left, Right on the screen.
  constexpr PixelPoint STEP[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  // The enum value is the index, so STEP must keep the order of StrokeDirection.
  const PixelPoint step = STEP[static_cast<int>(direction)];
  // Past the screen's size a stroke only runs outside the viewport.
  pixels = std::clamp(pixels, 0, GRAPHICS_WIDTH + GRAPHICS_HEIGHT);
  PixelLine(*a, {a->x + pixels * step.x, a->y + pixels * step.y}, colour_, SOLID_PATTERN);
  return true;
}

void GraphicsScreen::PixelLine(PixelPoint a, PixelPoint b, int colour, uint16_t pattern) {
  PaintText();
  const uint8_t c = static_cast<uint8_t>(ClampColour(colour));
  // Bresenham from a to b; every pixel takes the next bit of the pattern, clipped or not.
  const int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
  const int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
  // err weighs the x steps against the y steps. From (0,0) to (3,1) it starts at 3 - 1 = 2 and the
  // pixels are (0,0), (1,0), (2,1), (3,1).
  int err = dx + dy;
  int x = a.x, y = a.y;
  for (unsigned bit = 0;; ++bit) {
    // Contains also guards the array index, since OpenViewport accepts only rectangles on the
    // screen.
    if (((pattern >> (15 - bit % 16)) & 1) && viewport_.Contains(x, y))
      pixels_[y * GRAPHICS_WIDTH + x] = c;
    // Tested after plotting and before stepping, so the end pixel is included and a line of one
    // point ends at once.
    if (x == b.x && y == b.y) break;
    // Taken once, so both tests judge the same error and one step can move diagonally.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  ++version_;
}

void GraphicsScreen::PlotClipped(int x, int y, int colour) {
  if (!viewport_.Contains(x, y)) return;
  PaintText();
  pixels_[y * GRAPHICS_WIDTH + x] = static_cast<uint8_t>(ClampColour(colour));
  ++version_;
}

uint8_t GraphicsScreen::PixelAt(int x, int y) const {
  if (!PixelRect{}.Contains(x, y)) return 0;
  PaintText();
  return pixels_[y * GRAPHICS_WIDTH + x];
}

const std::array<uint8_t, GRAPHICS_WIDTH * GRAPHICS_HEIGHT>& GraphicsScreen::Pixels() const {
  PaintText();
  return pixels_;
}

int GraphicsScreen::CountColour(PixelRect rect, int colour) const {
  PaintText();
  int n = 0;
  // The rectangle is cut to the screen, but the colour is not masked: asking for 16 counts
  // nothing.
  for (int y = std::max(rect.y1, 0); y <= std::min(rect.y2, GRAPHICS_HEIGHT - 1); ++y)
    for (int x = std::max(rect.x1, 0); x <= std::min(rect.x2, GRAPHICS_WIDTH - 1); ++x)
      if (pixels_[y * GRAPHICS_WIDTH + x] == colour) ++n;
  return n;
}

uint64_t GraphicsScreen::Version() const {
  // Both counters only grow, so their sum grows on any change of either.
  return version_ + text_.Version();
}

void GraphicsScreen::PaintText() const {
  if (mode_ != ScreenMode::Graphics) return;
  if (painted_valid_ && painted_text_version_ == text_.Version()) return;
  bool painted = false;
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int col = 1; col <= SCREEN_COLS; ++col) {
      const Cell cell = ShownCell(text_, row, col);
      Cell& last = painted_[(row - 1) * SCREEN_COLS + (col - 1)];
      // Drawing over an unchanged cell survives; a changed cell overwrites its whole block.
      if (painted_valid_ && last == cell) continue;
      PaintCell(row, col, cell);
      last = cell;
      painted = true;
    }
  }
  painted_valid_ = true;
  painted_text_version_ = text_.Version();
  if (painted) ++version_;
}

void GraphicsScreen::PaintCell(int row, int col, const Cell& cell) const {
  const CellGlyph& glyph = CellGlyphOf(cell.ch);
  const uint8_t fg = cell.attr & 15;
  // Three bits only, so bit 7 of the attribute has no effect here: 0x1F and 0x9F both give
  // foreground 15 on background 1.
  const uint8_t bg = (cell.attr >> 4) & 7;
  const int x0 = (col - 1) * CELL_WIDTH, y0 = (row - 1) * CELL_HEIGHT;
  for (int r = 0; r < CELL_HEIGHT; ++r) {
    uint8_t* line = &pixels_[(y0 + r) * GRAPHICS_WIDTH + x0];
    for (int c = 0; c < CELL_WIDTH; ++c) line[c] = (glyph[r] >> (7 - c)) & 1 ? fg : bg;
  }
}

// Does no clipping: the rectangle must lie on the screen, as the viewport does.
void GraphicsScreen::Fill(PixelRect rect, int colour) {
  const uint8_t c = static_cast<uint8_t>(ClampColour(colour));
  for (int y = rect.y1; y <= rect.y2; ++y)
    std::fill_n(&pixels_[y * GRAPHICS_WIDTH + rect.x1], rect.Width(), c);
}

// Clips by the screen and not by the viewport, because the frame lies outside the viewport. The
// colour must already be masked.
void GraphicsScreen::Plot(int x, int y, int colour) {
  if (PixelRect{}.Contains(x, y)) pixels_[y * GRAPHICS_WIDTH + x] = static_cast<uint8_t>(colour);
}

}  // namespace platform
