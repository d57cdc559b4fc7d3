#pragma once
// The files a laboratory directory of the tests starts with, written byte for byte: settings
// records, PAFA.SAV, any other file a test lays down or reads back, and the little-endian
// fields of binary files.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/pafa_file.h"
#include "lib/settings.h"

namespace harness {

struct SettingsItem {
  float value;
  std::string name;
};

inline void WriteBytes(const std::string& file_name, const std::string& bytes) {
  std::ofstream out(file_name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadBytes(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Little-endian fields of a file's bytes, read apart from the program's own decoding.
// A file's lines without their CR LF; a last line without one is marked "<no CR LF>".
inline std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(at) + "<no CR LF>");
      break;
    }
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

inline float SingleAt(const std::string& b, std::size_t at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(b[at + i])) << (8 * i);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

inline int16_t Int16At(const std::string& b, std::size_t at) {
  return int16_t(uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8)));
}

inline std::string SettingsBytes(const std::vector<SettingsItem>& items) {
  std::string bytes;
  for (const auto& item : items) bytes += lib::FormatSettingsRecord(item.value, item.name);
  return bytes;
}

// PAFA.SAV with both sections valid: P1-P4 12, 0, 12, 0; P5 `p5`; P6 10; L, F, P and Pj.
inline std::string PafaBytes(float p5 = 0) {
  std::string bytes;
  for (float p : {12.0f, 0.0f, 12.0f, 0.0f, p5}) bytes += lib::FormatPafaWhole(p);
  bytes += lib::FormatPafaVolume(10);
  bytes += lib::PAFA_MARKER;
  for (float n : {9.0f, 13.0f, 4.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f})
    bytes += lib::FormatPafaWhole(n);
  bytes += lib::PAFA_MARKER;
  for (const char* name : {"L", "F", "P", "Pj", "0", "0", "0", "0"})
    bytes += lib::FormatPafaName(name);
  bytes += lib::PAFA_MARKER;
  return bytes;
}

}  // namespace harness
