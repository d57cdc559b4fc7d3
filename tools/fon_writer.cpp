// fon-writer: writes a Windows raster font file (.FON) from bitmap font files.
//
//   fon-writer --output FILE [--module NAME] [--copyright TEXT] SOURCE...
//
// Each SOURCE (a PCF or BDF file, gzip-compressed or not) becomes one face, in the order given.
// The file is written beside its final name and then renamed, so a reader never sees half of
// it.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/bitmap_source.h"
#include "tools/fon_file.h"

int main(int argc, char** argv) {
  std::string output, module = "FONTS", copyright;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--output" || arg == "--module" || arg == "--copyright") && i + 1 < argc) {
      (arg == "--output" ? output : arg == "--module" ? module : copyright) = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      std::puts("fon-writer --output FILE [--module NAME] [--copyright TEXT] SOURCE...");
      return 0;
    } else {
      sources.push_back(arg);
    }
  }
  if (output.empty() || sources.empty()) {
    std::fputs("fon-writer: needs --output FILE and at least one SOURCE (see --help)\n", stderr);
    return 2;
  }
  std::vector<tools::FntFace> faces;
  std::string description = "FONTRES 100,75,75 : ";
  for (const std::string& source : sources) {
    std::string error;
    auto face = tools::ReadBitmapFace(source, copyright, &error);
    if (!face) {
      std::fprintf(stderr, "fon-writer: %s\n", error.c_str());
      return 1;
    }
    description += (faces.empty() ? face->family + " " : ", ") + std::to_string(face->point_size);
    faces.push_back(std::move(*face));
  }
  try {
    const std::string bytes = tools::BuildFon(faces, module, description);
    // Two build folders may write the same file at once: each through a name of its own.
    const std::string temporary = output + ".part" + std::to_string(::getpid());
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!out.flush()) {
        std::fprintf(stderr, "fon-writer: cannot write %s\n", temporary.c_str());
        return 1;
      }
    }
    std::filesystem::rename(temporary, output);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fon-writer: %s\n", e.what());
    return 1;
  }
  return 0;
}
