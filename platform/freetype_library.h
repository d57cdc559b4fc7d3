#pragma once
// One FreeType library handle and owned faces, closed by their destructors.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

namespace platform {

struct FreeTypeLibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FreeTypeFaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FreeTypeLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, FreeTypeLibraryDeleter>;
using FreeTypeFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FreeTypeFaceDeleter>;

// A new library handle, null when FreeType cannot start.
FreeTypeLibrary OpenFreeType();
// Face `index` of a file (index -1 only counts the faces), null when FreeType refuses it.
FreeTypeFace OpenFace(FT_Library library, const std::string& file_name, long index);

}  // namespace platform
