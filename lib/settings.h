#pragma once
// The settings file: fixed 50-byte text records, item n in record n.
//   bytes  1-25  the value in the standard printing of a single (sign place, digits, a blank),
//                blank-padded
//   bytes 26-47  the item name, blank-padded or cut to 22 characters
//   byte  48     "|"
//   bytes 49-50  CR LF
// The files are also edited by hand; reading follows the rules of numeric and string input so
// that hand-made records read as they look.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lib/library_common.h"

namespace lib {

inline constexpr int SETTINGS_RECORD_LEN = 50;
inline constexpr int SETTINGS_NAME_WIDTH = 22;
inline constexpr int SETTINGS_LABEL_COLUMN = 26;

struct SettingsItem {
  float value = 0;
  std::string name;
};

// The 50 bytes of a record.
std::string FormatSettingsRecord(float value, std::string_view name);
// Value and name of a record's bytes (any length; a short record reads as far as it goes).
SettingsItem ParseSettingsRecord(std::string_view record);

// The bytes of record `item` as stored (a last record cut short as far as it goes), reopening
// the file; nullopt when the file cannot be opened or does not hold the record.
std::optional<std::string> ReadSettingsRecord(const LibraryCommon& common, int16_t item,
                                              std::string* error = nullptr);

// Reads item `item` from the file named by common.settings_file_name, reopening the file on
// every call. nullopt when the file cannot be opened or does not hold the record: the caller
// decides (the programs' start-up probe shows the missing-file message).
std::optional<SettingsItem> ReadSettingsItem(const LibraryCommon& common, int16_t item,
                                             std::string* error = nullptr);
bool ReadSettingsItem(const LibraryCommon& common, int16_t item, float& value, std::string& name);

// Writes item `item`, replacing the record or extending the file (created when missing).
// False with a message when the file cannot be written.
bool WriteSettingsItem(const LibraryCommon& common, int16_t item, float value,
                       std::string_view name, std::string* error = nullptr);

// The first whole record of `path` that does not end in CR LF (1-based), or 0 when every whole
// record does. A file saved with other line ends, or a line made longer or shorter by hand, no
// longer falls on 50-byte records: reading it gives wrong values and writing into it would
// damage two lines at once. A last record cut short is allowed. A file that cannot be read
// gives 0 (the caller's probe reports it missing).
long FirstMisalignedSettingsRecord(const std::string& path);

}  // namespace lib
