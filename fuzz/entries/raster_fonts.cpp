// Raster font files: any bytes as a font file, or a whole file of two made-up faces with bytes
// of the input written over it, registered, loaded and drawn. Nothing may crash, a file
// registers all its faces or none, and drawing stays inside the viewport.

#include "platform/raster_fonts.h"

#include <string>

#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"
#include "platform/graphics_screen.h"
#include "tools/fon_file.h"
#include "tools/pattern_face.h"

namespace fuzz {
namespace {

const std::string& WholeFile() {
  static const std::string bytes = tools::BuildFon(
      {tools::PatternFace("Fuzz", 7, 40, 1), tools::PatternFace("Fuzz", 11, 224, 2)}, "FUZZ",
      "FONTRES fuzz");
  return bytes;
}

}  // namespace

int FuzzRasterFonts(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const uint8_t mode = in.Byte();
  std::string file;
  bool overwritten = false;
  if (mode & 1) {
    // Overwrites: a position (two bytes, within the file) and a byte, as long as input lasts.
    file = WholeFile();
    while (in.Left() >= 3) {
      const std::size_t at = in.Word() % file.size();
      file[at] = static_cast<char>(in.Byte());
      overwritten = true;
    }
    if (mode & 2) file.resize(in.Byte() * file.size() / 256);
  } else {
    file = std::string(in.Rest());
  }
  const std::string path = WorkDirectory() + "/FUZZ.FON";
  WriteFile(path, file);

  platform::RasterFontToolbox fonts;
  const int count = fonts.RegisterFonts(path);
  Check(count >= 0, "a negative count");
  if ((mode & 3) == 1 && !overwritten) Check(count == 2, "the whole file lost a face");

  std::string font_list;
  for (int n = 1; n <= count && n <= 8; ++n) font_list += (n > 1 ? "/n" : "n") + std::to_string(n);
  const int loaded = fonts.LoadFonts(font_list);
  Check(loaded == std::min(count, 8), "a registered face did not load");

  platform::Screen text;
  platform::GraphicsScreen screen(text);
  screen.SetMode(platform::ScreenMode::Graphics);
  const platform::PixelRect view{100, 100, 400, 200};
  screen.OpenViewport(view, 8);
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  for (int n = 1; n <= loaded; ++n) {
    Check(fonts.SelectFont(n), "a loaded font cannot be selected");
    Check(fonts.Registered(n).pixel_height > 0, "a face without height");
    Check(fonts.TextWidth(all) >= 0, "a negative width");
    fonts.SetColour(n);
    fonts.DrawText(screen, {float(-20 * n), 90}, all);
  }
  const auto& pixels = screen.Pixels();
  for (int y = 0; y < platform::GRAPHICS_HEIGHT; ++y)
    for (int x = 0; x < platform::GRAPHICS_WIDTH; ++x)
      if (!view.Contains(x, y))
        Check(pixels[y * platform::GRAPHICS_WIDTH + x] == 0, "drawn outside the viewport");
  return 0;
}

}  // namespace fuzz
