/*
 * Builds the screen tables and the measuring-cycle tables of four programs, each from a shared
 * helper plus the few values that differ. CryostatMenu and FurnaceMenu fill the menus, and
 * OlderCycle fills the cycles, where one cryostat flag settles heater form, heating check and
 * pre-run wait together. The tables are constant once built and are read through the extern
 * declarations in the header. The cycles hold pointers to the heater power tables rather than
 * copies.
 */
#include "iface/run_tables.h"

namespace iface {

namespace {

using temperature::CRYOSTAT_DIALOG;
using temperature::CRYOSTAT_KEY_BAR;
using temperature::CRYOSTAT_PROMPT;
using temperature::EntryKind;
using temperature::FURNACE_DIALOG;
using temperature::FURNACE_KEY_BAR;
using temperature::FURNACE_PROMPT;
using temperature::MenuVariant;
using temperature::RunCycleVariant;

// The slot texts are passed in because the two cryostat programs name different lowest
// temperatures. Four of the seven slots carry text, which is what page_values = 4 stands for; a
// new slot text needs that number raised too.
constexpr MenuVariant CryostatMenu(std::string_view title, std::string_view purpose_2,
                                   std::string_view purpose_3,
                                   std::array<std::string_view, 7> slots) {
  return {
      .title = title,
      .purpose = {temperature::PURPOSE_LINE, purpose_2, purpose_3},
      .key_bar = CRYOSTAT_KEY_BAR,
      .prompt = CRYOSTAT_PROMPT,
      .slots = slots,
      .page_values = 4,
      .furnace_limits = false,
      .ceiling_from_settings = false,
      .tmax_entry = EntryKind::Text,
      .tmax_prompt = " ",
      .top_heat_rate = 3,
      .rate_change = false,
  };
}

// The texts are padded to 47 characters so that the colons stand in one column. The seventh slot
// is empty, which leaves six filled ones to match page_values in FurnaceMenu.
constexpr std::array<std::string_view, 7> FURNACE_SLOTS = {
    " F1  MAX. temperature [50 to 700 deg Celsius] :",
    " F1  min. temperature [40 to 100 deg Celsius] :",
    " F2  y axis min. susceptibility [SI]          :",
    " F2  y axis MAX. susceptibility [SI]          :",
    " F3  heating rate [slow=1 medium=2 fast=3]    :",
    " F4  linger at tempmax [0 to 20 minutes]      :",
    ""};

constexpr MenuVariant FurnaceMenu(std::string_view title, std::string_view purpose_2,
                                  std::string_view purpose_3) {
  // The limits printed in FURNACE_SLOTS are plain text and set nothing, so a change here must be
  // repeated there. For example, top_heat_rate = 3 belongs with "fast=3" in the fifth slot.
  return {
      .title = title,
      .purpose = {temperature::PURPOSE_LINE, purpose_2, purpose_3},
      .key_bar = FURNACE_KEY_BAR,
      .prompt = FURNACE_PROMPT,
      .slots = FURNACE_SLOTS,
      .page_values = 6,
      .furnace_limits = true,
      .ceiling_from_settings = false,
      .tmax_entry = EntryKind::Numeric,
      .tmax_prompt = " ",
      .top_heat_rate = 3,
      .rate_change = false,
  };
}

// What the four share: no run-time limit, no calibration, the limits at columns 59 and 70.
constexpr RunCycleVariant OlderCycle(bool cryostat, bool stop_command,
                                     const temperature::CryostatPowerTable* cryostat_power,
                                     const temperature::FurnacePowerTable* furnace_power,
                                     int heat_column, int heat_digits) {
  // The cryostat flag must agree with the power table given: the cryostat form goes with a
  // non-null cryostat_power and the furnace form with a non-null furnace_power. The four calls
  // below pass nullptr for the other one.
  return {
      .heater = cryostat ? temperature::HeaterForm::CryostatEveryPass
                         : temperature::HeaterForm::FurnaceStep,
      .cryostat_power = cryostat_power,
      .furnace_power = furnace_power,
      .heat_column = heat_column,
      .heat_digits = heat_digits,
      .wait = {.start_at_threshold = false, .start_now_at_threshold = true, .row_blank_width = 79},
      .blank_row_1_each_pass = false,
      .run_time_limit = false,
      .heating_check = !cryostat,
      .limits_column = 59,
      .limits_as_printed = true,
      .stop_command = stop_command,
      .stop_blank_width = 70,
      .calibration = false,
      .calibration_above_zero_only = false,
      .pre_run_wait = cryostat,
      .whole_second_start = true,
  };
}

}  // namespace

const temperature::RunScreensVariant TEVIK45L_SCREENS{
    .menu =
        CryostatMenu(" *** Program  TEVIK45L  ***", " Measurement  of low temperature dependence",
                     " of susceptibility  using  BXM-4  and  TQ-5",
                     {" F1  MAX. temperature [-10 to ambient temperature] :",
                      " F1  min. temperature  is not selectable           :",
                      " F2  y axis min. susceptibility [SI]               :",
                      " F2  y axis MAX. susceptibility [SI]               :", "", "", ""}),
    .dialog = CRYOSTAT_DIALOG,
    .graph = temperature::CRYOSTAT_GRAPH,
};

// "-192" is one character longer than the "-10" of TEVIK45L, so the other three texts carry one
// more blank to keep the colons in line.
const temperature::RunScreensVariant TEVIK44L_SCREENS{
    .menu = CryostatMenu(" *** Program  TEVIK44L  ***",
                         " Measurement   of  low  temperature   dependence",
                         " of susceptibility using BXM-4 and TQ-4 cryostat",
                         {" F1  MAX. temperature [-192 to ambient temperature] :",
                          " F1  min. temperature  is not selectable            :",
                          " F2  y axis min. susceptibility [SI]                :",
                          " F2  y axis MAX. susceptibility [SI]                :", "", "", ""}),
    .dialog = CRYOSTAT_DIALOG,
    .graph = temperature::CRYOSTAT_GRAPH,
};

// Both furnace programs use the same slots, dialog and graph; their screens differ in the title
// and the two purpose lines.
const temperature::RunScreensVariant TEVIK44_SCREENS{
    .menu =
        FurnaceMenu(" *** Program  TEVIK44 ***", " Measurement  of  high  temperature  dependence",
                    " of susceptibility using BXM-4 and TQ-4 furnace"),
    .dialog = FURNACE_DIALOG,
    .graph = temperature::OLDER_FURNACE_GRAPH,
};

const temperature::RunScreensVariant TEVIK45_SCREENS{
    .menu = FurnaceMenu(" *** Program  TEVIK45  ***", " Measurement  of temperature dependence",
                        " of susceptibility using BXM-4 and TQ-5"),
    .dialog = FURNACE_DIALOG,
    .graph = temperature::OLDER_FURNACE_GRAPH,
};

const RunCycleVariant TEVIK45L_RUN_CYCLE =
    OlderCycle(true, true, &temperature::TEVIK45L_CRYOSTAT_POWER, nullptr, 48, 3);
const RunCycleVariant TEVIK44L_RUN_CYCLE =
    OlderCycle(true, false, &temperature::TEVIK44L_CRYOSTAT_POWER, nullptr, 48, 3);
// A fourth digit is paid for by starting one column further left: 47 + 4 = 48 + 3 = 51, so the sum
// of column and digits is the same in all four calls. Change the two numbers together.
const RunCycleVariant TEVIK44_RUN_CYCLE =
    OlderCycle(false, false, nullptr, &temperature::TEVIK44_FURNACE_POWER, 47, 4);
const RunCycleVariant TEVIK45_RUN_CYCLE =
    OlderCycle(false, true, nullptr, &temperature::TEVIK45_FURNACE_POWER, 48, 3);

}  // namespace iface
