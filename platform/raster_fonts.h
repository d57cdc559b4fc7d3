#pragma once
// The raster-font toolbox: registers the raster faces of a Windows font file (.FON: an NE
// container of FNT resources, read through FreeType's Windows FNT driver), loads registered
// faces by a font list, selects one, and draws texts from the faces' bitmaps onto the
// graphics screen at world coordinates.
//
// Numbers are counted from 1: registered faces in the order of the file, loaded fonts in the
// order of the font list. A file registers all its faces or none: a face that does not
// load as a raster face makes the file damaged.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics_screen.h"

namespace platform {

struct RasterFace {
  std::string family;
  int pixel_height = 0;  // of every glyph cell
  int ascent = 0;
  int point_size = 0;
  bool italic = false;
  bool bold = false;
};

class RasterFontToolbox {
 public:
  RasterFontToolbox();
  ~RasterFontToolbox();
  RasterFontToolbox(const RasterFontToolbox&) = delete;
  RasterFontToolbox& operator=(const RasterFontToolbox&) = delete;

  // Registers the faces of a font file in place of any registered before (and unloads the
  // loaded fonts). Returns how many: 0 when the file is missing, unreadable, truncated, of
  // another format, or holds no raster face.
  int RegisterFonts(const std::string& file_name);
  int RegisteredCount() const;
  const RasterFace& Registered(int number) const;  // 1..RegisteredCount()

  // Loads registered faces by a font list of items separated by "/": "nK" is registered
  // face K ("n1/n2/n3/n4"). Items that name no registered face are left out. Replaces the
  // loaded fonts; returns how many are loaded now. The first loaded font is selected.
  int LoadFonts(std::string_view font_list);
  int LoadedCount() const;

  // Selects loaded font 1..LoadedCount(); false (selection kept) for another number.
  bool SelectFont(int number);
  int SelectedFont() const { return selected_; }

  void SetColour(int colour);
  int Colour() const { return colour_; }
  // 0 = horizontal, left to right, the only direction drawn; false for any other.
  bool SetDirection(int direction);

  // Draws `text` (one byte per character, in the face's character set) with the selected font,
  // its upper left corner at `at` in the current coordinates of `screen`, clipped by the
  // viewport; set bits in the current colour, the rest left as it is. False (nothing drawn)
  // without a selected font or when `at` cannot be represented. Characters the face lacks are
  // drawn as its default character.
  bool DrawText(GraphicsScreen& screen, WorldPoint at, std::string_view text) const;
  // Width in pixels of `text` in the selected font (0 without one).
  int TextWidth(std::string_view text) const;

 private:
  struct Face;
  std::vector<std::shared_ptr<const Face>> registered_;
  std::vector<std::shared_ptr<const Face>> loaded_;
  int selected_ = 0;
  int colour_ = 15;
};

}  // namespace platform
