#pragma once
// The graphics screen in terminal character cells, for a terminal renderer: the text rows
// above and below the graph stay text, the pixels between (screen rows 3-24, pixel rows
// 28-335) are scaled into the cells left over as Unicode braille, 2 x 4 dots a cell. Each cell
// takes the colour most of its pixels have as background and the most common other colour as
// foreground; a dot is raised when any pixel under it differs from the background, so a line
// one pixel thin stays visible however far the picture is scaled down.

#include <cstdint>
#include <vector>

#include "platform/graphics_screen.h"

namespace platform {

struct TerminalCell {
  char32_t ch = U' ';
  uint8_t fg = 7;  // colours 0-15, through the text screen's palette
  uint8_t bg = 0;
  bool operator==(const TerminalCell&) const = default;
};

inline constexpr int GRAPH_AREA_FIRST_ROW = 3;  // text rows of the pixels shown as braille
inline constexpr int GRAPH_AREA_LAST_ROW = 24;

// `rows` x `cols` cells (row by row) showing the graph area of `screen`.
std::vector<TerminalCell> GraphAreaCells(const GraphicsScreen& screen, int cols, int rows);

}  // namespace platform
