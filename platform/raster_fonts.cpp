/*
 * Copies every glyph of a font file's raster faces out of FreeType into plain memory, then draws
 * and measures text from those copies alone. RegisterFonts fills registered_, LoadFonts picks
 * entries from it into loaded_, and selected_ names the loaded font that DrawText and TextWidth
 * use, with 0 meaning none. Both lists share the same immutable faces, so loading a font copies no
 * bitmaps. Registering or loading again starts by clearing the earlier selection.
 */
#include "platform/raster_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_WINFONTS_H

#include <charconv>
#include <cstring>

#include "platform/freetype_library.h"

namespace platform {

// A registered face, its glyphs taken out of FreeType once: each glyph's rows of bits, left
// pixel first, `pitch` bytes a row.
struct RasterFontToolbox::Face {
  // The row count is not stored: LoadGlyph accepts only bitmaps of the face's height, so bits
  // holds pitch * pixel_height bytes.
  struct Glyph {
    int width = 0;
    int pitch = 0;
    std::vector<uint8_t> bits;
  };
  RasterFace info;
  int first_char = 0;
  std::vector<Glyph> glyphs;  // first_char .. last_char
  Glyph fallback;             // the face's default character

  // With first_char 32, code 65 gives index 33, while code 10 gives -22 and so the fallback glyph.
  const Glyph& Of(uint8_t code) const {
    const int i = code - first_char;
    return i >= 0 && i < static_cast<int>(glyphs.size()) ? glyphs[i] : fallback;
  }
};

namespace {

// One glyph as FreeType gives it: a monochrome bitmap as high as the face's cell.
bool LoadGlyph(FT_Face face, FT_UInt index, int height, std::vector<uint8_t>& bits, int& width,
               int& pitch) {
  // FreeType loads into the face's single glyph slot, so each load overwrites the bitmap of the
  // one before.
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return false;
  const FT_Bitmap& bm = face->glyph->bitmap;
  // The height check lets DrawText read pixel_height rows without testing the size again. A
  // negative pitch means rows stored bottom up, which the row arithmetic there does not handle.
  if (bm.pixel_mode != FT_PIXEL_MODE_MONO || static_cast<int>(bm.rows) != height || bm.pitch < 0)
    return false;
  width = static_cast<int>(bm.width);
  pitch = bm.pitch;
  bits.assign(bm.buffer, bm.buffer + static_cast<std::size_t>(bm.pitch) * bm.rows);
  return true;
}

}  // namespace

RasterFontToolbox::RasterFontToolbox() = default;
RasterFontToolbox::~RasterFontToolbox() = default;

// The old state goes first, so a failed call leaves nothing registered, loaded or selected. New
// faces gather in a local list that replaces registered_ only after the last one has succeeded.
int RasterFontToolbox::RegisterFonts(const std::string& file_name) {
  registered_.clear();
  loaded_.clear();
  selected_ = 0;
  // Declared before the face handles, so it is destroyed after them.
  FreeTypeLibrary library = OpenFreeType();
  // In FreeType a negative face index opens no particular face and only reports how many the file
  // holds.
  FreeTypeFace probe = OpenFace(library.get(), file_name, -1);
  if (!probe) return 0;
  const long count = probe->num_faces;
  probe.reset();
  std::vector<std::shared_ptr<const Face>> faces;
  for (long i = 0; i < count; ++i) {
    FreeTypeFace face = OpenFace(library.get(), file_name, i);
    if (!face) return 0;
    const char* format = FT_Get_Font_Format(face.get());
    FT_WinFNT_HeaderRec header;
    // The order matters: the header is read only from a face of the Windows FNT driver, and a
    // fixed size must be selected before its glyphs can be loaded.
    if (!format || std::strcmp(format, "Windows FNT") != 0 || !FT_HAS_FIXED_SIZES(face.get()) ||
        FT_Get_WinFNT_Header(face.get(), &header) != 0 || FT_Select_Size(face.get(), 0) != 0)
      return 0;
    auto loaded = std::make_shared<Face>();
    loaded->info.family = face->family_name ? face->family_name : "";
    loaded->info.pixel_height = header.pixel_height;
    loaded->info.ascent = header.ascent;
    loaded->info.point_size = header.nominal_point_size;
    loaded->info.italic = header.italic != 0;
    loaded->info.bold = header.weight >= 700;
    loaded->first_char = header.first_char;
    // Glyph index 0 is the default character, code c is index c - first + 1.
    const int n = header.last_char - header.first_char + 1;
    loaded->glyphs.resize(n);
    // With characters 32 to 126, n is 95 and 96 glyphs are loaded: index 0 becomes the fallback
    // and index 1, character 32, goes to glyphs[0].
    for (int g = 0; g <= n; ++g) {
      Face::Glyph& glyph = g == 0 ? loaded->fallback : loaded->glyphs[g - 1];
      if (!LoadGlyph(face.get(), static_cast<FT_UInt>(g), header.pixel_height, glyph.bits,
                     glyph.width, glyph.pitch))
        return 0;
    }
    faces.push_back(std::move(loaded));
  }
  registered_ = std::move(faces);
  return RegisteredCount();
}

int RasterFontToolbox::RegisteredCount() const {
  return static_cast<int>(registered_.size());
}

// A number out of range makes at() throw std::out_of_range; 0 does too, because -1 converts to a
// huge index.
const RasterFace& RasterFontToolbox::Registered(int number) const {
  return registered_.at(number - 1)->info;
}

// With four registered faces, "n2 / N1/n9" loads face 2 and then face 1. A face named twice is
// loaded twice, under two numbers.
int RasterFontToolbox::LoadFonts(std::string_view font_list) {
  loaded_.clear();
  selected_ = 0;
  while (!font_list.empty()) {
    const std::size_t slash = font_list.find('/');
    std::string_view item = font_list.substr(0, slash);
    font_list = slash == std::string_view::npos ? std::string_view{} : font_list.substr(slash + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item.size() < 2 || (item[0] != 'n' && item[0] != 'N')) continue;
    int number = 0;
    // The number must reach the item's end, so "n2x" is dropped, as is one too large for int.
    const auto [end, error] = std::from_chars(item.data() + 1, item.data() + item.size(), number);
    if (error != std::errc{} || end != item.data() + item.size()) continue;
    if (number < 1 || number > RegisteredCount()) continue;
    loaded_.push_back(registered_[number - 1]);
  }
  if (!loaded_.empty()) selected_ = 1;
  return LoadedCount();
}

int RasterFontToolbox::LoadedCount() const {
  return static_cast<int>(loaded_.size());
}

bool RasterFontToolbox::SelectFont(int number) {
  if (number < 1 || number > LoadedCount()) return false;
  selected_ = number;
  return true;
}

// A colour out of range is masked to the low bits, not refused.
void RasterFontToolbox::SetColour(int colour) {
  colour_ = colour & (GRAPHICS_COLOURS - 1);
}

// Nothing is stored; the result only tells the caller whether the direction can be drawn.
bool RasterFontToolbox::SetDirection(int direction) {
  return direction == 0;
}

bool RasterFontToolbox::DrawText(GraphicsScreen& screen, WorldPoint at,
                                 std::string_view text) const {
  if (selected_ == 0) return false;
  // Only the starting point is converted. From there the text advances in pixels, so the world
  // scale does not stretch the glyphs.
  const std::optional<PixelPoint> origin = screen.ToPixel(at);
  if (!origin) return false;
  const Face& face = *loaded_[selected_ - 1];
  int x = origin->x;
  for (const char ch : text) {
    const Face::Glyph& glyph = face.Of(static_cast<uint8_t>(ch));
    for (int r = 0; r < face.info.pixel_height; ++r) {
      const uint8_t* row = glyph.bits.data() + static_cast<std::size_t>(r) * glyph.pitch;
      // The highest bit is the leftmost pixel: column 10 is in byte 1 under mask 0x20.
      for (int c = 0; c < glyph.width; ++c)
        if (row[c / 8] & (0x80 >> (c % 8))) screen.PlotClipped(x + c, origin->y + r, colour_);
    }
    x += glyph.width;
  }
  return true;
}

// Adds up the same advances as DrawText, including the fallback's width for missing characters;
// clipping plays no part.
int RasterFontToolbox::TextWidth(std::string_view text) const {
  if (selected_ == 0) return 0;
  const Face& face = *loaded_[selected_ - 1];
  int width = 0;
  for (const char ch : text) width += face.Of(static_cast<uint8_t>(ch)).width;
  return width;
}

}  // namespace platform
