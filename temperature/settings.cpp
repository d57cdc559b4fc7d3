/*
 * Moves values between the settings file and memory by item number, which is also the record
 * number in the file. LoadTemperatureSettings first checks that the lines still fall on records,
 * then reads, tests and stores one item at a time until a fault. Store spreads the values over
 * TemperatureSettings and the shared LibraryCommon. WriteTemperatureItem makes the same alignment
 * check before it replaces a single record, so neither direction works on a shifted file.
 */
#include "temperature/settings.h"

#include <cmath>

#include "lib/rounding.h"
#include "lib/settings.h"
#include "platform/files.h"
#include "platform/number_text.h"

namespace temperature {

// Item n must stay at index n - 1: the loader and the writer index the table that way, and the
// loader then uses the item field as the record number and to choose the target in Store.
const std::array<TemperatureItem, TEMPERATURE_ITEM_COUNT> TEMPERATURE_ITEMS{{
    {1, "", "serial port", ItemKind::Integer},
    {2, "ETAL", "calibration standard", ItemKind::Single},
    {3, "GAIN", "gain", ItemKind::Single},
    {4, "TEMPMAX", "maximum temperature", ItemKind::Integer},
    {5, "TEMPMIN", "minimum temperature", ItemKind::Integer},
    {6, "HEAT RATE", "heating rate", ItemKind::Integer},
    {7, "LINGER", "linger minutes", ItemKind::Integer},
    {8, "", "sensor R0", ItemKind::Single},
    {9, "", "sensor offset", ItemKind::Single},
    {10, "", "sensor A", ItemKind::Single},
    {11, "", "sensor B", ItemKind::Single},
    {12, "", "sensor C", ItemKind::Single},
    {13, "", "colour flag", ItemKind::Single},
    {14, "", "range scale constant", ItemKind::Single},
    {15, "", "temperature ceiling", ItemKind::Single},
}};

namespace {

// The value field of a record: leading blanks skipped, up to a blank, comma or line end.
bool ValueIsNumber(std::string_view record, double& value) {
  std::size_t i = record.find_first_not_of(" \t");
  if (i == std::string_view::npos) return false;
  const std::size_t end = record.find_first_of(" \t,\r\n", i);
  // An end of npos takes the rest of the record. A field such as "  12.5  ETAL" yields "12.5"; the
  // text after it is not looked at.
  const std::string_view token = record.substr(i, end == std::string_view::npos ? end : end - i);
  return platform::ParseNumberStrict(token, value) && std::isfinite(value);
}

void Store(const TemperatureItem& item, float value, lib::LibraryCommon& common,
           TemperatureSettings& s) {
  // Used only by the integer items. Halves go to the even number, so 2.5 is stored as 2 and 3.5 as
  // 4.
  const int16_t whole = lib::RoundToInt16(value);
  switch (item.item) {
    case 1:
      s.com_port = whole;
      break;
    case 2:
      s.etal = value;
      break;
    case 3:
      common.bulk_gain = value;
      break;
    case 4:
      s.tmax = whole;
      break;
    case 5:
      s.tmin = whole;
      break;
    case 6:
      s.heat_rate = whole;
      break;
    case 7:
      s.linger_minutes = whole;
      break;
    case 8:
      s.sensor_r0 = value;
      break;
    case 9:
      s.sensor_offset = value;
      break;
    case 10:
      s.sensor_a = value;
      break;
    case 11:
      s.sensor_b = value;
      break;
    case 12:
      s.sensor_c = value;
      break;
    case 13:
      s.colour_flag = value;
      break;
    case 14:
      common.range_scale_constant = value;
      break;
    case 15:
      s.temp_ceiling = value;
      break;
    default:
      break;
  }
}

}  // namespace

SettingsLoad LoadTemperatureSettings(lib::LibraryCommon& common, int item_count,
                                     TemperatureSettings& settings) {
  SettingsLoad load;
  if (const long bad = lib::FirstMisalignedSettingsRecord(common.settings_file_name)) {
    load.fault = SettingsFault::Misaligned;
    // For this fault the field carries a line number, not an item number.
    load.item = static_cast<int>(bad);
    return load;
  }
  // The second bound keeps a larger item_count from indexing past the table.
  for (int n = 1; n <= item_count && n <= TEMPERATURE_ITEM_COUNT; ++n) {
    const TemperatureItem& item = TEMPERATURE_ITEMS[n - 1];
    std::string error;
    const auto record = lib::ReadSettingsRecord(common, item.item, &error);
    if (!record) {
      std::string open_error;
      // A second read, of record 1, tells the causes apart: if it succeeds, the file is there but
      // has no record for item n.
      const bool opens = lib::ReadSettingsRecord(common, 1, &open_error).has_value();
      load.fault = opens ? SettingsFault::MissingItem : SettingsFault::MissingFile;
      load.item = n;
      load.error = error;
      return load;
    }
    double value = 0;
    if (!ValueIsNumber(*record, value)) {
      load.fault = SettingsFault::DamagedItem;
      load.item = n;
      return load;
    }
    Store(item, lib::ToSingle(value), common, settings);
  }
  return load;
}

bool WriteTemperatureItem(const lib::LibraryCommon& common, int item, float value,
                          std::string* error) {
  if (item < 1 || item > TEMPERATURE_ITEM_COUNT) {
    if (error) *error = "no settings item " + std::to_string(item);
    return false;
  }
  const std::string& path = common.settings_file_name;
  // Records are addressed by position, so on a shifted file the write would overwrite parts of
  // neighbouring lines.
  if (const long bad = lib::FirstMisalignedSettingsRecord(path)) {
    if (error) *error = path + ": line " + std::to_string(bad) + " is not a 50-byte record";
    return false;
  }
  platform::RecordFile file;
  if (!file.Open(path, lib::SETTINGS_RECORD_LEN, false, error)) return false;
  const std::string_view name = TEMPERATURE_ITEMS[item - 1].name;
  return file.Write(item, lib::FormatSettingsRecord(value, name), error);
}

int16_t ComputeRateChangeTemperature(int16_t tmax, int16_t tmin) {
  // With tmax 700 and tmin 40 this is 40 + 0.7 * 660 = 502, then 50.2, rounded to 50, so the
  // result is 500. With both at 45 the 4.5 goes to 4 and the result is 40.
  const int span = tmax - tmin;
  const double n = lib::RoundHalfEven((tmin + 0.7f * static_cast<float>(span)) / 10.0f);
  return lib::RoundToInt16(10 * n);
}

}  // namespace temperature
