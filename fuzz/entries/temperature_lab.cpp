#include "fuzz/entries/temperature_lab.h"

#include <vector>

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
  if (furnace) items.push_back({7, "TEMP CEILING"});
  return harness::SettingsBytes(items);
}

// The curve screen selects fonts 1, 3 and 4.
const std::string& TemperatureFontFile() {
  static const std::string bytes = tools::BuildFon(
      {tools::PatternFace("Fuzz", 8, 96, 1), tools::PatternFace("Fuzz", 10, 96, 2),
       tools::PatternFace("Fuzz", 12, 96, 3), tools::PatternFace("Fuzz", 14, 96, 4)},
      "FUZZ", "FONTRES fuzz");
  return bytes;
}

}  // namespace fuzz
