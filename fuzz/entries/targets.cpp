/*
 * Maps each target's name to its entry function through one constant table, which Targets() hands
 * out whole and FindTarget searches from the front. The table lasts as long as the program, so the
 * span and the returned pointer stay valid without a copy.
 */
#include "fuzz/entries/targets.h"

#include <array>

namespace fuzz {
namespace {

// The array's length is deduced from the list, so a new entry needs no count changed.
constexpr std::array TARGETS{
    Target{"number_text", FuzzNumberText},
    Target{"line_entry", FuzzLineEntry},
    Target{"marked_input", FuzzMarkedInput},
    Target{"settings_record", FuzzSettingsRecord},
    Target{"pafa_file", FuzzPafaFile},
    Target{"sample_block", FuzzSampleBlock},
    Target{"arvik_link", FuzzArvikLink},
    Target{"manvi_link", FuzzManviLink},
    Target{"geological_file", FuzzGeologicalFile},
    Target{"result_file", FuzzResultFile},
    Target{"text_viewer", FuzzTextViewer},
    Target{"raster_fonts", FuzzRasterFonts},
    Target{"tevikl_link", FuzzTeviklLink},
    Target{"tevik_link", FuzzTevikLink},
    Target{"sensor_conversion", FuzzSensorConversion},
    Target{"temperature_settings", FuzzTemperatureSettings},
    Target{"parameter_menu", FuzzParameterMenu},
    Target{"curve_first_line", FuzzCurveFirstLine},
    Target{"interface_reply", FuzzInterfaceReply},
    Target{"older_link", FuzzOlderLink},
};

}  // namespace

std::span<const Target> Targets() {
  return TARGETS;
}

const Target* FindTarget(std::string_view name) {
  // The loop takes references because the address returned must be that of the table's own
  // element.
  for (const Target& target : TARGETS)
    if (target.name == name) return &target;
  return nullptr;
}

}  // namespace fuzz
