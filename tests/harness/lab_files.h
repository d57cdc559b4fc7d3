#pragma once
// The files a laboratory directory of the tests starts with, written byte for byte: settings
// records, PAFA.SAV, and any other file a test lays down or reads back whole.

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
