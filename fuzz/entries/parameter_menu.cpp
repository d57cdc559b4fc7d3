// The parameter menu with any keys (F1-F5 and typed entries): it returns after F5 or the
// program ends through Ctrl+Q; the settings file stays whole, and after F5 the furnace's
// limits, heating rate (but the extra rate 4, which is never saved) and linger time in memory
// are those on disk.

#include "temperature/parameter_menu.h"

#include <cmath>
#include <string>

#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"
#include "fuzz/entries/temperature_lab.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "temperature/program.h"
#include "temperature/settings.h"
#include "temperature/startup.h"

namespace fuzz {

// Runs the parameter menu on a settings file built for one of two variants, with up to 200 keys
// from the input followed by fixed keys that lead it to an end. Settings and axis limits are
// copied out inside the callback, because the program object lives only there. After a normal
// return the file is loaded again and compared with that copy; after a program end or a stall only
// the screen and the settings file are checked.
int FuzzParameterMenu(const uint8_t* data, std::size_t size) {
  EnterEmptyWorkDirectory();

  FuzzInput in(data, size);
  const uint8_t mode = in.Byte();
  const auto& variant = (mode & 1) ? temperature::TEVIKL_VARIANT : temperature::TEVIK_VARIANT;
  const std::string name(variant.settings_file_name);
  WriteFile(name, TemperatureSettingsBytes(variant, (mode & 2) != 0));

  FuzzRun run;
  double t = 0.5;
  for (int k = 0; k < 200 && !in.Empty(); ++k) {
    // The step is 0 to 1.5, so keys may fall at the same time as well as apart.
    t += (in.Byte() % 16) * 0.1;
    run.keys().At(t, KeyFrom(in));
  }
  // Ten rounds of Enter, then F5 two later, run from t + 10 to t + 57. Enter comes first to finish
  // an entry that may still be open, and Ctrl+Q at t + 100 follows them all.
  for (int k = 0; k < 10; ++k) {
    run.keys().At(t + 10 + 5 * k, platform::Key::Char(platform::CHAR_ENTER));
    run.keys().At(t + 12 + 5 * k, platform::Key::Function(5));
  }
  run.keys().At(t + 100, platform::Key::Char(platform::CHAR_CTRL_Q));

  bool returned = false;
  temperature::TemperatureSettings kept;
  float y_min = 0, y_max = 0;
  const RunEnd end = run.Run([&](platform::Runtime& rt) {
    temperature::TemperatureProgram program(rt, variant, {});
    const auto load = temperature::LoadTemperatureSettings(
        program.common, variant.settings_item_count, program.settings);
    Check(load.fault == temperature::SettingsFault::None, "the laboratory's settings");
    program.rate_change_temperature =
        temperature::ComputeRateChangeTemperature(program.settings.tmax, program.settings.tmin);
    rt.events().BindCtrlQ([&program] { temperature::ExitProgram(program); });
    rt.events().SetCtrlQState(platform::KeyState::Enabled);
    temperature::ParameterMenu(program);
    // Reached only when the menu returns normally; otherwise the copies keep their initial values
    // and must not be compared.
    returned = true;
    kept = program.settings;
    y_min = program.y_axis_min;
    y_max = program.y_axis_max;
  });
  DumpIfAsked(run, returned ? "menu left" : "program end");
  CheckScreen(run.screen());
  Check(end == RunEnd::Returned || end == RunEnd::ProgramEnd || end == RunEnd::Stalled,
        "the menu ended otherwise");
  CheckSettingsFile(name);
  if (!returned) return 0;
  Check(std::isfinite(y_min) && std::isfinite(y_max), "an axis limit that is no number");
  // A fresh common block and settings object make the comparison rest on the file, not on values
  // left from the run.
  lib::LibraryCommon common;
  common.settings_file_name = name;
  temperature::TemperatureSettings on_disk;
  const auto reload =
      temperature::LoadTemperatureSettings(common, variant.settings_item_count, on_disk);
  Check(reload.fault == temperature::SettingsFault::None, "the menu damaged the settings file");
  if (variant.unit == temperature::UnitKind::Furnace) {
    Check(on_disk.tmax == kept.tmax && on_disk.tmin == kept.tmin, "limits not as saved");
    // The extra rate 4 holds for this run only.
    if (kept.heat_rate != 4)
      Check(on_disk.heat_rate == kept.heat_rate, "heating rate not as saved");
    Check(on_disk.linger_minutes == kept.linger_minutes, "linger time not as saved");
    Check(kept.tmin < kept.tmax, "a minimum at or above the maximum");
  }
  return 0;
}

}  // namespace fuzz
