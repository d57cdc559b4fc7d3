/*
 * Computes heater powers without touching screen or link. The cryostat's power is a straight line
 * in temperature over a chosen base; the furnace's follows the run's seconds through heating, an
 * optional linger and cooling. Each furnace step leaves reference powers and times in the state,
 * and the next step continues from them, so steps must come in time order on the same state.
 */
#include "temperature/heater_power.h"

#include <cmath>
#include <cstdlib>

#include "lib/rounding.h"

namespace temperature {
namespace {

constexpr int16_t HEATING = 0;  // PHASE_HEATING etc. of program.h, kept free of it here
constexpr int16_t COOLING = 1;
constexpr int16_t LINGER = 2;
constexpr float SECONDS_PER_MINUTE = 60;

// Halves go to the even neighbour: 178.5 becomes 178 and 179.5 becomes 180.
float Nearest(double x) {
  return static_cast<float>(lib::RoundHalfEven(x));
}

// Cooling starts from the held power at the hold time, whichever side of the change
// temperature the furnace is on.
void StartCooling(FurnaceProgramState& state) {
  state.heat_phase = COOLING;
  // Gives the fall below the change temperature a reference even if no cooling step was ever made
  // above it.
  state.cool_ref_power = static_cast<float>(state.hold_power);
  state.cool_ref_time = state.hold_time;
}

}  // namespace

const CryostatPowerTable TEVIKL_CRYOSTAT_POWER = {
    .base_cold = 20,
    .base_warm = 15,
    .cooling_threshold_1 = -100,
    .cooling_base_1 = 35,
    .cooling_threshold_2 = -170,
    .cooling_base_2 = 50,
    .divisor = 9.5f,
    .multiplier = 1,
    .max_power = 70,
};

// Rate 4 starts at 300, sent as 75. After 100 s below the change temperature it has reached 1.0 *
// 100 + 300 = 400, sent as 100.
const FurnacePowerTable TEVIK_FURNACE_POWER = {
    .heating_slopes = {0.21f, 0.285f, 0.33f, 0.23f},
    .cooling_slopes = {0.21f, 0.285f, 0.33f, 0.27f},
    .start_powers = {160, 160, 160, 300},
    .rate_change = true,
    .fast_slope = 1.0f,
    .hold_factor = 0.99f,
    .tmax_margin = 5,
    .cutoff_temperature = 60,
    .divisor = 4,
    .max_power = 9999,
};

// The older bridge's programs: no extra rate, the same slope in every phase.
const CryostatPowerTable TEVIK45L_CRYOSTAT_POWER = {
    .base_cold = 20,
    .base_warm = 15,
    .cooling_threshold_1 = -100,
    .cooling_base_1 = 30,
    .cooling_threshold_2 = -150,
    .cooling_base_2 = 40,
    .divisor = 9.5f,
    .multiplier = 1,
    .max_power = 70,
};
// The multiplier works on the whole-number result, so powers move in steps of 4: at -50 degrees,
// not cooling, 5.26 + 25 gives 30, sent as 120.
const CryostatPowerTable TEVIK44L_CRYOSTAT_POWER = {
    .base_cold = 25,
    .base_warm = 20,
    .cooling_threshold_1 = -100,
    .cooling_base_1 = 40,
    .cooling_threshold_2 = -150,
    .cooling_base_2 = 50,
    .divisor = 9.5f,
    .multiplier = 4,
    .max_power = 300,
};
// TEVIK44 sends the power undivided: a long ramp at rate 3 would pass four digits.
const FurnacePowerTable TEVIK44_FURNACE_POWER = {
    .heating_slopes = {0.21f, 0.285f, 0.33f, 0},
    .cooling_slopes = {0.21f, 0.285f, 0.33f, 0},
    .start_powers = {160, 160, 160, 160},
    .rate_change = false,
    .fast_slope = 0,
    .hold_factor = 0.99f,
    .tmax_margin = 5,
    .cutoff_temperature = 60,
    .divisor = 1,
    .max_power = 9999,
};
// Differs from TEVIK44_FURNACE_POWER only in the divisor: a computed 445 is sent as 111 here and
// as 445 there.
const FurnacePowerTable TEVIK45_FURNACE_POWER = {
    .heating_slopes = {0.21f, 0.285f, 0.33f, 0},
    .cooling_slopes = {0.21f, 0.285f, 0.33f, 0},
    .start_powers = {160, 160, 160, 160},
    .rate_change = false,
    .fast_slope = 0,
    .hold_factor = 0.99f,
    .tmax_margin = 5,
    .cutoff_temperature = 60,
    .divisor = 4,
    .max_power = 9999,
};

int ComputeCryostatPower(float t, bool cooling, const CryostatPowerTable& table) {
  int b = t <= 0 ? table.base_cold : table.base_warm;
  if (cooling) {
    // The colder threshold is tested second so that it wins: at -180 degrees both tests hold and
    // cooling_base_2 must remain.
    if (t < table.cooling_threshold_1) b = table.cooling_base_1;
    if (t < table.cooling_threshold_2) b = table.cooling_base_2;
  }
  const float x = -t / table.divisor + static_cast<float>(b);
  // With TEVIKL's table, -200 degrees while cooling gives 21.05 + 50, floored to 71 and capped at
  // 70. At 200 degrees the line is at -6.05, floored to -7, and the absolute value sends 7.
  int p = std::abs(static_cast<int>(std::floor(x))) * table.multiplier;
  return p > table.max_power ? table.max_power : p;
}

int ComputeFurnacePower(FurnaceProgramState& st, const FurnaceInputs& in,
                        const FurnacePowerTable& table) {
  const float t = static_cast<float>(in.run_seconds);
  const float temp = in.temperature;
  const bool known_rate = in.heat_rate >= 1 && in.heat_rate <= 4;
  // An unknown rate uses index 0 to stay inside the arrays; its slope stays 0.
  const std::size_t r = known_rate ? static_cast<std::size_t>(in.heat_rate - 1) : 0;
  const bool extra = table.rate_change && in.heat_rate == EXTRA_HEAT_RATE;
  float s = 0;
  if (known_rate) s = st.heat_phase == HEATING ? table.heating_slopes[r] : table.cooling_slopes[r];
  const float p0 = table.start_powers[r];
  // Without a change temperature the ramp runs from the first point, the fall from the hold.
  const bool below_change = !table.rate_change || temp < in.rate_change_temperature;
  // At exactly the change temperature both flags are false, so heating takes its upper branch and
  // cooling its lower one.
  const bool above_change = !table.rate_change || temp > in.rate_change_temperature;

  if (in.point_count == 1) {
    st.ramp_start_time = in.run_seconds;
    st.ramp_start_power = p0;
  }
  float p = 0;
  if (st.heat_phase == HEATING) {
    if (below_change) {
      if (extra) {
        s = table.fast_slope;
        st.rate_change_passed = 0;
      }
      p = Nearest(s * t + p0);
      // The reference moves along with each step below the change, so the slower slope joins on
      // without a jump. For rate 4 of TEVIK, 700 at 400 s becomes 60 * 0.23 + 700 = 713.8 at 460
      // s, rounded to 714.
      st.ramp_start_power = p;
      st.ramp_start_time = in.run_seconds;
    } else {
      p = Nearest((t - static_cast<float>(st.ramp_start_time)) * s + st.ramp_start_power);
      st.rate_change_passed = -1;
    }
    // Without a change temperature the hold is counted from the run's start.
    const float ramp_time = table.rate_change ? t - static_cast<float>(st.ramp_start_time) : t;
    const float ramp_power = table.rate_change ? st.ramp_start_power : p0;
    // The factor reduces only the rise, not the starting power: 0.99 * 0.21 * 1000 + 160 holds 367
    // where the ramp itself stands at 370.
    st.hold_power =
        static_cast<int32_t>(std::floor(table.hold_factor * s * ramp_time + ramp_power));
    st.hold_time = in.run_seconds;
    // With tmax 600 and a margin of 5, heating ends at 595. This step still sends the ramp's
    // power; the new phase counts from the next one.
    if (temp >= static_cast<float>(in.tmax) - table.tmax_margin) {
      if (in.linger_minutes > 0) {
        st.heat_phase = LINGER;
      } else {
        StartCooling(st);
      }
    }
  } else if (st.heat_phase == COOLING) {
    if (above_change) {
      p = Nearest(static_cast<float>(st.hold_power) - (t - static_cast<float>(st.hold_time)) * s);
      // Above tmax the extra rate lowers hold_power but keeps hold_time, so the fall builds up:
      // from 1000 at slope 0.27, 973 after 100 s and 919 after 200 s, instead of 946.
      if (extra && temp > static_cast<float>(in.tmax))
        st.hold_power = static_cast<int32_t>(Nearest(p));
      st.cool_ref_power = p;
      st.cool_ref_time = in.run_seconds;
    } else {
      if (extra) s = table.fast_slope;
      p = Nearest(st.cool_ref_power - (t - static_cast<float>(st.cool_ref_time)) * s);
    }
    if (temp < table.cutoff_temperature) p = 0;
  } else {
    p = static_cast<float>(st.hold_power);
    if (t - static_cast<float>(st.hold_time) >
        SECONDS_PER_MINUTE * static_cast<float>(in.linger_minutes)) {
      // Must precede StartCooling, which copies it. With the old time, a ten-minute linger at
      // slope 0.27 would drop the power by 162 units at once.
      st.hold_time = in.run_seconds;
      StartCooling(st);
    }
  }
  if (p < 0) p = 0;
  const int sent = static_cast<int>(Nearest(p / table.divisor));
  // PowerText keeps only four digits, so an uncapped 10000 would be sent as "0000".
  return sent > table.max_power ? table.max_power : sent;
}

// 45 becomes "0045"; anything longer loses its leading digits, so callers pass capped,
// non-negative powers.
std::string PowerText(int power) {
  const std::string text = "0000" + std::to_string(power);
  return text.substr(text.size() - 4);
}

}  // namespace temperature
