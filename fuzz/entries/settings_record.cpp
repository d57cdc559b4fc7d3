// Settings records: any bytes as a hand-edited settings file, any record text, and a write of
// any value and name into such a file.

#include <cmath>
#include <string>

#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"
#include "lib/library_common.h"
#include "lib/settings.h"
#include "platform/number_text.h"

namespace fuzz {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The name a written record reads back as: the reader skips the blanks before the name and
// keeps 22 characters, the bar included when blanks were skipped.
std::string NameReadBack(std::string_view name) {
  std::string field(name.substr(0, lib::SETTINGS_NAME_WIDTH));
  field.resize(lib::SETTINGS_NAME_WIDTH, ' ');
  field += '|';
  std::size_t first = 0;
  while (first < field.size() && IsBlank(field[first])) ++first;
  std::string read = field.substr(first, lib::SETTINGS_NAME_WIDTH);
  while (!read.empty() && IsBlank(read.back())) read.pop_back();
  return read;
}

}  // namespace

int FuzzSettingsRecord(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const int16_t item = static_cast<int16_t>(static_cast<int8_t>(in.Byte()));
  const float value = in.Float();
  const std::string name(in.Bytes(in.Byte() % 40));
  const std::string file_bytes(in.Rest());

  // Any text as one record.
  const lib::SettingsItem parsed = lib::ParseSettingsRecord(file_bytes);
  Check(parsed.name.size() <= lib::SETTINGS_NAME_WIDTH, "a name longer than its field");

  lib::LibraryCommon common;
  common.settings_file_name = WorkDirectory() + "/FUZZ.SAV";
  WriteFile(common.settings_file_name, file_bytes);
  const long records = static_cast<long>(file_bytes.size() / lib::SETTINGS_RECORD_LEN);
  for (int16_t i = 0; i <= records + 1 && i <= 40; ++i) {
    const auto read = lib::ReadSettingsItem(common, i);
    Check(read.has_value() ==
              (i >= 1 && (i - 1) * lib::SETTINGS_RECORD_LEN < static_cast<long>(file_bytes.size())),
          "a record read that the file does not hold, or the reverse");
  }

  std::string error;
  const bool written = lib::WriteSettingsItem(common, item, value, name, &error);
  Check(written == (item >= 1), "write of a record number");
  const std::string after = ReadFile(common.settings_file_name);
  CheckRecordWrite(file_bytes, after, item, written);
  if (!written) return 0;
  const std::size_t begin = static_cast<std::size_t>(item - 1) * lib::SETTINGS_RECORD_LEN;
  Check(after.substr(begin, lib::SETTINGS_RECORD_LEN) == lib::FormatSettingsRecord(value, name),
        "the record written");

  const auto back = lib::ReadSettingsItem(common, item);
  Check(back.has_value(), "a written record cannot be read");
  if (std::isfinite(value)) {
    Check(platform::StandardNumberText(back->value) == platform::StandardNumberText(value),
          "value read back differs from the value written");
  }
  if (name.find_first_of(",\r\n\t") == std::string::npos)
    Check(back->name == NameReadBack(name), "name read back differs from the name written");
  return 0;
}

}  // namespace fuzz
