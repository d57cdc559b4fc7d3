#include "sim/screen_cues.h"

#include <cstdlib>
#include <string>

namespace sim {
namespace {

constexpr int PAGE = 1;

// The row's text from column `col` (1-based).
std::string From(const platform::Screen& screen, int row, int col) {
  return screen.RowText(PAGE, row).substr(static_cast<std::size_t>(col - 1));
}

bool Shows(const platform::Screen& screen, int row, int col, const std::string& text) {
  return From(screen, row, col).compare(0, text.size(), text) == 0;
}

// A number printed after `text` at the given place (0 when none).
int NumberAfter(const platform::Screen& screen, int row, int col, const std::string& text) {
  if (!Shows(screen, row, col, text)) return 0;
  std::string rest = From(screen, row, col).substr(text.size());
  const auto mark = rest.find('?');
  if (mark != std::string::npos) rest = rest.substr(mark + 1);
  return std::atoi(rest.c_str());
}

}  // namespace

std::optional<ScreenCue> ReadDirectionCue(const platform::Screen& screen) {
  // Static sequence: the direction asked for, or the one to be repeated.
  if (screen.At(PAGE, 21, 29).ch == 'N') {
    if (int d = NumberAfter(screen, 21, 29, "Next direction "); d >= 1 && d <= 15)
      return ScreenCue{ScreenCue::Kind::Direction, d};
  }
  if (screen.At(PAGE, 22, 22).ch == 'D') {
    if (int d = NumberAfter(screen, 22, 22, "Direction to be repeated "); d >= 1 && d <= 15)
      return ScreenCue{ScreenCue::Kind::Direction, d};
  }
  return std::nullopt;
}

std::optional<ScreenCue> ReadScreenCue(const platform::Screen& screen) {
  using Kind = ScreenCue::Kind;
  // Holder: the spinning program's table head, the static program's and the bulk series' title.
  if (Shows(screen, 3, 1, "HOLDER") || Shows(screen, 4, 14, "H O L D E R") ||
      Shows(screen, 4, 1, "HOLDER measurement"))
    return ScreenCue{Kind::EmptyHolder};
  if (Shows(screen, 5, 1, "CALIBRATION") || Shows(screen, 4, 14, "C A L I B R A T I O N") ||
      Shows(screen, 4, 1, "CALIBRATION is repeated"))
    return ScreenCue{Kind::Standard};
  if (auto cue = ReadDirectionCue(screen)) return cue;
  // MAIN: the blinking marker above the key of the axis being measured, or of the bulk.
  if (Shows(screen, 1, 31, "MAIN")) {
    for (int axis = 1; axis <= 3; ++axis)
      if (screen.At(PAGE, 24, 8 * axis - 4).ch == '*') return ScreenCue{Kind::SpinAxis, axis};
    if (screen.At(PAGE, 24, 28).ch == '*') return ScreenCue{Kind::BulkPosition};
  }
  // The bulk-only series: its title, or its instructions (the static program shows no second
  // title after a new holder measurement).
  if (Shows(screen, 3, 1, "Measurement of bulk susceptibility only") ||
      Shows(screen, 3, 1, "Manual measurement of bulk susceptibility"))
    return ScreenCue{Kind::BulkPosition};
  for (int row = 3; row <= 24; ++row)
    if (Shows(screen, row, 1, "To  finish  measurements,  type  Q"))
      return ScreenCue{Kind::BulkPosition};
  return std::nullopt;
}

}  // namespace sim
