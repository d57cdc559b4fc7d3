/*
 * Defines two constant run tables, one for a cryostat and one for a furnace, and gives callers a
 * reference to the table that fits their variant.
 */
#include "temperature/run_cycle_variant.h"

#include "temperature/variant.h"

namespace temperature {

// The power pointer must match the heater form: CryostatEveryPass goes with cryostat_power, so
// furnace_power is null here. Fields left out, such as limits_as_printed, keep their false
// defaults.
const RunCycleVariant TEVIKL_RUN_CYCLE = {
    .heater = HeaterForm::CryostatEveryPass,
    .cryostat_power = &TEVIKL_CRYOSTAT_POWER,
    .furnace_power = nullptr,
    .heat_column = 48,
    .heat_digits = 3,
    .wait = {.start_at_threshold = true, .start_now_at_threshold = false, .row_blank_width = 80},
    .blank_row_1_each_pass = true,
    .run_time_limit = true,
    .heating_check = false,
    .limits_column = 61,
    .stop_command = true,
    .stop_blank_width = 80,
    .calibration = true,
    .calibration_above_zero_only = true,
    .pre_run_wait = true,
};

const RunCycleVariant TEVIK_RUN_CYCLE = {
    .heater = HeaterForm::FurnaceStep,
    .cryostat_power = nullptr,
    .furnace_power = &TEVIK_FURNACE_POWER,
    .heat_column = 48,
    .heat_digits = 3,
    .wait = {.start_at_threshold = true, .start_now_at_threshold = false, .row_blank_width = 80},
    .blank_row_1_each_pass = false,
    .run_time_limit = true,
    .heating_check = true,
    .limits_column = 61,
    .stop_command = true,
    .stop_blank_width = 70,
    .calibration = true,
    .calibration_above_zero_only = false,
    .pre_run_wait = false,
};

const RunCycleVariant& RunCycleOf(const TemperatureVariant& variant) {
  // The variant's own table wins over the name, and the reference is valid only as long as that
  // table. An unlisted name is decided by the unit.
  if (variant.run_cycle) return *variant.run_cycle;
  if (variant.program_name == "TEVIKL") return TEVIKL_RUN_CYCLE;
  if (variant.program_name == "TEVIK") return TEVIK_RUN_CYCLE;
  return variant.unit == UnitKind::Cryostat ? TEVIKL_RUN_CYCLE : TEVIK_RUN_CYCLE;
}

}  // namespace temperature
