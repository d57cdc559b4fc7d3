/*
 * Expands the screen's colour indices into a packed RGB buffer and hands it to libpng's simplified
 * writer in one call.
 */
#include "platform/png_snapshot.h"

#include <png.h>

#include <vector>

namespace platform {

const std::array<Rgb, GRAPHICS_COLOURS>& PcColours() {
  static const std::array<Rgb, GRAPHICS_COLOURS> colours = {{
      {0x00, 0x00, 0x00},
      {0x00, 0x00, 0xAA},
      {0x00, 0xAA, 0x00},
      {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00},
      {0xAA, 0x00, 0xAA},
      {0xAA, 0x55, 0x00},
      {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55},
      {0x55, 0x55, 0xFF},
      {0x55, 0xFF, 0x55},
      {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55},
      {0xFF, 0x55, 0xFF},
      {0xFF, 0xFF, 0x55},
      {0xFF, 0xFF, 0xFF},
  }};
  return colours;
}

bool WritePng(const GraphicsScreen& screen, const std::string& file_name, std::string* error) {
  const auto& pixels = screen.Pixels();
  std::vector<uint8_t> rgb(pixels.size() * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // The mask keeps the table index within 0-15 whatever the palette returns; it works as a
    // remainder because the colour count, 16, is a power of two.
    const Rgb c = PcColours()[screen.Text().Palette(pixels[i]) & (GRAPHICS_COLOURS - 1)];
    rgb[3 * i] = c.r;
    rgb[3 * i + 1] = c.g;
    rgb[3 * i + 2] = c.b;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = GRAPHICS_WIDTH;
  image.height = GRAPHICS_HEIGHT;
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 means rows without padding, as rgb is filled. A result of 0 is failure, and
  // the reason is read from image.message before the image is freed.
  if (png_image_write_to_file(&image, file_name.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
    if (error) *error = "png " + file_name + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace platform
