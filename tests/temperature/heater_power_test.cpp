// The heater powers of the cryostat and the furnace programme, step by step against worked
// values, and the power text sent after "H".

#include "temperature/heater_power.h"

#include <gtest/gtest.h>

#include "temperature/program.h"

namespace temperature_test {
namespace {

using temperature::ComputeCryostatPower;
using temperature::ComputeFurnacePower;
using temperature::FurnaceInputs;
using temperature::FurnaceProgramState;
using temperature::PHASE_COOLING;
using temperature::PHASE_HEATING;
using temperature::PHASE_LINGER;
using temperature::PowerText;
using temperature::TEVIK_FURNACE_POWER;
using temperature::TEVIKL_CRYOSTAT_POWER;

// Each power is the absolute value of floor(b - T / 9.5), limited to 70, where b depends on the
// temperature and on whether the cryostat is still cooling. For -185 while cooling this is
// floor(19.47 + 50) = 69. The pairs around 0, -100 and -170 pin down which side of each limit the
// limit itself belongs to.
TEST(CryostatPower, FollowsTheTemperatureAndTheWaitState) {
  struct Case {
    float t;
    bool cooling;
    const char* text;
  };
  const Case cases[] = {
      {0, false, "0020"},     // b = 20 at 0 exactly
      {0.1f, false, "0014"},  // b = 15 above 0
      {-100, false, "0030"},  // floor(10.53 + 20)
      {20, false, "0012"},    // floor(-2.1 + 15)
      {-185, true, "0069"},   // still cooling below -170: b = 50
      {-180, true, "0068"},   // floor(18.95 + 50)
      {-180, false, "0038"},  // the same while measuring
      {-100, true, "0030"},   // -100 is not below -100
      {-101, true, "0045"},   // b = 35
      {-170, true, "0052"},   // -170 is not below -170: b = 35
      {-250, true, "0070"},   // at most 70
      {200, false, "0007"},   // |floor(-21.05 + 15)| = |-7|
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PowerText(ComputeCryostatPower(c.t, c.cooling, TEVIKL_CRYOSTAT_POWER)), c.text)
        << "T " << c.t << (c.cooling ? " cooling" : " measuring");
  }
}

// One step of the furnace programme: the state before it, the inputs, and what must be sent and
// remembered afterwards.
struct FurnaceCase {
  const char* what;
  FurnaceProgramState before;
  FurnaceInputs in;
  const char* text;
  int16_t phase_after;
  // Held powers are on a scale four times that of the sent ones: 800 held goes out as 0200. It can
  // also differ from the power just sent, as where only 0.99 of the rise is held.
  int32_t hold_power_after;
};

class FurnacePower : public ::testing::TestWithParam<FurnaceCase> {};

// A state in mid-ramp, with the power growing from ramp_p since second ramp_t. With Heating(0,
// 160), rate 2 at 1000 s gives 160 + 1000 x 0.285 = 445, sent as 0111.
FurnaceProgramState Heating(int32_t ramp_t, float ramp_p) {
  FurnaceProgramState s;
  s.heat_phase = PHASE_HEATING;
  s.ramp_start_time = ramp_t;
  s.ramp_start_power = ramp_p;
  return s;
}
// A state holding or cooling from hold_p since second hold_t. The reference pair matters for
// cooling at or below the change temperature, so cases above it leave both at 0.
FurnaceProgramState Phase(int16_t phase, int32_t hold_p, int32_t hold_t, float ref_p = 0,
                          int32_t ref_t = 0) {
  FurnaceProgramState s;
  s.heat_phase = phase;
  s.hold_power = hold_p;
  s.hold_time = hold_t;
  s.cool_ref_power = ref_p;
  s.cool_ref_time = ref_t;
  return s;
}
// temperature, seconds, point, rate, Tmax, linger, change temperature
FurnaceInputs In(float t, int32_t secs, int rate, int linger = 0, float point = 5) {
  // Tmax is fixed at 700 and the change temperature at 500, so the end of heating lies at 695. The
  // point defaults to 5 because point 1 would restart the ramp at 160.
  return {t, secs, point, rate, 700, linger, 500};
}

// Each case starts from its own state, so their order carries no meaning. A phase change takes
// effect one step late: at 695 the phase becomes cooling while the power sent is still the heating
// one. Linger is given in minutes, so 5 lasts 300 s: second 1300 still holds and 1301 moves on.
// Cooling from the reference at rate 2 gives 400 - 100 x 0.285 = 371.5, a quarter of which is sent
// as 93.
const FurnaceCase FURNACE_CASES[] = {
    {"first point: the ramp starts at 160", {}, In(25, 0, 2, 0, 1), "0040", PHASE_HEATING, 160},
    {"rate 2 at 1000 s: 445 sent as 0111", Heating(0, 160), In(300, 1000, 2), "0111", PHASE_HEATING,
     445},
    {"rate 1 above the change temperature: 0.99 of the rise held", Heating(1000, 370),
     In(520, 2000, 1), "0145", PHASE_HEATING, 577},
    {"a rate outside 1-4 keeps 160", Heating(0, 160), In(300, 5000, 7), "0040", PHASE_HEATING, 160},
    {"rate 4 below the change: 1 a second from 300", Heating(0, 300), In(399, 50, 4), "0088",
     PHASE_HEATING, 350},
    {"rate 4 at the change: 0.23 from the last value", Heating(50, 350), In(500, 60, 4), "0088",
     PHASE_HEATING, 352},
    {"Tmax - 5 without linger: cooling next, this pass still heats", Heating(1000, 370),
     In(695, 2000, 1), "0145", PHASE_COOLING, 577},
    {"Tmax - 5 with linger", Heating(1000, 370), In(695, 2000, 1, 5), "0145", PHASE_LINGER, 577},
    {"linger: 300 s after the last heating step still held", Phase(PHASE_LINGER, 800, 1000),
     In(690, 1300, 2, 5), "0200", PHASE_LINGER, 800},
    {"linger over after 301 s", Phase(PHASE_LINGER, 800, 1000), In(690, 1301, 2, 5), "0200",
     PHASE_COOLING, 800},
    {"cooling above the change temperature", Phase(PHASE_COOLING, 577, 2000), In(600, 2100, 1),
     "0139", PHASE_COOLING, 577},
    {"cooling below 60 sends nothing", Phase(PHASE_COOLING, 577, 2000, 300, 2500), In(59, 4000, 1),
     "0000", PHASE_COOLING, 577},
    {"cooling at the change temperature from the last reference",
     Phase(PHASE_COOLING, 577, 2000, 400, 3000), In(500, 3100, 2), "0093", PHASE_COOLING, 577},
    {"rate 4 cooling at the change temperature falls 1 a second",
     Phase(PHASE_COOLING, 900, 2000, 400, 3000), In(450, 3100, 4), "0075", PHASE_COOLING, 900},
    {"rate 4 above Tmax: the held power follows the sent one", Phase(PHASE_COOLING, 900, 2000),
     In(705, 2100, 4), "0218", PHASE_COOLING, 873},
    {"a power below 0 is sent as 0000", Phase(PHASE_COOLING, 100, 0, 0, 0), In(600, 3000, 3),
     "0000", PHASE_COOLING, 100},
};

TEST_P(FurnacePower, Step) {
  const FurnaceCase& c = GetParam();
  // The step updates the state in place and the parameter is const, so it works on a copy.
  FurnaceProgramState state = c.before;
  EXPECT_EQ(PowerText(ComputeFurnacePower(state, c.in, TEVIK_FURNACE_POWER)), c.text);
  EXPECT_EQ(state.heat_phase, c.phase_after);
  EXPECT_EQ(state.hold_power, c.hold_power_after);
}

// Test names may hold only letters, digits and underscores, so the index is used instead of the
// description. Inserting a case renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(Cases, FurnacePower, ::testing::ValuesIn(FURNACE_CASES),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A cooling that begins at or below the change temperature falls from the held power, not
// from a reference of an earlier run.
TEST(FurnacePowerRun, CoolingBelowTheChangeTemperatureStartsFromTheHeldPower) {
  FurnaceProgramState state = Heating(0, 160);
  // Chosen far from the held power so that a wrong start shows: falling from 5000 since second 99
  // would leave about 4715 instead of 416.
  state.cool_ref_power = 5000;  // left over from an earlier run
  state.cool_ref_time = 99;
  // Tmax 100: the change temperature lies above Tmax - 5.
  FurnaceInputs in{96, 1000, 5, 2, 100, 0, 500};
  // At 96 the furnace is past Tmax - 5 = 95 and there is no linger, so this step still heats to
  // 160 + 1000 x 0.285 = 445 and then switches to cooling. The second step relies on the state
  // left here.
  ComputeFurnacePower(state, in, TEVIK_FURNACE_POWER);
  ASSERT_EQ(state.heat_phase, PHASE_COOLING);
  EXPECT_EQ(state.hold_power, 445);
  in = {90, 1100, 6, 2, 100, 0, 500};
  // nearest(445 - 100 x 0.285) = 416, sent as 104.
  EXPECT_EQ(ComputeFurnacePower(state, in, TEVIK_FURNACE_POWER), 104);
}

// Both steps share one state. At 450 the flag stays 0; at exactly 500 it becomes -1, so the change
// temperature itself counts as passed.
TEST(FurnacePowerRun, RateChangePassedMarksHeatingAtOrAboveTheChange) {
  FurnaceProgramState state = Heating(0, 300);
  ComputeFurnacePower(state, In(450, 100, 4), TEVIK_FURNACE_POWER);
  EXPECT_EQ(state.rate_change_passed, 0);
  ComputeFurnacePower(state, In(500, 110, 4), TEVIK_FURNACE_POWER);
  EXPECT_EQ(state.rate_change_passed, -1);
}

// The text is always four characters wide; a larger number keeps its last four digits, so 12345
// becomes "2345".
TEST(PowerTextTest, FourDigitsWithLeadingZeros) {
  EXPECT_EQ(PowerText(0), "0000");
  EXPECT_EQ(PowerText(7), "0007");
  EXPECT_EQ(PowerText(1234), "1234");
  EXPECT_EQ(PowerText(12345), "2345");
}

}  // namespace
}  // namespace temperature_test
