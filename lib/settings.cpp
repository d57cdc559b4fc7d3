/*
 * Stores numbered value-and-name pairs as fixed-length text records. Writing formats the whole
 * record and puts it at its number; reading fetches the raw bytes first and then parses them
 * leniently. No state is held between calls, since each access opens the file through a local
 * object. FirstMisalignedSettingsRecord is a separate check that record boundaries still fall on
 * line ends, which access by record number relies on.
 */
#include "lib/settings.h"

#include "lib/rounding.h"
#include "platform/files.h"
#include "platform/number_text.h"

namespace lib {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// Opens the settings file anew: nothing is kept between two accesses.
bool Reopen(const LibraryCommon& common, platform::RecordFile& file, bool create,
            std::string* error) {
  return file.Open(common.settings_file_name, SETTINGS_RECORD_LEN, create, error);
}

}  // namespace

std::string FormatSettingsRecord(float value, std::string_view name) {
  std::string record = platform::StandardNumberText(value);
  // Padding has to come before the cut below, because a plain resize would fill a short text with
  // null characters instead of blanks. A 4-character number gets 21 blanks.
  if (record.size() < SETTINGS_LABEL_COLUMN - 1) record.resize(SETTINGS_LABEL_COLUMN - 1, ' ');
  record.resize(SETTINGS_LABEL_COLUMN - 1);
  std::string field(name.substr(0, SETTINGS_NAME_WIDTH));
  field.resize(SETTINGS_NAME_WIDTH, ' ');
  record += field;
  record += "|\r\n";
  return record;
}

SettingsItem ParseSettingsRecord(std::string_view record) {
  SettingsItem item;
  size_t i = 0;
  while (i < record.size() && IsBlank(record[i])) ++i;
  const size_t start = i;
  while (i < record.size() && !IsBlank(record[i]) && record[i] != ',' && !IsLineEnd(record[i])) {
    ++i;
  }
  item.value = ToSingle(platform::ParseNumber(record.substr(start, i - start)));
  // The blanks after a number and one comma belong to it.
  while (i < record.size() && IsBlank(record[i])) ++i;
  // Only one comma is taken, so "1.5, Gain" and "1.5 Gain" read alike, while "1.5,,Gain" gives an
  // empty name.
  if (i < record.size() && record[i] == ',') ++i;

  while (i < record.size() && IsBlank(record[i])) ++i;
  const size_t name_start = i;
  while (i < record.size() && record[i] != ',' && !IsLineEnd(record[i])) ++i;
  std::string name(record.substr(name_start, i - name_start));
  // In a formatted record the name field is followed by the bar, so "Gain" is read as 4 letters,
  // 18 blanks and the bar. The cut to 22 removes the bar and must precede the trimming, which
  // would otherwise stop at it.
  if (name.size() > SETTINGS_NAME_WIDTH) name.resize(SETTINGS_NAME_WIDTH);
  while (!name.empty() && IsBlank(name.back())) name.pop_back();
  item.name = std::move(name);
  return item;
}

std::optional<std::string> ReadSettingsRecord(const LibraryCommon& common, int16_t item,
                                              std::string* error) {
  platform::RecordFile file;
  if (!Reopen(common, file, false, error)) return std::nullopt;
  // Tested after opening, so a missing file is reported as such first. It also keeps the offset
  // below from going negative.
  if (item < 1) {
    if (error) *error = common.settings_file_name + ": no record " + std::to_string(item);
    return std::nullopt;
  }
  std::optional<std::string> record = file.Read(item);
  if (!record) {
    // A last record cut short by an editor is read as far as it goes.
    const long offset = static_cast<long>(item - 1) * SETTINGS_RECORD_LEN;
    // Record 3 starts at offset 100, so a file of 130 bytes yields its last 30.
    const long size = file.Size();
    if (size > offset) record = file.ReadAt(offset, static_cast<size_t>(size - offset));
  }
  if (!record && error) {
    *error = common.settings_file_name + ": no record " + std::to_string(item);
  }
  return record;
}

std::optional<SettingsItem> ReadSettingsItem(const LibraryCommon& common, int16_t item,
                                             std::string* error) {
  std::optional<std::string> record = ReadSettingsRecord(common, item, error);
  if (!record) return std::nullopt;
  return ParseSettingsRecord(*record);
}

// On false, value and name keep what they held, so a caller may preset defaults.
bool ReadSettingsItem(const LibraryCommon& common, int16_t item, float& value, std::string& name) {
  std::optional<SettingsItem> read = ReadSettingsItem(common, item);
  if (!read) return false;
  value = read->value;
  name = std::move(read->name);
  return true;
}

bool WriteSettingsItem(const LibraryCommon& common, int16_t item, float value,
                       std::string_view name, std::string* error) {
  platform::RecordFile file;
  if (!Reopen(common, file, true, error)) return false;
  return file.Write(item, FormatSettingsRecord(value, name), error);
}

long FirstMisalignedSettingsRecord(const std::string& path) {
  const auto bytes = platform::ReadWholeFile(path);
  if (!bytes) return 0;
  const std::size_t len = SETTINGS_RECORD_LEN;
  // Steps over whole records only: 130 bytes are checked at the ends of records 1 and 2, and the
  // last 30 are ignored.
  for (std::size_t end = len; end <= bytes->size(); end += len) {
    if ((*bytes)[end - 2] != '\r' || (*bytes)[end - 1] != '\n') return static_cast<long>(end / len);
  }
  return 0;
}

}  // namespace lib
