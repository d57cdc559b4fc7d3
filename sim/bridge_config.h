#pragma once
// What makes one simulated bridge: its model, its own gains and phase shift, noise, drift, the
// range scale, the firmware date and its timing.

#include <cstdint>
#include <string>

namespace sim {

// BXM-5S carries the spinner and the specimen belt; BXM-5 measures bulk only.
enum class BridgeModel { Bxm5s, Bxm5 };

// The tilt of a careful operator's hand placement (degrees, standard deviation about each axis).
inline constexpr double HAND_PLACEMENT_ERROR_DEG = 1.0;

struct BridgeTiming {
  double reply_latency_s = 0.03;     // command to first reply byte, quick commands
  double greeting_s = 0.05;          // "e", "t"
  double init_s = 1.2;               // "i": belt to its start position
  double lift_s = 0.8;               // "u", "d"
  double zeroing_s = 2.5;            // "Z"
  double spin_up_s = 1.0;            // "A": from the "** ANISO" line to the range word
  double spin_sample_s = 0.25 / 32;  // 32 samples per signal period of 0.25 s
  double bulk_start_s = 0.3;         // "B": from the "** BULK" line to the range word
  double bulk_sample_s = 0.005;      // the specimen's move takes 400 of these
};

struct BridgeConfig {
  BridgeModel model = BridgeModel::Bxm5s;
  // The gains and the phase shift a calibration finds: the instrument reads bulk values
  // 1 / bulk_gain and spin terms 1 / spin_gain of their true size, and delays the spin signal so
  // that the phase correction that puts it right is phase_deg.
  double bulk_gain = 1.04;
  double spin_gain = 0.97;
  double phase_deg = -17.5;
  double noise_si = 2e-8;     // standard deviation of one sample from the coil
  double noise_counts = 0.5;  // and from the amplifier and converter, in counts of the range
  double drift_si_per_s = 2e-10;
  // A specimen turned into its static directions by hand sits a little off each time: the
  // standard deviation of that tilt about each axis, drawn anew for every reading. It is what
  // gives the residuals of a static measurement their size.
  double placement_error_deg = 0;
  double unzeroed_offset_si = 5e-7;   // zero level before the first zeroing
  double range_scale_constant = 1.0;  // the laboratory's settings carry the same constant
  uint64_t seed = 1;
  int firmware_month = 3;  // the date in the "XV" reply
  int firmware_year = 5;
  std::string serial_number = "1023";
  BridgeTiming timing;
};

}  // namespace sim
