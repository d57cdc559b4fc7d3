#pragma once
// TEVIKL.SAV and TEVIK.SAV: the item map of the temperature programs (item n = record n) and
// its loader. Items 3 (BulkGain) and 14 (RangeScaleConstant) live in LibraryCommon, the others
// here. Every item is checked when it is loaded, so a short or hand-damaged file is reported
// before anything is done with it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/library_common.h"

namespace temperature {

struct TemperatureSettings {
  int16_t com_port = 1;
  float etal = 0;
  int16_t tmax = 0;
  int16_t tmin = 0;
  int16_t heat_rate = 0;
  int16_t linger_minutes = 0;
  float sensor_r0 = 0;
  float sensor_offset = 0;
  float sensor_a = 0;
  float sensor_b = 0;
  float sensor_c = 0;
  float colour_flag = 0;
  float temp_ceiling = 0;
};

enum class ItemKind { Integer, Single };

struct TemperatureItem {
  int16_t item;
  std::string_view name;         // written with the value by the programs' own writers
  std::string_view description;  // for the damaged-file message
  ItemKind kind;
};

inline constexpr int TEMPERATURE_ITEM_COUNT = 15;
extern const std::array<TemperatureItem, TEMPERATURE_ITEM_COUNT> TEMPERATURE_ITEMS;

enum class SettingsFault {
  None,
  MissingFile,  // the file cannot be opened
  Misaligned,   // a line no longer falls on a 50-byte record
  MissingItem,  // the file ends before the item
  DamagedItem,  // the item's value is not a number
};

struct SettingsLoad {
  SettingsFault fault = SettingsFault::None;
  int item = 0;  // the item (or the line, for Misaligned) at fault
  std::string error;
};

// Reads items 1 to `item_count` in order into `settings` and `common`, integer items rounded
// halves to the even. At the first fault it stops; the items read so far are kept.
SettingsLoad LoadTemperatureSettings(lib::LibraryCommon& common, int item_count,
                                     TemperatureSettings& settings);

// Writes item `item` with its name into the existing file, in place; nothing else of the file
// is touched. False with a message when the file is missing (it is never created), no longer
// falls on 50-byte records, or cannot be written.
bool WriteTemperatureItem(const lib::LibraryCommon& common, int item, float value,
                          std::string* error);

// 10 x the integer nearest to (Tmin + 0.7 x (Tmax - Tmin)) / 10, halves to the even.
int16_t ComputeRateChangeTemperature(int16_t tmax, int16_t tmin);

}  // namespace temperature
