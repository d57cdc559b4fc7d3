#pragma once
// A face of a bitmap font file that FreeType reads (PCF, BDF), as an FNT face: codes 32-255 of
// the Windows ANSI set looked up by their Unicode characters, each glyph cut to its advance.

#include <optional>
#include <string>

#include "tools/fon_file.h"

namespace tools {

// Nothing (and a message) when the file cannot be read or holds no bitmap face.
std::optional<FntFace> ReadBitmapFace(const std::string& file_name, const std::string& copyright,
                                      std::string* error);

}  // namespace tools
