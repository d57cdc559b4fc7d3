// TEVIKL.SAV and TEVIK.SAV as any bytes, or the example file cut short or overwritten by hand:
// the loader either reads every item as a number or names the fault, a program start-up ends
// on its file screen before any port is opened, and a write of one item changes that record
// only or nothing at all.

#include <cmath>
#include <string>

#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"
#include "fuzz/entries/temperature_lab.h"
#include "lib/settings.h"
#include "temperature/program.h"
#include "temperature/settings.h"
#include "temperature/startup.h"
#include "temperature/variant.h"

namespace fuzz {

int FuzzTemperatureSettings(const uint8_t* data, std::size_t size) {
  EnterEmptyWorkDirectory();

  FuzzInput in(data, size);
  const uint8_t mode = in.Byte();
  const auto& variant = (mode & 1) ? temperature::TEVIKL_VARIANT : temperature::TEVIK_VARIANT;
  const int item = 1 + in.Byte() % 16;
  const float value = in.Float();
  std::string file;
  if (mode & 2) {
    file = TemperatureSettingsBytes(variant);
    while (in.Left() >= 3) {
      const std::size_t at = in.Word() % file.size();
      file[at] = static_cast<char>(in.Byte());
    }
    if (mode & 4) file.resize(in.Byte() * file.size() / 256);
  } else {
    file = std::string(in.Rest());
  }
  const std::string name(variant.settings_file_name);
  WriteFile(name, file);

  lib::LibraryCommon common;
  common.settings_file_name = name;
  temperature::TemperatureSettings settings;
  const temperature::SettingsLoad load =
      temperature::LoadTemperatureSettings(common, variant.settings_item_count, settings);
  if (load.fault == temperature::SettingsFault::None) {
    Check(file.size() >
              static_cast<std::size_t>(variant.settings_item_count - 1) * lib::SETTINGS_RECORD_LEN,
          "items read that the file does not hold");
    for (float v : {settings.etal, common.bulk_gain, settings.sensor_r0, settings.sensor_offset,
                    settings.sensor_a, settings.sensor_b, settings.sensor_c, settings.colour_flag,
                    common.range_scale_constant})
      Check(std::isfinite(v), "an item loaded as no number");
  } else {
    Check(load.item >= 1, "a fault that names no item");
  }

  // The program's start-up on that file: a fault ends it before the port opens.
  bool port_opened = false;
  FuzzRun run;
  run.keys().At(10, platform::Key::Char(platform::CHAR_ENTER));
  const RunEnd end = run.Run([&](platform::Runtime& rt) {
    temperature::TemperatureProgram program(
        rt, variant,
        [&](const std::string&, const platform::LineSettings&) -> platform::SerialPort& {
          port_opened = true;
          throw platform::ProgramEnd{2};
        });
    temperature::RunTemperatureProgram(program);
  });
  CheckScreen(run.screen());
  Check(end == RunEnd::ProgramEnd, "the start-up ended otherwise");
  if (load.fault != temperature::SettingsFault::None) {
    Check(!port_opened && run.exit_code() == 1, "a damaged file got past the start-up");
  }
  Check(ReadFile(name) == file, "the start-up changed the settings file");

  // One item written: that record alone changes, or nothing when the write is refused.
  std::string error;
  const bool written = temperature::WriteTemperatureItem(common, item, value, &error);
  CheckRecordWrite(file, ReadFile(name), item, written);
  return 0;
}

}  // namespace fuzz
