/*
 * Defines the constant screen tables of a cryostat and a furnace program, covering menu,
 * curve-file dialog and graph, and selects one of them for a given variant.
 */
#include "temperature/run_screens_variant.h"

#include "temperature/variant.h"

namespace temperature {

// Flags and texts must agree: page_values is 4 and slots 5 to 7 are empty, because this menu lists
// only the two temperatures and the two axis limits. The key bar likewise names no F3 or F4.
const RunScreensVariant TEVIKL_SCREENS{
    .menu =
        {
            .title = " *** Program  TEVIKL  ***",
            .purpose = {PURPOSE_LINE, " Measurement  of low temperature dependence",
                        " of susceptibility  using  BXM-5  and  TQ-5"},
            .key_bar = CRYOSTAT_KEY_BAR,
            .prompt = CRYOSTAT_PROMPT,
            .slots = {" F1  MAX. temperature [ -10 C to ambient temp.] :",
                      " F1  min. temperature is not selectable         :",
                      " F2  y axis min. susceptibility [SI]            :",
                      " F2  y axis MAX. susceptibility [SI]            :", "", "", ""},
            .page_values = 4,
            .furnace_limits = false,
            .ceiling_from_settings = false,
            .tmax_entry = EntryKind::Text,
            .tmax_prompt = "  ",
            .top_heat_rate = 3,
            .rate_change = false,
        },
    .dialog = CRYOSTAT_DIALOG,
    .graph = CRYOSTAT_GRAPH,
};

// Slot 1 stops at "50 to" because its end depends on the ceiling, which here comes from item 15: a
// stored 7 gives 700. The six page values are slots 1 to 6; slot 7 goes with rate_change.
const RunScreensVariant TEVIK_SCREENS{
    .menu =
        {
            .title = " *** Program  TEVIK  ***",
            .purpose = {PURPOSE_LINE, " Measurement  of temperature dependence",
                        " of susceptibility using BXM-5 and TQ-5"},
            .key_bar = FURNACE_KEY_BAR,
            .prompt = FURNACE_PROMPT,
            .slots = {" F1  MAX. temperature [50 to",
                      " F1  min. temperature [40 to 100 deg Celsius]       :",
                      " F2  y axis min. susceptibility [SI]                :",
                      " F2  y axis MAX. susceptibility [SI]                :",
                      " F3  heating rate [1=slow 2=medium 3=fast 4=extra]  :",
                      " F4  linger at tempmax [0 to 20 minutes]            :",
                      "     temperature point of changing heating rate "},
            .page_values = 6,
            .furnace_limits = true,
            .ceiling_from_settings = true,
            .tmax_entry = EntryKind::Numeric,
            .tmax_prompt = " ",
            .top_heat_rate = 4,
            .rate_change = true,
        },
    .dialog = FURNACE_DIALOG,
    .graph = FURNACE_GRAPH,
};

const RunScreensVariant& RunScreensOf(const TemperatureVariant& variant) {
  // A table set on the variant comes first, so a program can bring its own screens under any name.
  // That table must outlive the reference returned.
  if (variant.screens) return *variant.screens;
  if (variant.program_name == "TEVIKL") return TEVIKL_SCREENS;
  if (variant.program_name == "TEVIK") return TEVIK_SCREENS;
  return variant.unit == UnitKind::Cryostat ? TEVIKL_SCREENS : TEVIK_SCREENS;
}

}  // namespace temperature
