#pragma once
// Windows raster font files, written: FNT 2.0 faces and the NE container (.FON) that holds
// them with a font directory. Pure byte builders, so tests can build damaged files too.

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// One glyph: `rows` rows of `width` bits each, a row as a string of '0'/'1' is too slow, so
// bits are kept row by row, bit 7 of the first byte the leftmost pixel.
struct FntGlyph {
  int width = 0;
  std::vector<uint8_t> bits;  // pixel_height rows of (width + 7) / 8 bytes

  bool Pixel(int row, int col) const {
    const int pitch = (width + 7) / 8;
    return (bits[row * pitch + col / 8] >> (7 - col % 8)) & 1;
  }
};

struct FntFace {
  std::string family;
  std::string copyright;  // at most 60 characters are kept
  int point_size = 0;
  int resolution = 75;  // dots per inch, both directions
  int pixel_height = 0;
  int ascent = 0;
  int internal_leading = 0;
  int external_leading = 0;
  bool italic = false;
  int weight = 400;
  uint8_t charset = 0;  // 0 = ANSI
  bool serif = true;
  uint8_t first_char = 32;
  uint8_t default_char = '?';  // a code of the face
  uint8_t break_char = ' ';
  std::vector<FntGlyph> glyphs;  // first_char, first_char + 1, ...
};

// The FNT 2.0 resource of one face. Throws std::invalid_argument for a face that the format
// cannot hold (no glyphs, glyph rows of the wrong size, more than 64 KiB).
std::string BuildFnt(const FntFace& face);

// The .FON file: MZ header, NE header, resource table (font directory, fonts), names.
// `description` goes to the non-resident name table, as font files name their contents.
std::string BuildFon(const std::vector<FntFace>& faces, const std::string& module_name,
                     const std::string& description);

}  // namespace tools
