// The furnace and cryostat physics driven open loop by power profiles of the programs' shape:
// the furnace's heating programme at each rate, the cryostat's cooling and warming powers.

#include "sim/thermal_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

constexpr double STEP_S = 10;  // one measuring pass: bulk block, temperature, heater
constexpr double RUN_LIMIT_S = 32400;

struct Rate {
  int rate;
  double slope;
  double slope_above;  // rate 4 at and above its change temperature
  double start_power;
};

constexpr Rate RATES[] = {
    {1, 0.21, 0.21, 160}, {2, 0.285, 0.285, 160}, {3, 0.33, 0.33, 160}, {4, 1.0, 0.23, 300}};

struct FurnaceRun {
  double peak_c = -1e9;
  double hot_at_s = -1;     // reached Tmax - 5
  double end_s = -1;        // below Tmin while cooling
  double worst_rise = 1e9;  // the smallest rise over a 300-s check while heating
};

// The heating programme's shape: a ramp from the start power, held for the linger, then a fall
// at the same slope, nothing below 60 degrees; sent as a quarter of the computed power.
FurnaceRun RunFurnace(const Rate& r, int tmax, int tmin, int linger_min) {
  FurnaceModel furnace;
  const int change = 10 * static_cast<int>(std::nearbyint((tmin + 0.7 * (tmax - tmin)) / 10));
  FurnaceRun run;
  enum { HEATING, LINGER, COOLING } phase = HEATING;
  double ramp_t = 0, ramp_p = r.start_power, hold_p = r.start_power, hold_t = 0;
  double check_t = 0, check_c = 0;
  double t0 = 1000;
  furnace.AdvanceTo(t0);
  for (double t = 0; t <= RUN_LIMIT_S; t += STEP_S) {
    furnace.AdvanceTo(t0 + t);
    const double temp = furnace.Temperature();
    if (t == 0) check_c = temp;
    run.peak_c = std::max(run.peak_c, temp);
    double p = 0;
    if (phase == HEATING) {
      if (t - check_t > 300) {
        run.worst_rise = std::min(run.worst_rise, temp - check_c);
        check_t = t;
        check_c = temp;
      }
      const double s = (r.rate == 4 && temp >= change) ? r.slope_above : r.slope;
      if (r.rate == 4 && temp < change) {
        p = std::nearbyint(s * t + r.start_power);
        ramp_p = p, ramp_t = t;
      } else {
        p = std::nearbyint((t - ramp_t) * s + ramp_p);
      }
      hold_p = std::floor(0.99 * s * (t - ramp_t) + ramp_p);
      hold_t = t;
      if (temp >= tmax - 5) {
        run.hot_at_s = t;
        phase = linger_min > 0 ? LINGER : COOLING;
      }
    } else if (phase == LINGER) {
      p = hold_p;
      if (t - hold_t > 60.0 * linger_min) phase = COOLING, hold_t = t;
    } else {
      const double s = r.rate == 4 ? (temp > change ? 0.27 : 1.0) : r.slope;
      p = hold_p - (t - hold_t) * s;
      if (temp < 60) p = 0;
      if (temp < tmin) {
        run.end_s = t;
        break;
      }
    }
    furnace.SetPower(std::nearbyint(std::max(p, 0.0) / 4), t0 + t);
  }
  return run;
}

TEST(FurnaceModel, HeatingProgrammePassesTheChecksAndEndsWellWithinNineHours) {
  struct Case {
    int tmax, tmin, linger;
  };
  for (const Rate& r : RATES) {
    for (const Case c :
         {Case{700, 40, 0}, Case{700, 40, 20}, Case{400, 100, 5}, Case{150, 40, 0}}) {
      SCOPED_TRACE("rate " + std::to_string(r.rate) + ", Tmax " + std::to_string(c.tmax) +
                   ", Tmin " + std::to_string(c.tmin) + ", linger " + std::to_string(c.linger));
      const FurnaceRun run = RunFurnace(r, c.tmax, c.tmin, c.linger);
      EXPECT_GT(run.worst_rise, 5.0 + 3.0) << "a heating check would fail";
      EXPECT_GE(run.hot_at_s, 0) << "never reached Tmax - 5";
      EXPECT_LT(run.peak_c, c.tmax + 75) << "runs away past the maximum";
      ASSERT_GE(run.end_s, 0) << "never cooled below Tmin";
      EXPECT_LT(run.end_s, 0.8 * RUN_LIMIT_S);
    }
  }
}

TEST(FurnaceModel, FollowsPowerWithALagAndCoolsToTheRoom) {
  FurnaceModel furnace;
  furnace.AdvanceTo(0);
  furnace.SetPower(300, 0);
  furnace.AdvanceTo(60);
  const double early = furnace.Temperature();
  EXPECT_LT(early - 22, 0.1 * 1.3 * 300) << "no lag";
  furnace.AdvanceTo(20000);
  EXPECT_NEAR(furnace.Temperature(), 22 + 1.3 * 300, 1.0);
  furnace.SetPower(0, 20000);
  furnace.AdvanceTo(40000);
  EXPECT_NEAR(furnace.Temperature(), 22, 0.5);
}

TEST(FurnaceModel, FaultsHeaterIgnoresPowerAndStaysHot) {
  FurnaceModel dead;
  dead.faults.heater_ignores_power = true;
  dead.AdvanceTo(0);
  dead.SetPower(500, 0);
  dead.AdvanceTo(3600);
  EXPECT_NEAR(dead.Temperature(), 22, 0.01);

  FurnaceModel hot;
  hot.AdvanceTo(0);
  hot.SetPower(500, 0);
  hot.AdvanceTo(5000);
  hot.faults.stays_hot = true;
  hot.SetPower(0, 5000);
  const double at_stop = hot.Temperature();
  hot.AdvanceTo(20000);
  EXPECT_GT(hot.Temperature(), 100);
  EXPECT_GE(hot.Temperature(), at_stop - 1e-6);
}

// The cryostat programme's power: falls with temperature, raised while it is being cooled.
int CryostatPower(double t_c, bool cooling) {
  double b = t_c <= 0 ? 20 : 15;
  if (cooling && t_c < -100) b = 35;
  if (cooling && t_c < -170) b = 50;
  return std::min(70, static_cast<int>(std::fabs(std::floor(-t_c / 9.5 + b))));
}

TEST(CryostatModel, CoolsInNitrogenUnderCoolingPowersThenWarmsUnderArgonPastTmax) {
  CryostatModel cryostat;
  double t = 0;
  cryostat.AdvanceTo(t);
  // Without nitrogen the cooling-state power leaves a room-temperature cryostat below 50.
  double warmest = -1e9;
  for (; t < 4 * 3600; t += STEP_S) {
    cryostat.SetPower(CryostatPower(cryostat.Temperature(), true), t);
    cryostat.AdvanceTo(t + STEP_S);
    warmest = std::max(warmest, cryostat.Temperature());
  }
  EXPECT_LT(warmest, 50);

  cryostat.FillNitrogen(t);
  const double filled_at = t;
  double coldest = 1e9;
  for (; t < filled_at + 3600; t += STEP_S) {
    cryostat.SetPower(CryostatPower(cryostat.Temperature(), true), t);
    cryostat.AdvanceTo(t + STEP_S);
    coldest = std::min(coldest, cryostat.Temperature());
  }
  EXPECT_LT(coldest, -193.5);
  EXPECT_LT(cryostat.Temperature(), -193.5) << "does not stay cold";

  cryostat.ApplyArgon(t);
  const double argon_at = t;
  double passed_40_at = -1;
  warmest = -1e9;
  for (; t < argon_at + RUN_LIMIT_S; t += STEP_S) {
    cryostat.SetPower(CryostatPower(cryostat.Temperature(), false), t);
    cryostat.AdvanceTo(t + STEP_S);
    warmest = std::max(warmest, cryostat.Temperature());
    if (passed_40_at < 0 && cryostat.Temperature() > 40) passed_40_at = t - argon_at;
  }
  EXPECT_GT(passed_40_at, 0);
  EXPECT_LT(passed_40_at, 0.7 * RUN_LIMIT_S);
  EXPECT_LT(warmest, 50);
  RecordProperty("warm_to_40_s", static_cast<int>(passed_40_at));
}

}  // namespace
}  // namespace sim
