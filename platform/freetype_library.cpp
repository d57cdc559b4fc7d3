/*
 * Turns FreeType's nonzero error codes into null owners; release each face before its library,
 * since FT_Done_FreeType also destroys the faces opened from it.
 */
#include "platform/freetype_library.h"

namespace platform {

FreeTypeLibrary OpenFreeType() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  return FreeTypeLibrary(library);
}

FreeTypeFace OpenFace(FT_Library library, const std::string& file_name, long index) {
  FT_Face face = nullptr;
  if (!library || FT_New_Face(library, file_name.c_str(), index, &face) != 0) return nullptr;
  return FreeTypeFace(face);
}

}  // namespace platform
