/*
 * Formats the lines of a curve file and reads back just enough to recognise one. The dialog writes
 * the header once through an open file, then AppendCurveLine opens the file by path for each
 * point, so the header must be there first. Line ends are added on writing, not by the formatting
 * functions.
 */
#include "temperature/curve_file.h"

#include <array>
#include <fstream>

#include "platform/files.h"
#include "platform/number_text.h"

namespace temperature {

std::string CurveFileHeader(std::string_view free_unit_name) {
  std::string name(free_unit_name);
  // The end of a long name is kept: "SPECIMEN12" becomes "ECIMEN12".
  if (name.size() > FREE_UNIT_WIDTH) name = name.substr(name.size() - FREE_UNIT_WIDTH);
  return std::string(CURVE_COLUMN_HEADS) + " " + std::string(FREE_UNIT_WIDTH - name.size(), ' ') +
         name;
}

std::string CurveLine(float temperature, float susceptibility_si, int run_seconds) {
  // The product is formed in single precision, as the value is held.
  float tsusc = susceptibility_si * 1e6f;
  // Nine values for the nine fields of the mask, in its order; 250E-06 SI is written as 250.0 in
  // the second.
  const std::array<double, 9> fields = {
      temperature, tsusc, 0, 0, 0, 0, 0, static_cast<double>(run_seconds), 0};
  return platform::FormatUsingList(CURVE_LINE_MASK, fields);
}

std::optional<std::string> ReadFirstLine(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Only the start of a line is read: a file without line ends (or a device) has no end.
  std::string line(FIRST_LINE_LIMIT, '\0');
  in.read(line.data(), static_cast<std::streamsize>(line.size()));
  // A file shorter than the limit ends the read early, so the buffer is cut to the characters that
  // arrived.
  line.resize(static_cast<std::size_t>(in.gcount()));
  if (line.empty()) return std::nullopt;
  if (std::size_t end = line.find('\n'); end != std::string::npos) line.resize(end);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool LooksLikeCurveFile(std::string_view first_line) {
  // The search is case-sensitive; the program's own header is recognised by "TEMP", as its "TIME"
  // does not match "time".
  return first_line.find("time") != std::string_view::npos ||
         first_line.find("TEMP") != std::string_view::npos;
}

bool WriteCurveFileHeader(platform::AppendFile& file, std::string_view free_unit_name,
                          std::string* error) {
  return file.Write(CurveFileHeader(free_unit_name) + "\r\n", error);
}

bool AppendCurveLine(const std::string& path, float temperature, float susceptibility_si,
                     int run_seconds, std::string* error) {
  platform::AppendFile file;
  if (!file.Open(path, /*truncate=*/false, error)) return false;
  return file.Write(CurveLine(temperature, susceptibility_si, run_seconds) + "\r\n", error);
}

}  // namespace temperature
