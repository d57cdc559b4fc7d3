// temperature-run-bench: the wall time a whole simulated furnace run costs on the virtual clock.
// It drives the in-process bench through its line as a furnace program does, pass after pass:
// a bulk reading with its block, a temperature reading, a heater command with the heating
// programme's power, until the furnace has cooled below Tmin or 9 hours have passed.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/sim/heating_profile.h"
#include "tests/sim/temperature_fixture.h"

int main(int argc, char** argv) {
  using sim::testing::TemperatureOnLine;
  const int rate = argc > 1 ? std::atoi(argv[1]) : 1;
  const int tmax = argc > 2 ? std::atoi(argv[2]) : 700;
  const int tmin = argc > 3 ? std::atoi(argv[3]) : 40;
  // "full": go on to the 9-hour limit after the run has ended, the heater off.
  const bool full = argc > 4 && std::string(argv[4]) == "full";
  if (rate < 1 || rate > 4 || tmax < 50 || tmax > 700 || tmin < 40 || tmin >= tmax) {
    std::fprintf(stderr,
                 "usage: temperature-run-bench [RATE 1-4] [TMAX 50-700] [TMIN 40-] [full]\n");
    return 2;
  }
  constexpr double RUN_LIMIT_S = 32400;
  const auto wall_start = std::chrono::steady_clock::now();

  TemperatureOnLine line(sim::Attachment::Furnace);
  sim::testing::FurnaceProfile profile(sim::testing::HEATING_RATES[rate - 1], tmax, tmin, 0);
  const sim::PlatinumSensor& sensor = line.device().config().sensor;
  const double start = line.clock().Now();
  int points = 0;
  std::size_t bytes = 0;
  double peak = -1e9;
  while (line.clock().Now() - start <= RUN_LIMIT_S && (full || !profile.Ended())) {
    // The block pauses while the specimen moves: wait out the longest pause.
    bytes += line.Exchange("B", 2.5).bytes.size();
    const double raw = static_cast<double>(line.ReadRaw());
    // The resistance back to a temperature by bisection (the sensor rises monotonically).
    double lo = -250, hi = 900;
    for (int i = 0; i < 60; ++i) {
      const double mid = (lo + hi) / 2;
      (sensor.Resistance(mid) * sim::SENSOR_DIVISOR < raw ? lo : hi) = mid;
    }
    peak = std::max(peak, lo);
    const double run_s = points == 0 ? 0 : line.clock().Now() - start;
    const int power = profile.Ended() ? 0 : profile.Power(run_s, lo);
    bytes += line.Heat(power, 0.3).bytes.size();
    ++points;
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  std::printf("furnace run, rate %d, Tmax %d, Tmin %d: %s; %.2f simulated hours, peak %.1f C\n",
              rate, tmax, tmin, profile.Ended() ? "cooled below Tmin" : "NOT ENDED",
              (line.clock().Now() - start) / 3600, peak);
  std::printf("%d passes, %zu bytes from the bench, %.3f s of wall time\n", points, bytes, wall);
  return profile.Ended() ? 0 : 1;
}
