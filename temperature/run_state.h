#pragma once
// What the measuring cycle keeps from one pass to the next, besides the run state the other
// stages share (point count, run flag, redraw request, wait state, heat phase).

#include <cstdint>

#include "temperature/heater_power.h"

namespace temperature {

inline constexpr float AUTOSCALE_FRACTION = 0.95f;
inline constexpr float RUN_TIME_LIMIT = 32400;
inline constexpr float WATCHDOG_PERIOD = 300;
inline constexpr float WATCHDOG_MIN_RISE = 5;

// The latest point: what its curve line is written from.
struct HeldPoint {
  float temperature = 0;
  float susceptibility = 0;  // SI
  float run_seconds = 0;
};

struct RunState {
  float run_start_time = 0;  // clock at the first point
  int32_t run_seconds = 0;
  HeldPoint held;
  bool line_held = false;  // the held point's line waits for the redraw pass
  float watchdog_time = 0;
  float watchdog_temperature = 0;
  FurnaceProgramState furnace;
  bool calibrating = false;  // the calibration series is running
  // CALIB left the bridge in a manual range when bad cooling abandoned it: "R" is sent once
  // the cooling test has passed.
  bool auto_range_pending = false;
};

}  // namespace temperature
