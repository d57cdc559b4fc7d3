/*
 * Assembles the tables of the four older programs in layers. OlderLink makes the link settings,
 * Older wraps them in a temperature table together with screens, run cycle and set-up hooks, and
 * the exported tables at the end refer to that table and add what only these programs have. The
 * hooks SetUpInterfaceUnit and InitTq4Unit receive the running program and use OlderOf to get from
 * its temperature table back to the older one. That lookup goes by address, so the program must
 * refer to these very tables and not to copies.
 */
#include "iface/variant.h"

#include "iface/run_tables.h"
#include "iface/unit_setup.h"

namespace iface {

namespace {

using temperature::TemperatureVariant;
using temperature::UnitInit;
using temperature::UnitKind;

constexpr std::string_view LONG_TIMEOUT_TQ5[] = {"#", "m"};
constexpr std::string_view LONG_TIMEOUT_TEVIK44L[] = {"#", "G"};
// TEVIK44 sends "*" through SendCommand, so the command is listed here. TEVIK44L writes "*" itself
// in InitTq4Unit and sets its own timeout there.
constexpr std::string_view LONG_TIMEOUT_TEVIK44[] = {"*", "G"};

// The list is searched for the reply as a substring, so any fragment of it counts as an
// acknowledgement. Keep the blank that opens the second literal: the two are joined into one
// string, and it separates the entries.
constexpr std::string_view STATUS_LIST_TEVIK45L =
    "** BELT DISABLE ** STOP ** LEVEL SET ** Cool test OFF"
    " ** BXM-4 IS READY ** TQ-5 READY ** COOLING IS OK";
constexpr std::string_view STATUS_LIST_TEVIK45 =
    "** BELT DISABLE ** STOP ** LEVEL SET"
    " ** BXM-4 IS READY ** TQ-5 READY ** COOLING IS OK ** Cool test ON";
// Both "OK" and "U" are found in this one string.
constexpr std::string_view STATUS_LIST_TQ4 = "OK U";

// The last command differs between the two programs, XC0 here and XC1 below, and goes with the
// "Cool test OFF" or "Cool test ON" entry of the program's status list. Change the command and the
// list together.
constexpr SetUpStep SETUP_TEVIK45L[] = {{"u", true, true}, {"&", true, true}, {"XC0", true, false}};
constexpr SetUpStep SETUP_TEVIK45[] = {
    {"u", true, true}, {"&", true, false}, {"XC1", false, false}};

constexpr std::string_view SENSOR_ADVICE = "Switch off the INTERFACE UNIT and check connection";
constexpr std::string_view FURNACE_COOLING_TITLE = "COOLING TEST LOOP  (timeout 10 min)  ";

constexpr temperature::CoolingTestForm TQ4_CRYOSTAT_COOLING = {
    .ok_reply = "OK",
    .ok_in_row = 5,
    .ok_text = "You can switch OFF cooling system",
    .ok_column = 40,
    .ok_clear_width = 35,
    .beep_on_ok = true,
    .bad_text = "E8 BAD COOLING",
};
constexpr temperature::CoolingTestForm TQ4_FURNACE_COOLING = {
    .ok_reply = "OK",
    .ok_in_row = 2,
    .ok_text = "Cooling is OK",
    .ok_column = 50,
    .ok_clear_width = 30,
    .beep_on_ok = false,
    .bad_text = "E8 BAD COOLING",
};

// What all four share; each table below names its own values.
constexpr bridge_link::TemperatureLinkVariant OlderLink(
    std::string_view settings_file_name, std::string_view rs232_advice,
    std::string_view unexpected_advice, std::string_view status_list,
    std::string_view bad_cooling_reply, std::span<const std::string_view> long_commands,
    bridge_link::FatalErrorForm fatal_form, bool tq4) {
  // The tq4 flag switches the greeting command, its expected reply, its display and the fixed
  // reply length as one set. Length 2 fits the " C" and " N" answers that SelectCoolingTest
  // compares; with another length those comparisons could not match.
  return {
      .settings_file_name = settings_file_name,
      .rs232_advice = rs232_advice,
      .unexpected_advice = unexpected_advice,
      .status_list = status_list,
      .bad_cooling_reply = bad_cooling_reply,
      .long_timeout_commands = long_commands,
      .short_reply_timeout = 5,
      .long_reply_timeout = 40,
      .rezero_timeout = 0,
      .max_command_retries = 0,
      .retry_counting = bridge_link::RetryCounting::PerCommand,
      .silent_rezero_first = false,
      .rezero_blank_width = 0,
      .fatal_form = fatal_form,
      .log_illegal_message = false,
      .greeting_command = tq4 ? "=S" : "t",
      .greeting_reply = tq4 ? "00.0" : "** BELT DISABLE  ",
      .greeting_display = tq4,
      .fixed_reply_length = tq4 ? 2 : 1,
      .resend_after_receive_error = false,
  };
}

// The unit kind and tq4 are independent choices: the first sets file name, waits, resistance limit
// and temperature range, the second the sensor divisor, the initialisation hook and the cooling
// form. The link is built separately by the caller, so its tq4 flag and settings file name have to
// be given the same way, for example "TEVIKL.SAV" for a cryostat in both places.
constexpr TemperatureVariant Older(std::string_view name, UnitKind unit,
                                   bridge_link::TemperatureLinkVariant link,
                                   std::string_view banner_title, int banner_column, bool tq4,
                                   const temperature::RunScreensVariant& screens,
                                   const temperature::RunCycleVariant& run_cycle) {
  const bool cryostat = unit == UnitKind::Cryostat;
  // Two fields are decided by comparing the program name: cryostat_check holds for TEVIK45L alone,
  // and cooling_test_at_start for all but TEVIK44L. Renaming a program would therefore change its
  // behaviour without any compile error. The TQ-5 programs get a null init_temperature_unit and a
  // default cooling form.
  return {
      .program_name = name,
      .unit = unit,
      .settings_file_name = cryostat ? "TEVIKL.SAV" : "TEVIK.SAV",
      .settings_item_count = 13,
      .run_log_name = "",
      .run_log_before_banner = false,
      .line = platform::LINE_300_7E1,
      .link = link,
      .banner_title = banner_title,
      .banner_column = banner_column,
      .version = "Version 5.2",
      .bridge_setup_commands = {},
      .unit_setup_command = "",
      .unit_setup_before_zeroing = false,
      .zeroing = false,
      .wait_after_zeroing_s = 0,
      .unit_init = cryostat ? UnitInit::CryostatXp1 : UnitInit::FurnaceHash,
      .ready_wait_s = cryostat ? 2.0f : 3.0f,
      .sensor_test_wait_s = cryostat ? 2.0f : 3.0f,
      .cooling_test_title = cryostat ? "" : FURNACE_COOLING_TITLE,
      .temperature_timeout_s = 5,
      .sensor_divisor = tq4 ? 8.0f : 10.0f,
      .sensor_min_resistance = cryostat ? 10.0f : 19.0f,
      .sensor_c_term = cryostat,
      .has_max_temperature = cryostat,
      .max_temperature = cryostat ? 50.0f : 0.0f,
      .sensor_error_advice = SENSOR_ADVICE,
      .heater_timeout_s = 10,
      .heater_off_timeout_s = 20,
      .stop_timeout_s = 5,
      .heating_off_text = "Heating is switching off",
      .drain_after_heating_off = false,
      .cool_down_blank_width = 79,
      .has_rate_change = false,
      .set_up_bridge = SetUpInterfaceUnit,
      .init_temperature_unit = tq4 ? InitTq4Unit : nullptr,
      .cryostat_check = name == "TEVIK45L",
      .cooling_test_at_start = name != "TEVIK44L",
      .cooling = !tq4       ? temperature::CoolingTestForm{}
                 : cryostat ? TQ4_CRYOSTAT_COOLING
                            : TQ4_FURNACE_COOLING,
      .screens = &screens,
      .run_cycle = &run_cycle,
  };
}

// Older stores just the addresses of the screens and run-cycle tables, so it does not matter
// whether those, defined in another source file, are initialised before this one.
const TemperatureVariant TEVIK45L_TEMPERATURE =
    Older("TEVIK45L", UnitKind::Cryostat,
          OlderLink("TEVIKL.SAV", "Switch off and on the INTERFACE UNIT run program again",
                    "Switch off and on the INTERFACE UNIT and run TEVIK45L program again",
                    STATUS_LIST_TEVIK45L, "E8 BAD COOLING", LONG_TIMEOUT_TQ5,
                    bridge_link::FatalErrorForm::FatalHeadline, false),
          "P R O G R A M   T E V I K  4 5 L", 23, false, TEVIK45L_SCREENS, TEVIK45L_RUN_CYCLE);
// The TQ-4 programs expect the bare code "E8" where the TQ-5 programs expect the code with its
// text. The classifier compares the whole trimmed reply, so the short and long forms are not
// interchangeable.
const TemperatureVariant TEVIK44L_TEMPERATURE =
    Older("TEVIK44L", UnitKind::Cryostat,
          OlderLink("TEVIKL.SAV", "Switch off and on the INTERFACE UNIT run TEVIK program again",
                    "Switch off and on the INTERFACE UNIT and run TEVIK44L program again",
                    STATUS_LIST_TQ4, "E8", LONG_TIMEOUT_TEVIK44L,
                    bridge_link::FatalErrorForm::FatalHeadline, true),
          "P R O G R A M   T E V I K  4 4 L", 23, true, TEVIK44L_SCREENS, TEVIK44L_RUN_CYCLE);
// This is the one program of the four with the ErrorPrefix form of the fatal screen.
const TemperatureVariant TEVIK44_TEMPERATURE = Older(
    "TEVIK44", UnitKind::Furnace,
    OlderLink("TEVIK.SAV", "Switch off and on the INTERFACE UNIT run TEVIK44 program again",
              "Switch off and on the INTERFACE UNIT and run TEVIK program again", STATUS_LIST_TQ4,
              "E8", LONG_TIMEOUT_TEVIK44, bridge_link::FatalErrorForm::ErrorPrefix, true),
    "P R O G R A M   T E V I K  4 4", 24, true, TEVIK44_SCREENS, TEVIK44_RUN_CYCLE);
const TemperatureVariant TEVIK45_TEMPERATURE =
    Older("TEVIK45", UnitKind::Furnace,
          OlderLink("TEVIK.SAV", "Switch off and on the INTERFACE UNIT and run program again",
                    "Switch off and on the INTERFACE UNIT and run TEVIK45 program again",
                    STATUS_LIST_TEVIK45, "E8 BAD COOLING", LONG_TIMEOUT_TQ5,
                    bridge_link::FatalErrorForm::FatalHeadline, false),
          "P R O G R A M   T E V I K  4 5", 24, false, TEVIK45_SCREENS, TEVIK45_RUN_CYCLE);

}  // namespace

// The temperature member is a reference, so this binds to the table above instead of copying it;
// OlderOf depends on that. The measure command "m" also stands in LONG_TIMEOUT_TQ5 and has to be
// changed in both places. The cooling and TQ-4 fields are left empty or zero because the Tq5 path
// of the set-up does not read them.
const OlderProgramVariant TEVIK45L{
    .temperature = TEVIK45L_TEMPERATURE,
    .link = {.measure_command = "m",
             .unbalance_reply = "E1 BXM UNBALANCED",
             .unbalance_repeat_limit = 20,
             .overflow_repeat_limit = 30},
    .dialect = UnitDialect::Tq5,
    .setup_steps = SETUP_TEVIK45L,
    .wanted_cooling_setting = "",
    .cooling_setting_text = "",
    .wait_after_interface_test_s = 0,
    .tq4_init_direct = false,
    .wait_before_init_s = 0,
    .ready_blank_width = 0,
    .repeat_reset_above_zero_only = false,
};

// The wanted setting must be exactly " N" or " C", blank included, since it is compared with the
// unit's two-character answer. The zero wait after the interface test skips that pause altogether.
const OlderProgramVariant TEVIK44L{
    .temperature = TEVIK44L_TEMPERATURE,
    .link = {.measure_command = "G",
             .unbalance_reply = "E1",
             .unbalance_repeat_limit = 20,
             .overflow_repeat_limit = 30},
    .dialect = UnitDialect::Tq4,
    .setup_steps = {},
    .wanted_cooling_setting = " N",
    .cooling_setting_text = "Cooling test is OFF",
    .wait_after_interface_test_s = 0,
    .tq4_init_direct = true,
    .wait_before_init_s = 1,
    .ready_blank_width = 50,
    .repeat_reset_above_zero_only = true,
};

// With tq4_init_direct false, "*" goes through SendCommand and the ready text overwrites the row
// of the progress text.
const OlderProgramVariant TEVIK44{
    .temperature = TEVIK44_TEMPERATURE,
    .link = {.measure_command = "G",
             .unbalance_reply = "E1",
             .unbalance_repeat_limit = 10,
             .overflow_repeat_limit = 20},
    .dialect = UnitDialect::Tq4,
    .setup_steps = {},
    .wanted_cooling_setting = " C",
    .cooling_setting_text = "Cooling test is ON",
    .wait_after_interface_test_s = 1,
    .tq4_init_direct = false,
    .wait_before_init_s = 2,
    .ready_blank_width = 60,
    .repeat_reset_above_zero_only = false,
};

// Both furnace programs use repeat limits of 10 and 20, against 20 and 30 in the two cryostat
// programs.
const OlderProgramVariant TEVIK45{
    .temperature = TEVIK45_TEMPERATURE,
    .link = {.measure_command = "m",
             .unbalance_reply = "E1 BXM UNBALANCED",
             .unbalance_repeat_limit = 10,
             .overflow_repeat_limit = 20},
    .dialect = UnitDialect::Tq5,
    .setup_steps = SETUP_TEVIK45,
    .wanted_cooling_setting = "",
    .cooling_setting_text = "",
    .wait_after_interface_test_s = 0,
    .tq4_init_direct = false,
    .wait_before_init_s = 0,
    .ready_blank_width = 0,
    .repeat_reset_above_zero_only = false,
};

// Tables are told apart by address and not by content, so a copy of one of the four also yields
// null. A fifth program has to be added to this list, or its set-up would dereference null.
const OlderProgramVariant* OlderOf(const temperature::TemperatureVariant& variant) {
  for (const OlderProgramVariant* older : {&TEVIK45L, &TEVIK44L, &TEVIK44, &TEVIK45}) {
    if (&older->temperature == &variant) return older;
  }
  return nullptr;
}

}  // namespace iface
