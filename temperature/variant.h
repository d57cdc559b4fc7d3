#pragma once
// What differs between the temperature programs: one const table per program (texts, commands,
// time-outs, constants, which form of a routine applies). The temperature machinery reads only
// this table; the programs of the older bridge add tables of the same shape.

#include <span>
#include <string_view>

#include "link/temperature_link.h"
#include "platform/serial_port.h"

namespace temperature {

enum class UnitKind { Cryostat, Furnace };

class TemperatureProgram;
struct RunScreensVariant;
struct RunCycleVariant;
// A stage that a program does its own way.
using ProgramStep = void (*)(TemperatureProgram&);

// The cooling test's replies and texts.
struct CoolingTestForm {
  std::string_view ok_reply = "** COOLING IS OK";
  float ok_in_row = 2;       // OK replies in a row that pass the test
  std::string_view ok_text;  // shown for an OK reply; empty: the reply
  int ok_column = 50;        // on row 2
  int ok_clear_width = 30;   // blanks that clear it
  bool beep_on_ok = false;
  std::string_view bad_text;  // shown for the bad-cooling reply; empty: the reply
};

// How the temperature unit is initialised after the bridge set-up.
enum class UnitInit {
  CryostatXp1,  // "XP1" answered "1", then the heating switched off, "** TQ-5 READY" shown
  FurnaceHash,  // "#" through SendCommand, its "** TQ-5 READY" shown over the line
};

struct TemperatureVariant {
  std::string_view program_name;  // "TEVIKL"
  UnitKind unit;
  std::string_view settings_file_name;
  int settings_item_count;        // items read by LoadTemperatureSettings
  std::string_view run_log_name;  // empty: no run log
  bool run_log_before_banner;     // drained and opened before the banner, else after it
  platform::LineSettings line;
  bridge_link::TemperatureLinkVariant link;

  // Banner.
  std::string_view banner_title;
  int banner_column;
  std::string_view version;

  // Bridge set-up: the commands whose replies are shown, then the unit's set-up command, which
  // comes before the zeroing (reply shown) or after it (reply not shown).
  std::span<const std::string_view> bridge_setup_commands;
  std::string_view unit_setup_command;
  bool unit_setup_before_zeroing;
  bool zeroing;                // "Z" with its progress line
  float wait_after_zeroing_s;  // between "Z" and its reply shown (0: none)
  UnitInit unit_init;
  float ready_wait_s;                   // after the READY text
  float sensor_test_wait_s;             // after the sensor test
  std::string_view cooling_test_title;  // empty: none

  // Temperature reading and sensor conversion.
  float temperature_timeout_s;  // "T"
  float sensor_divisor;
  float sensor_min_resistance;  // at or below: no sensor
  bool sensor_c_term;           // the low-temperature term of the equation
  bool has_max_temperature;
  float max_temperature;                 // above it the program ends
  std::string_view sensor_error_advice;  // second line of the "E5"/"E6" screen

  // Heater.
  float heater_timeout_s;      // "H" with a power
  float heater_off_timeout_s;  // "H" with "0000"
  float stop_timeout_s;        // "S"
  std::string_view heating_off_text;
  bool drain_after_heating_off;

  // Ends of a run.
  int cool_down_blank_width;  // row 2 of ExitAfterCoolDown

  // Settings.
  bool has_rate_change;  // RateChangeTemperature derived from TEMPMAX and TEMPMIN

  // Forms of the older bridge's programs (null: the forms above).
  ProgramStep set_up_bridge = nullptr;          // in place of SetUpBridge
  ProgramStep init_temperature_unit = nullptr;  // the unit's part of InitTemperatureUnit
  bool cryostat_check = true;                   // CheckCryostatPresent at start-up
  bool cooling_test_at_start = true;            // else only after a bad-cooling reply
  CoolingTestForm cooling = {};
  // The program's own tables of the later stages (null: TEVIKL's or TEVIK's by the unit).
  const RunScreensVariant* screens = nullptr;
  const RunCycleVariant* run_cycle = nullptr;
};

extern const TemperatureVariant TEVIKL_VARIANT;
extern const TemperatureVariant TEVIK_VARIANT;

}  // namespace temperature
