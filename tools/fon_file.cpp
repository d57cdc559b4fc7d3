/*
 * Serializes faces into little-endian byte strings, with explicit offsets instead of packed
 * structs. BuildFon first turns each face into an FNT resource through BuildFnt, then copies the
 * start of each resource into the font directory. The NE tables are laid out next with empty
 * resource entries, because a resource's place is known only once everything before it has been
 * written. Appending the resources at the end fills those entries in. Faces or totals that the
 * 16-bit fields cannot hold end in std::invalid_argument.
 */
#include "tools/fon_file.h"

#include <algorithm>
#include <stdexcept>

namespace tools {
namespace {

constexpr int FNT_HEADER_SIZE = 118;  // FNT 2.0
constexpr int FONTDIR_HEADER_SIZE =
    113;  // the first bytes of the header, as a directory holds them
constexpr int NE_HEADER_SIZE = 64;
constexpr int MZ_HEADER_SIZE = 64;
// Resource offsets and lengths are stored in units of 1 << 4 = 16 bytes, which lets 16 bits reach
// up to 1 MiB.
constexpr int ALIGN_SHIFT = 4;
// The high bit marks a type given by number rather than by name: 7 for the directory, 8 for a
// font.
constexpr uint16_t RT_FONTDIR = 0x8007;
constexpr uint16_t RT_FONT = 0x8008;
// Moveable, pure, preloaded where Windows' font compilers mark font resources.
constexpr uint16_t FONT_FLAGS = 0x1C30;
constexpr uint16_t FONTDIR_FLAGS = 0x0C50;

// The Put functions overwrite bytes that must already exist, while the Append functions grow the
// string.
void Put8(std::string& out, std::size_t at, int v) {
  out[at] = static_cast<char>(v & 0xFF);
}
// Low byte first, and bits above 16 are dropped, so callers check ranges themselves: 0x0300 is
// stored as 00 03.
void Put16(std::string& out, std::size_t at, int v) {
  Put8(out, at, v);
  Put8(out, at + 1, v >> 8);
}
void Put32(std::string& out, std::size_t at, long v) {
  Put16(out, at, static_cast<int>(v & 0xFFFF));
  Put16(out, at + 2, static_cast<int>((v >> 16) & 0xFFFF));
}
void Append16(std::string& out, int v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Append32(std::string& out, long v) {
  Append16(out, static_cast<int>(v & 0xFFFF));
  Append16(out, static_cast<int>((v >> 16) & 0xFFFF));
}
// Pads with zeros up to the next multiple of unit: 113 becomes 128 for 16, and 128 stays as it is.
void AlignTo(std::string& out, std::size_t unit) {
  out.resize((out.size() + unit - 1) / unit * unit, '\0');
}

}  // namespace

// Offsets in the resource count from its own first byte, so the result can be placed anywhere in a
// file. The header goes in last, since it needs the total size and the widths gathered on the way.
std::string BuildFnt(const FntFace& face) {
  if (face.glyphs.empty() || face.pixel_height <= 0 || face.first_char + face.glyphs.size() > 256)
    throw std::invalid_argument("fnt: a face needs 1 to 256 glyphs and a pixel height");
  const int last_char = face.first_char + static_cast<int>(face.glyphs.size()) - 1;
  const int count = static_cast<int>(face.glyphs.size());
  int max_width = 0, width_bytes = 0;
  for (const FntGlyph& g : face.glyphs) {
    // The column loop below indexes bits without checks and relies on this exact size.
    if (g.width <= 0 || g.bits.size() != std::size_t((g.width + 7) / 8 * face.pixel_height))
      throw std::invalid_argument("fnt: a glyph's rows do not match its width and the height");
    max_width = std::max(max_width, g.width);
    width_bytes += (g.width + 7) / 8;
  }
  // The sum of the glyphs' row bytes is rounded up to an even number: widths 5 and 9 give 1 + 2 =
  // 3, stored as 4.
  width_bytes += width_bytes % 2;
  // The width of 'x' stands for the average; a face that does not reach code 120 uses its widest
  // glyph instead.
  const int x = 'x' - face.first_char;
  const int avg_width = x >= 0 && x < count ? face.glyphs[x].width : max_width;

  // Header, the character table (one entry more than glyphs), the face name, the bitmaps.
  const int table_size = (count + 1) * 4;
  // With 224 glyphs the table takes 225 * 4 = 900 bytes, so the name starts at 1018; a five-letter
  // name and its zero put the bitmaps at 1024.
  const int face_name_at = FNT_HEADER_SIZE + table_size;
  const int bits_at = face_name_at + static_cast<int>(face.family.size()) + 1;
  std::string out(bits_at, '\0');
  std::vector<int> offsets;
  for (const FntGlyph& g : face.glyphs) {
    offsets.push_back(static_cast<int>(out.size()));
    // A glyph 12 wide and 2 high holds a0 a1 b0 b1 by rows and is written as a0 b0 a1 b1.
    const int pitch = (g.width + 7) / 8;
    // Stored column by column: each 8-pixel column from top to bottom.
    for (int col = 0; col < pitch; ++col)
      for (int row = 0; row < face.pixel_height; ++row)
        out.push_back(char(g.bits[row * pitch + col]));
  }
  // The table's extra entry names the end of the bitmaps.
  offsets.push_back(static_cast<int>(out.size()));
  // Must come before the table is written, as each entry keeps its offset in 16 bits.
  if (out.size() > 0xFFFF) throw std::invalid_argument("fnt: a 2.0 face holds at most 64 KiB");

  Put16(out, 0, 0x0200);
  Put32(out, 2, static_cast<long>(out.size()));
  // Sixty bytes fill offsets 6 to 65; one more would run into the type field at 66.
  const std::string copyright = face.copyright.substr(0, 60);
  std::copy(copyright.begin(), copyright.end(), out.begin() + 6);
  Put16(out, 66, 0);  // raster
  Put16(out, 68, face.point_size);
  Put16(out, 70, face.resolution);
  Put16(out, 72, face.resolution);
  Put16(out, 74, face.ascent);
  Put16(out, 76, face.internal_leading);
  Put16(out, 78, face.external_leading);
  Put8(out, 80, face.italic ? 1 : 0);
  Put8(out, 81, 0);
  Put8(out, 82, 0);
  Put16(out, 83, face.weight);
  Put8(out, 85, face.charset);
  Put16(out, 86, 0);  // variable pitch
  Put16(out, 88, face.pixel_height);
  Put8(out, 90, (face.serif ? 0x10 : 0x20) | 1);  // roman or swiss, variable pitch
  Put16(out, 91, avg_width);
  Put16(out, 93, max_width);
  Put8(out, 95, face.first_char);
  Put8(out, 96, last_char);
  // Stored relative to first_char, so '?' in a face from 32 is 63 - 32 = 31. A code outside the
  // face is clamped to its first or last glyph.
  Put8(out, 97, std::clamp(face.default_char - face.first_char, 0, count - 1));
  Put8(out, 98, std::clamp(face.break_char - face.first_char, 0, count - 1));
  Put16(out, 99, width_bytes);
  Put32(out, 101, 0);  // no device name
  Put32(out, 105, face_name_at);
  Put32(out, 109, 0);
  Put32(out, 113, bits_at);
  Put8(out, 117, 0);
  // One step past the glyphs on purpose: the extra entry gets width 0 and the end offset.
  for (int i = 0; i <= count; ++i) {
    Put16(out, FNT_HEADER_SIZE + 4 * i, i < count ? face.glyphs[i].width : 0);
    Put16(out, FNT_HEADER_SIZE + 4 * i + 2, offsets[i]);
  }
  std::copy(face.family.begin(), face.family.end(), out.begin() + face_name_at);
  return out;
}

std::string BuildFon(const std::vector<FntFace>& faces, const std::string& module_name,
                     const std::string& description) {
  std::vector<std::string> fonts;
  for (const FntFace& face : faces) fonts.push_back(BuildFnt(face));

  // The font directory: the count, then per font its ordinal, its header and two names.
  std::string fontdir;
  Append16(fontdir, static_cast<int>(fonts.size()));
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    // The same number, from 1 up, is the font's resource id below; the two must stay in step.
    Append16(fontdir, static_cast<int>(i + 1));
    // The cut falls just before the bitmap offset, which BuildFnt stores at 113.
    fontdir += fonts[i].substr(0, FONTDIR_HEADER_SIZE);
    fontdir.push_back('\0');  // device name
    fontdir += faces[i].family;
    fontdir.push_back('\0');
  }

  // NE tables after the header, then the resources, each aligned to 1 << ALIGN_SHIFT.
  std::string tables;
  // Offsets in the NE header count from that header, and the tables follow it directly, so a
  // table's offset is 64 plus its position in the string.
  const std::size_t resource_table = NE_HEADER_SIZE;
  Append16(tables, ALIGN_SHIFT);
  // Skips the type's 8-byte head (type, count, reserved) to reach its first 12-byte entry, here at
  // 10. The fonts' entries start at 30 in the same way.
  const std::size_t fontdir_entry = tables.size() + 8;
  Append16(tables, RT_FONTDIR);
  Append16(tables, 1);
  Append32(tables, 0);
  tables.append(12, '\0');
  const std::size_t font_entries = tables.size() + 8;
  Append16(tables, RT_FONT);
  Append16(tables, static_cast<int>(fonts.size()));
  Append32(tables, 0);
  tables.append(12 * fonts.size(), '\0');
  Append16(tables, 0);  // end of the types
  tables.push_back(0);  // no resource names
  const std::size_t resident_names = resource_table + tables.size();
  // The length goes into a single byte, hence the cut at 255; the description is cut likewise.
  const std::string module = module_name.substr(0, 255);
  tables.push_back(static_cast<char>(module.size()));
  tables += module;
  Append16(tables, 0);
  tables.push_back(0);
  const std::size_t module_refs = resource_table + tables.size();
  // Both tables are empty and share one position.
  const std::size_t imported_names = module_refs;
  tables.push_back(0);
  const std::size_t entry_table = resource_table + tables.size();
  tables.append(2, '\0');
  const std::size_t nonresident_at = resource_table + tables.size();
  const std::string text = description.substr(0, 255);
  std::string nonresident;
  nonresident.push_back(static_cast<char>(text.size()));
  nonresident += text;
  Append16(nonresident, 0);
  nonresident.push_back(0);
  tables += nonresident;

  std::string out(MZ_HEADER_SIZE, '\0');
  out[0] = 'M';
  out[1] = 'Z';
  Put16(out, 0x18, 0x40);  // relocation table offset: a new-format executable
  Put32(out, 0x3C, MZ_HEADER_SIZE);
  const std::size_t ne = out.size();
  std::string header(NE_HEADER_SIZE, '\0');
  header[0] = 'N';
  header[1] = 'E';
  Put8(header, 2, 5);
  Put8(header, 3, 10);
  Put16(header, 0x04, static_cast<int>(entry_table));
  Put16(header, 0x06, 2);
  Put16(header, 0x0C, 0x8000);  // a library module
  Put16(header, 0x20, static_cast<int>(nonresident.size()));
  Put16(header, 0x22, NE_HEADER_SIZE);  // no segments
  Put16(header, 0x24, static_cast<int>(resource_table));
  Put16(header, 0x26, static_cast<int>(resident_names));
  Put16(header, 0x28, static_cast<int>(module_refs));
  Put16(header, 0x2A, static_cast<int>(imported_names));
  // Unlike its neighbours this offset counts from the start of the file, so ne is added.
  Put32(header, 0x2C, static_cast<long>(ne + nonresident_at));
  Put16(header, 0x32, ALIGN_SHIFT);
  Put8(header, 0x36, 2);  // Windows
  Put16(header, 0x3E, 0x0300);
  out += header;
  const std::size_t tables_at = out.size();
  out += tables;

  // Appends a resource on a 16-byte boundary and records its offset and length in its entry. If
  // out holds 200 bytes, 1000 more start at 208 and end padded at 1216, stored as 13 and 63.
  auto place = [&](const std::string& bytes, std::size_t entry) {
    AlignTo(out, std::size_t(1) << ALIGN_SHIFT);
    const std::size_t offset = out.size();
    out += bytes;
    AlignTo(out, std::size_t(1) << ALIGN_SHIFT);
    Put16(out, tables_at + entry, static_cast<int>(offset >> ALIGN_SHIFT));
    Put16(out, tables_at + entry + 2, static_cast<int>((out.size() - offset) >> ALIGN_SHIFT));
  };
  place(fontdir, fontdir_entry);
  Put16(out, tables_at + fontdir_entry + 4, FONTDIR_FLAGS);
  // The high bit marks an id given by number, as for the types.
  Put16(out, tables_at + fontdir_entry + 6, 0x8000 | 1);
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const std::size_t entry = font_entries + 12 * i;
    place(fonts[i], entry);
    Put16(out, tables_at + entry + 4, FONT_FLAGS);
    Put16(out, tables_at + entry + 6, 0x8000 | static_cast<int>(i + 1));
  }
  // Checked at the end because place keeps only the low 16 bits of an offset; below 1 MiB none of
  // them has been cut.
  if (out.size() >= (std::size_t(0x10000) << ALIGN_SHIFT))
    throw std::invalid_argument("fon: the faces do not fit the resource table's offsets");
  return out;
}

}  // namespace tools
