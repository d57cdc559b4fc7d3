/*
 * Builds the settings and font bytes that a temperature program starts from, scripts the
 * operator's keys and checks what a finished run leaves behind. The curve file's name ties the
 * last two together: the script types "FZ", and the end check looks for that name with the
 * extension of the unit. The variant's unit kind also decides the temperature limits and the
 * number of settings items.
 */
#include "fuzz/entries/temperature_lab.h"

#include <vector>

#include "temperature/curve_file.h"
#include "tests/harness/lab_files.h"
#include "tools/fon_file.h"
#include "tools/pattern_face.h"

namespace fuzz {

std::string TemperatureSettingsBytes(const temperature::TemperatureVariant& variant, bool colour) {
  const bool furnace = variant.unit == temperature::UnitKind::Furnace;
  std::vector<harness::SettingsItem> items = {{1, "COMPORT"},
                                              {0.025f, "ETAL"},
                                              {1.04f, "GAIN"},
                                              {furnace ? 700.0f : 20.0f, "TEMPMAX"},
                                              {furnace ? 40.0f : -190.0f, "TEMPMIN"},
                                              {2, "HEAT RATE"},
                                              {0, "LINGER"},
                                              {100, "SENSOR R0"},
                                              {0, "SENSOR OFFSET"},
                                              {0.0039083f, "SENSOR A"},
                                              {-5.775e-7f, "SENSOR B"},
                                              {-4.183e-12f, "SENSOR C"},
                                              {colour ? 1.0f : 0.0f, "COLOUR"},
                                              {1, "RANGE CONSTANT"}};
  // A cryostat's file has fourteen items. The furnace's fifteenth goes last, so that the shared
  // ones keep their positions.
  if (furnace) items.push_back({7, "TEMP CEILING"});
  return harness::SettingsBytes(items);
}

// The curve screen selects fonts 1, 3 and 4.
const std::string& TemperatureFontFile() {
  // Built on the first call and kept, so later runs in the same process reuse the bytes and the
  // returned reference stays valid.
  static const std::string bytes = tools::BuildFon(
      {tools::PatternFace("Fuzz", 8, 96, 1), tools::PatternFace("Fuzz", 10, 96, 2),
       tools::PatternFace("Fuzz", 12, 96, 3), tools::PatternFace("Fuzz", 14, 96, 4)},
      "FUZZ", "FONTRES fuzz");
  return bytes;
}

void ScriptTemperatureOperator(FuzzRun& run, FuzzInput& in, bool start_run,
                               std::string_view unit_keys, double closing_after_s) {
  // These keys wait for text on the screen instead of a fixed time, so they hold however long the
  // program takes to reach each question.
  if (start_run) {
    run.keys().When(25, 1, "F1:temp", platform::Key::Function(5));
    run.keys().When(1, 1, "Output path", "\r");
    // With `unit_keys` "S\r" this types FZ, Enter, S, Enter; CheckTemperatureRunEnd expects the
    // same file name.
    run.keys().Type(0, "FZ\r" + std::string(unit_keys));
    run.keys().When(25, 34, "START", platform::Key::Function(5));
  }
  const double t = ScheduleInputKeys(run, in, 0.25);
  const double closing = t + closing_after_s;
  // If the last input key falls at 100 s and `closing_after_s` is 60, Enter comes at 160, 190 and
  // so on to 730 s, and Ctrl+Q at 175, 205 and so on to 745 s.
  for (int k = 0; k < 20; ++k) {
    run.keys().At(closing + 30 * k, platform::Key::Char(platform::CHAR_ENTER));
    run.keys().At(closing + 15 + 30 * k, platform::Key::Char(platform::CHAR_CTRL_Q));
  }
}

void CheckTemperatureRunEnd(FuzzRun& run, RunEnd end,
                            const temperature::TemperatureVariant& variant, bool run_log) {
  // The dump comes before the checks, so that a failing check cannot keep it from being made.
  DumpIfAsked(run, end == RunEnd::ProgramEnd ? "program end" : "program waits");
  CheckScreen(run.screen());
  CheckTemperatureShown(run.screen());
  Check(end == RunEnd::ProgramEnd || end == RunEnd::Stalled,
        "a screen outcome escaped the program, or the program returned");
  // A stalled run is still waiting for a key and has no exit code to judge.
  if (end == RunEnd::ProgramEnd) Check(run.exit_code() == 0 || run.exit_code() == 1, "exit code");
  CheckSettingsFile(std::string(variant.settings_file_name));
  if (run_log) CheckRunLog(std::string(variant.run_log_name));
  CheckCurveFile(variant.unit == temperature::UnitKind::Cryostat ? "FZ.clw" : "FZ.cur");
}

}  // namespace fuzz
