/*
 * Supplies the constant data that makes the shared temperature machinery behave as TEVIKL, for the
 * cryostat, or as TEVIK, for the furnace; no function is defined here. Each table holds views of
 * the command arrays and status texts in the unnamed namespace, so those must have static storage
 * and outlast every reader. The designated initialisers have to follow the member order in
 * variant.h. Members left out, such as set_up_bridge, cooling and screens, take the defaults given
 * there, which select the standard forms.
 */
#include "temperature/variant.h"

#include "link/temperature_reply.h"

namespace temperature {

namespace {

// Both tables pair this list with a long_reply_timeout of 20. The short_reply_timeout beside it is
// 5 for TEVIKL but 15 for TEVIK, so taking a command off the list shortens its wait far more in
// TEVIKL.
constexpr std::string_view LONG_TIMEOUT_COMMANDS[] = {"B", "Z", "#"};
// The unit's own command, XC0 or XC1, stays out of this shared list because it differs between the
// programs and so does its place relative to the zeroing.
constexpr std::string_view BRIDGE_SETUP_COMMANDS[] = {"u", "R"};

// The two adjacent literals join into one text, so the second begins with a blank to keep the " **
// " separator whole between LEVEL SET and END OF ZEROING.
constexpr std::string_view STATUS_LIST_TEVIKL =
    "** AUTO RANGE ** MANUAL RANGE ** BELT DISABLE ** STOP ** LEVEL SET"
    " ** END OF ZEROING ** TQ-5 READY ** COOLING IS OK ** Cool test OFF";
// Differs from the TEVIKL list only in the last word, ON instead of OFF.
constexpr std::string_view STATUS_LIST_TEVIK =
    "** AUTO RANGE ** MANUAL RANGE ** BELT DISABLE ** STOP ** LEVEL SET"
    " ** END OF ZEROING ** TQ-5 READY ** COOLING IS OK ** Cool test ON";

}  // namespace

// With has_max_temperature set, 50 is a real limit: a temperature of 50 still passes and anything
// above it ends the program. Likewise a resistance of exactly 10 already counts as no sensor. The
// empty cooling_test_title means that no title is shown.
const TemperatureVariant TEVIKL_VARIANT{
    .program_name = "TEVIKL",
    .unit = UnitKind::Cryostat,
    .settings_file_name = "TEVIKL.SAV",
    .settings_item_count = 14,
    .run_log_name = "TEVIKL.LOG",
    .run_log_before_banner = true,
    .line = platform::LINE_4800_8N1,
    .link =
        {
            .settings_file_name = "TEVIKL.SAV",
            .rs232_advice = "Switch off and on the BXM-5 and run TEVIKL program again",
            .unexpected_advice = "Switch off and on BXM-5 and run TEVIKL program again",
            .status_list = STATUS_LIST_TEVIKL,
            .bad_cooling_reply = bridge_link::BAD_COOLING_REPLY,
            .long_timeout_commands = LONG_TIMEOUT_COMMANDS,
            .short_reply_timeout = 5,
            .long_reply_timeout = 20,
            .rezero_timeout = 15,
            .max_command_retries = 5,
            .retry_counting = bridge_link::RetryCounting::WholeRun,
            .silent_rezero_first = true,
            .rezero_blank_width = 80,
            .fatal_form = bridge_link::FatalErrorForm::FatalHeadline,
            .log_illegal_message = false,
            .greeting_command = "t",
            .greeting_reply = "** BELT DISABLE  ",
        },
    .banner_title = "P R O G R A M    T E V I K L",
    .banner_column = 25,
    .version = "Version 7.0",
    .bridge_setup_commands = BRIDGE_SETUP_COMMANDS,
    .unit_setup_command = "XC0",
    .unit_setup_before_zeroing = true,
    .zeroing = true,
    .wait_after_zeroing_s = 1,
    .unit_init = UnitInit::CryostatXp1,
    .ready_wait_s = 2,
    .sensor_test_wait_s = 2,
    .cooling_test_title = "",
    .temperature_timeout_s = 5,
    .sensor_divisor = 10,
    .sensor_min_resistance = 10,
    .sensor_c_term = true,
    .has_max_temperature = true,
    .max_temperature = 50,
    .sensor_error_advice = "Switch off the BXM-5 and check connection",
    .heater_timeout_s = 10,
    .heater_off_timeout_s = 20,
    .stop_timeout_s = 5,
    .heating_off_text = "Heating is switching off  ",
    .drain_after_heating_off = true,
    .cool_down_blank_width = 80,
    .has_rate_change = false,
};

// As has_max_temperature is false, the 0 in max_temperature is a filler and not a limit. This
// program has has_rate_change set, and its settings_item_count is 15 against 14 for TEVIKL, so the
// count must agree with its own settings file.
const TemperatureVariant TEVIK_VARIANT{
    .program_name = "TEVIK",
    .unit = UnitKind::Furnace,
    .settings_file_name = "TEVIK.SAV",
    .settings_item_count = 15,
    .run_log_name = "TEVIK.LOG",
    .run_log_before_banner = false,
    .line = platform::LINE_4800_8N1,
    .link =
        {
            .settings_file_name = "TEVIK.SAV",
            .rs232_advice = "Switch off and on the BXM-5 and run TEVIK program again",
            .unexpected_advice = "Switch off and on BXM-5 and run TEVIK program again",
            .status_list = STATUS_LIST_TEVIK,
            .bad_cooling_reply = bridge_link::BAD_COOLING_REPLY,
            .long_timeout_commands = LONG_TIMEOUT_COMMANDS,
            .short_reply_timeout = 15,
            .long_reply_timeout = 20,
            .rezero_timeout = 15,
            .max_command_retries = 5,
            .retry_counting = bridge_link::RetryCounting::PerCommand,
            .silent_rezero_first = false,
            .rezero_blank_width = 70,
            .fatal_form = bridge_link::FatalErrorForm::ExecutionError,
            .log_illegal_message = true,
            .greeting_command = "t",
            .greeting_reply = "** BELT DISABLE  ",
        },
    .banner_title = "P R O G R A M     T E V I K",
    .banner_column = 27,
    .version = "Version 7.0",
    .bridge_setup_commands = BRIDGE_SETUP_COMMANDS,
    .unit_setup_command = "XC1",
    .unit_setup_before_zeroing = false,
    .zeroing = true,
    .wait_after_zeroing_s = 0,
    .unit_init = UnitInit::FurnaceHash,
    .ready_wait_s = 3,
    .sensor_test_wait_s = 3,
    .cooling_test_title = "COOLING TEST LOOP  (timeout 10 min)  ",
    .temperature_timeout_s = 15,
    .sensor_divisor = 10,
    .sensor_min_resistance = 19,
    .sensor_c_term = false,
    .has_max_temperature = false,
    .max_temperature = 0,
    .sensor_error_advice = "Switch off the BXM-5 and check connection",
    .heater_timeout_s = 15,
    .heater_off_timeout_s = 20,
    .stop_timeout_s = 15,
    .heating_off_text = "Heating is switching off",
    .drain_after_heating_off = false,
    .cool_down_blank_width = 79,
    .has_rate_change = true,
};

}  // namespace temperature
