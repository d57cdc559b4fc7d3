/*
 * Works out each cell on its own in two passes over its pixel block: the first counts colours to
 * choose background and foreground, the second tests the eight dot blocks against that background.
 * All block edges come from BlockStart, so neighbouring blocks meet without gaps. The palette is
 * applied to the two chosen colours only; comparisons use the raw indices.
 */
#include "platform/graphics_cells.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

constexpr char32_t BRAILLE_BLANK = 0x2800;
// Braille dot bits by dot column (0, 1) and dot row (0-3).
constexpr uint8_t DOT_BIT[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// The first pixel of block i of n over `length` pixels starting at `origin`.
int BlockStart(int i, int n, int length, int origin) {
  // Multiplying before dividing spreads the remainder over the blocks: 308 pixel rows over 84 dot
  // rows start at 0, 3, 7, 11 and so on.
  return origin + static_cast<int>(static_cast<long>(i) * length / n);
}

}  // namespace

std::vector<TerminalCell> GraphAreaCells(const GraphicsScreen& screen, int cols, int rows) {
  std::vector<TerminalCell> cells;
  if (cols <= 0 || rows <= 0) return cells;
  cells.resize(static_cast<std::size_t>(cols) * rows);
  const auto& pixels = screen.Pixels();
  const int top = (GRAPH_AREA_FIRST_ROW - 1) * CELL_HEIGHT;
  const int height = (GRAPH_AREA_LAST_ROW - GRAPH_AREA_FIRST_ROW + 1) * CELL_HEIGHT;
  const int dot_cols = cols * 2, dot_rows = rows * 4;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const int x0 = BlockStart(col * 2, dot_cols, GRAPHICS_WIDTH, 0);
      // With more dots than pixels a block can come out empty; it then takes the one pixel at its
      // start.
      const int x1 = std::max(x0 + 1, BlockStart(col * 2 + 2, dot_cols, GRAPHICS_WIDTH, 0));
      const int y0 = BlockStart(row * 4, dot_rows, height, top);
      const int y1 = std::max(y0 + 1, BlockStart(row * 4 + 4, dot_rows, height, top));
      std::array<int, GRAPHICS_COLOURS> count{};
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ++count[pixels[y * GRAPHICS_WIDTH + x]];
      const int bg = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
      count[bg] = 0;
      // On a tie the higher colour: the PC's brighter ones, so a white frame beside the black
      // margin stays white.
      int fg = 0;
      for (int c = 1; c < GRAPHICS_COLOURS; ++c)
        if (count[c] >= count[fg]) fg = c;
      // In a cell of one colour all counts are zero by now and the loop has ended on 15, so the
      // background is used for both.
      if (count[fg] == 0) fg = bg;
      TerminalCell& cell = cells[static_cast<std::size_t>(row) * cols + col];
      cell.bg = static_cast<uint8_t>(screen.Text().Palette(bg));
      cell.fg = static_cast<uint8_t>(screen.Text().Palette(fg));
      uint8_t dots = 0;
      for (int dy = 0; dy < 4; ++dy) {
        const int by0 = BlockStart(row * 4 + dy, dot_rows, height, top);
        const int by1 = std::max(by0 + 1, BlockStart(row * 4 + dy + 1, dot_rows, height, top));
        for (int dx = 0; dx < 2; ++dx) {
          const int bx0 = BlockStart(col * 2 + dx, dot_cols, GRAPHICS_WIDTH, 0);
          const int bx1 =
              std::max(bx0 + 1, BlockStart(col * 2 + dx + 1, dot_cols, GRAPHICS_WIDTH, 0));
          bool raised = false;
          for (int y = by0; y < by1 && !raised; ++y)
            for (int x = bx0; x < bx1 && !raised; ++x)
              raised = pixels[y * GRAPHICS_WIDTH + x] != bg;
          if (raised) dots |= DOT_BIT[dy][dx];
        }
      }
      // Each of the low eight bits raises one dot: upper left and lower right give 0x81, hence
      // 0x2881.
      cell.ch = BRAILLE_BLANK + dots;
    }
  }
  return cells;
}

}  // namespace platform
