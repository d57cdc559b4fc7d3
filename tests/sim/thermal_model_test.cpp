// The furnace and cryostat physics driven open loop by power profiles of the programs' shape:
// the furnace's heating programme at each rate, the cryostat's cooling and warming powers.

#include "sim/thermal_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/sim/heating_profile.h"

namespace sim {
namespace {

constexpr double STEP_S = 10;  // one measuring pass: bulk block, temperature, heater
// Nine hours, the longest a run may last.
constexpr double RUN_LIMIT_S = 32400;

using testing::CryostatPower;
using testing::FurnaceProfile;
using testing::HEATING_RATES;
using testing::HeatingRate;

struct FurnaceRun {
  double peak_c = -1e9;
  FurnaceProfile profile;
};

// Steps the furnace through one heating programme. Each pass advances the model, notes the peak,
// then asks the profile for a power from the elapsed time and the present temperature; that power
// acts over the next step. The profile counts from 0 while the model's clock starts at t0, so both
// calls on the model must add t0.
FurnaceRun RunFurnace(const HeatingRate& r, int tmax, int tmin, int linger_min) {
  FurnaceModel furnace;
  FurnaceRun run{-1e9, FurnaceProfile(r, tmax, tmin, linger_min)};
  const double t0 = 1000;
  furnace.AdvanceTo(t0);
  for (double t = 0; t <= RUN_LIMIT_S && !run.profile.Ended(); t += STEP_S) {
    furnace.AdvanceTo(t0 + t);
    run.peak_c = std::max(run.peak_c, furnace.Temperature());
    furnace.SetPower(run.profile.Power(t, furnace.Temperature()), t0 + t);
  }
  return run;
}

TEST(FurnaceModel, HeatingProgrammePassesTheChecksAndEndsWellWithinNineHours) {
  struct Case {
    int tmax, tmin, linger;
  };
  for (const HeatingRate& r : HEATING_RATES) {
    for (const Case c :
         {Case{700, 40, 0}, Case{700, 40, 20}, Case{400, 100, 5}, Case{150, 40, 0}}) {
      SCOPED_TRACE("rate " + std::to_string(r.rate) + ", Tmax " + std::to_string(c.tmax) +
                   ", Tmin " + std::to_string(c.tmin) + ", linger " + std::to_string(c.linger));
      const FurnaceRun run = RunFurnace(r, c.tmax, c.tmin, c.linger);
      EXPECT_GT(run.profile.WorstRise(), 5.0 + 3.0) << "a heating check would fail";
      EXPECT_GE(run.profile.HotAtSeconds(), 0) << "never reached Tmax - 5";
      EXPECT_LT(run.peak_c, c.tmax + 75) << "runs away past the maximum";
      // An assertion, not an expectation: the end time below means something only once the run has
      // ended.
      ASSERT_TRUE(run.profile.Ended()) << "never cooled below Tmin";
      // 0.8 of the limit is 25920 s, or 7.2 hours.
      EXPECT_LT(run.profile.EndSeconds(), 0.8 * RUN_LIMIT_S);
    }
  }
}

TEST(FurnaceModel, FollowsPowerWithALagAndCoolsToTheRoom) {
  FurnaceModel furnace;
  furnace.AdvanceTo(0);
  furnace.SetPower(300, 0);
  furnace.AdvanceTo(60);
  const double early = furnace.Temperature();
  // Power 300 settles 1.3 * 300 = 390 degrees above the room's 22, at 412. After one minute less
  // than a tenth of that rise, 39 degrees, may show.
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
  // Set before the heater goes off, so that the whole cooling phase runs under the fault.
  hot.faults.stays_hot = true;
  hot.SetPower(0, 5000);
  const double at_stop = hot.Temperature();
  hot.AdvanceTo(20000);
  EXPECT_GT(hot.Temperature(), 100);
  // The small allowance is for rounding only; the temperature must not fall at all.
  EXPECT_GE(hot.Temperature(), at_stop - 1e-6);
}

// One time variable runs through all three phases, because the model's clock carries on from phase
// to phase. Each step sets the power from the temperature at t, then advances to t + STEP_S.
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
  // The minimum alone would also pass if the cryostat dipped and warmed again, so the last
  // temperature is checked too.
  EXPECT_LT(cryostat.Temperature(), -193.5) << "does not stay cold";

  cryostat.ApplyArgon(t);
  const double argon_at = t;
  // Stays -1 until the first step that ends above 40; later steps do not overwrite it, and a run
  // that never gets there fails the check for a positive time.
  double passed_40_at = -1;
  warmest = -1e9;
  for (; t < argon_at + RUN_LIMIT_S; t += STEP_S) {
    cryostat.SetPower(CryostatPower(cryostat.Temperature(), false), t);
    cryostat.AdvanceTo(t + STEP_S);
    warmest = std::max(warmest, cryostat.Temperature());
    if (passed_40_at < 0 && cryostat.Temperature() > 40) passed_40_at = t - argon_at;
  }
  EXPECT_GT(passed_40_at, 0);
  // 0.7 of the limit is 22680 s, or 6.3 hours after the argon.
  EXPECT_LT(passed_40_at, 0.7 * RUN_LIMIT_S);
  EXPECT_LT(warmest, 50);
  RecordProperty("warm_to_40_s", static_cast<int>(passed_40_at));
}

}  // namespace
}  // namespace sim
