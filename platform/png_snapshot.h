#pragma once
// A PNG picture of the graphics screen (libpng): 640 x 350, each pixel's colour index shown
// through the text screen's palette in the PC's 16 colours.

#include <array>
#include <cstdint>
#include <string>

#include "platform/graphics_screen.h"

namespace platform {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The PC's 16 colours by colour number.
const std::array<Rgb, GRAPHICS_COLOURS>& PcColours();

// Writes the picture; false with a message naming the file and the fault.
bool WritePng(const GraphicsScreen& screen, const std::string& file_name, std::string* error);

}  // namespace platform
