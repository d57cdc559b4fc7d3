// The heater powers of the older programs: the two cryostat formulas and the older furnace
// programme, by their tables.

#include "temperature/heater_power.h"

#include <gtest/gtest.h>

namespace {

using temperature::ComputeCryostatPower;
using temperature::ComputeFurnacePower;
using temperature::FurnaceInputs;
using temperature::FurnaceProgramState;
using temperature::PowerText;

TEST(OlderCryostatPower, Examples) {
  struct Case {
    const temperature::CryostatPowerTable* table;
    float t;
    bool cooling;
    int power;
  } cases[] = {
      {&temperature::TEVIK44L_CRYOSTAT_POWER, -120, false, 148},  // 4 x floor(12.63 + 25)
      {&temperature::TEVIK44L_CRYOSTAT_POWER, -120, true, 208},   // 4 x floor(12.63 + 40)
      {&temperature::TEVIK44L_CRYOSTAT_POWER, -200, true, 284},   // 4 x floor(21.05 + 50)
      {&temperature::TEVIK44L_CRYOSTAT_POWER, -250, true, 300},   // 304 limited
      {&temperature::TEVIK44L_CRYOSTAT_POWER, 10, false, 72},     // 4 x floor(-1.05 + 20)
      {&temperature::TEVIK45L_CRYOSTAT_POWER, -160, true, 56},    // floor(16.84 + 40)
      {&temperature::TEVIK45L_CRYOSTAT_POWER, -120, true, 42},    // floor(12.63 + 30)
      {&temperature::TEVIK45L_CRYOSTAT_POWER, -120, false, 32},   // floor(12.63 + 20)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.t << (c.cooling ? " cooling" : ""));
    EXPECT_EQ(ComputeCryostatPower(c.t, c.cooling, *c.table), c.power);
  }
  EXPECT_EQ(PowerText(148), "0148");
}

FurnaceInputs At(float temperature, int32_t t, int rate = 1, int tmax = 700, int linger = 0) {
  return {temperature, t, 2, rate, tmax, linger, 0};
}

TEST(OlderFurnacePower, RampFromTheRunStartAndTheDivisor) {
  FurnaceProgramState a, b;
  // Rate 1 at t = 2000 s: nearest(0.21 x 2000 + 160) = 580; TEVIK45 sends a quarter.
  EXPECT_EQ(ComputeFurnacePower(a, At(300, 2000), temperature::TEVIK44_FURNACE_POWER), 580);
  EXPECT_EQ(ComputeFurnacePower(b, At(300, 2000), temperature::TEVIK45_FURNACE_POWER), 145);
  EXPECT_EQ(a.hold_power, 575) << "floor(0.99 x 0.21 x 2000 + 160)";
  EXPECT_EQ(PowerText(580), "0580");
  // Rate 4 does not exist here: slope 0, the start power.
  FurnaceProgramState c;
  EXPECT_EQ(ComputeFurnacePower(c, At(300, 2000, 4), temperature::TEVIK44_FURNACE_POWER), 160);
}

TEST(OlderFurnacePower, LingerZeroTurnsStraightToCoolingAndThePowerFitsFourDigits) {
  FurnaceProgramState st;
  const auto& table = temperature::TEVIK44_FURNACE_POWER;
  EXPECT_EQ(ComputeFurnacePower(st, At(695, 1000), table), 370);
  EXPECT_EQ(st.heat_phase, 1) << "cooling at Tmax - 5 with no linger";
  // Cooling falls from the hold at the same slope; below 60 degrees no power.
  EXPECT_EQ(ComputeFurnacePower(st, At(500, 1100), table), 346);
  EXPECT_EQ(ComputeFurnacePower(st, At(59, 1200), table), 0);
  // A ramp of more than eight hours at rate 3 would need five digits: 9999 is sent.
  FurnaceProgramState hot;
  EXPECT_EQ(ComputeFurnacePower(hot, At(300, 30000, 3), table), 9999);
  EXPECT_EQ(PowerText(9999), "9999");
}

}  // namespace
