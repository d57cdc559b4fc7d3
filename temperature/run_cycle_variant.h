#pragma once
// What differs between the temperature programs in the heater control, the pre-run wait, the
// measuring cycle, the ends of a run and the calibration.

#include <string_view>

#include "temperature/heater_power.h"

namespace temperature {

struct TemperatureVariant;

enum class HeaterForm {
  CryostatEveryPass,  // SendHeaterPower in every pass of the wait and of the run
  FurnaceStep,        // the heater step of the run, from the first point on
};

struct PreRunWaitVariant {
  bool start_at_threshold;      // START offered at Tmin - 2.5 exactly too
  bool start_now_at_threshold;  // the start-now call at Tmin - 2 exactly too
  int row_blank_width;
};

struct RunCycleVariant {
  HeaterForm heater;
  const CryostatPowerTable* cryostat_power;  // HeaterForm::CryostatEveryPass
  const FurnacePowerTable* furnace_power;    // HeaterForm::FurnaceStep
  int heat_column;                           // "Heat: " on row 2
  int heat_digits;                           // the last digits of the power text shown
  PreRunWaitVariant wait;
  bool blank_row_1_each_pass;
  bool run_time_limit;  // RUN_TIME_LIMIT, logged " Too long execution"
  bool heating_check;
  int limits_column;                 // "Tmax:" on row 2, "Tmin:" 11 columns on
  bool limits_as_printed = false;    // the limits in the standard number text, not "####"
  bool stop_command;                 // "S" with its reply before the heating goes off
  int stop_blank_width;              // row 2 of the cool-down wait after STOP
  bool calibration;                  // ETAL and CALIB on the curve screen
  bool calibration_above_zero_only;  // offered only while the unit is above 0 degrees
  bool pre_run_wait;                 // START offered by the pre-run wait, else by the curve screen
  bool whole_second_start = false;   // the run clock starts at a whole second
};

extern const RunCycleVariant TEVIKL_RUN_CYCLE;
extern const RunCycleVariant TEVIK_RUN_CYCLE;

const RunCycleVariant& RunCycleOf(const TemperatureVariant& variant);

}  // namespace temperature
