// The overwrite test's read of an existing file's first line, with any bytes as that file: it
// ends, gives no line end inside the line, and finds a curve file only by its heads.

#include <string>

#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"
#include "temperature/curve_file.h"

namespace fuzz {

int FuzzCurveFirstLine(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const std::string bytes(in.Rest());
  const std::string path = WorkDirectory() + "/FIRST.cur";
  WriteFile(path, bytes);
  const auto line = temperature::ReadFirstLine(path);
  if (bytes.empty()) {
    Check(!line.has_value(), "a line read from an empty file");
    return 0;
  }
  Check(line.has_value() || bytes[0] == '\n', "the first line of a file not read");
  if (!line) return 0;
  Check(line->find('\n') == std::string::npos, "a line end inside the first line");
  Check(bytes.compare(0, line->size(), *line) == 0, "the first line is not the file's start");
  const bool curve = temperature::LooksLikeCurveFile(*line);
  Check(
      curve == (line->find("TEMP") != std::string::npos || line->find("time") != std::string::npos),
      "a curve file taken for another, or the reverse");
  const std::string header = temperature::CurveFileHeader("  NONAME") + "\r\n";
  const std::string header_line = temperature::CurveFileHeader("  NONAME");
  if (bytes.compare(0, header.size(), header) == 0)
    Check(*line == header_line && curve, "a curve file's own header not recognised");
  return 0;
}

}  // namespace fuzz
