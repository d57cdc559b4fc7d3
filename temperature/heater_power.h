#pragma once
// The heater powers of the temperature programs as pure functions of the temperature and the
// run's state: the cryostat's warming power and the furnace's heating programme. What differs
// between programs (bases, limits, slopes, the divisor of the power sent) is a table.

#include <array>
#include <cstdint>
#include <string>

namespace temperature {

struct CryostatPowerTable {
  int base_cold;              // temperature at or below 0 degrees Celsius
  int base_warm;              // above 0
  float cooling_threshold_1;  // while the cryostat is cooled for the start: below this ...
  int cooling_base_1;
  float cooling_threshold_2;  // ... and below this
  int cooling_base_2;
  float divisor;  // degrees per power unit
  int multiplier;
  int max_power;
};

struct FurnacePowerTable {
  // Heating rates 1-4 at index 0-3; any other rate gets slope 0 and the first start power.
  std::array<float, 4> heating_slopes;
  std::array<float, 4> cooling_slopes;  // lingering and cooling
  std::array<float, 4> start_powers;
  // The extra rate (4) and its change temperature: 1 power unit a second below it while
  // heating, at or below it while cooling. Without it the ramp counts from the first point.
  bool rate_change;
  float fast_slope;
  float hold_factor;
  float tmax_margin;
  float cutoff_temperature;  // below it, while cooling, no power
  float divisor;             // of the computed power before it is sent
  int max_power;             // what four digits hold
};

extern const CryostatPowerTable TEVIKL_CRYOSTAT_POWER;
extern const FurnacePowerTable TEVIK_FURNACE_POWER;
extern const CryostatPowerTable TEVIK45L_CRYOSTAT_POWER;
extern const CryostatPowerTable TEVIK44L_CRYOSTAT_POWER;
extern const FurnacePowerTable TEVIK44_FURNACE_POWER;
extern const FurnacePowerTable TEVIK45_FURNACE_POWER;

inline constexpr int16_t EXTRA_HEAT_RATE = 4;

// The warming power of the cryostat at `temperature`; `cooling` while the cryostat is still
// being cooled for the start.
int ComputeCryostatPower(float temperature, bool cooling, const CryostatPowerTable& table);

// The furnace programme's state, carried from one heater step to the next.
struct FurnaceProgramState {
  int16_t heat_phase = 0;  // PHASE_HEATING, PHASE_COOLING, PHASE_LINGER
  int32_t ramp_start_time = 0;
  float ramp_start_power = 0;
  int32_t hold_power = 0;
  int32_t hold_time = 0;
  float cool_ref_power = 0;
  int32_t cool_ref_time = 0;
  float rate_change_passed = 0;  // -1 once heated at or above the change temperature
};

struct FurnaceInputs {
  float temperature;
  int32_t run_seconds;
  float point_count;
  int heat_rate;
  int tmax;
  int linger_minutes;
  int rate_change_temperature;
};

// One heater step of the heating programme: the power to send (already divided).
int ComputeFurnacePower(FurnaceProgramState& state, const FurnaceInputs& in,
                        const FurnacePowerTable& table);

// The four digits sent after "H": the last four of "0000" and the power's digits.
std::string PowerText(int power);

}  // namespace temperature
