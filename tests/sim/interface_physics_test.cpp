// The older set-ups on the temperature bench's physics: the sensor as each unit reads it, the
// heater power of each unit, the specimen's susceptibility through the bridge's readings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tests/sim/interface_fixture.h"

namespace sim {
namespace {

using testing::UnitOnLine;
using testing::Variant;

InterfaceConfig SpecimenConfig(std::string_view model) {
  InterfaceConfig config = DefaultInterfaceConfig(Variant(model));
  config.noise_si = 0;
  return config;
}

long Raw(UnitOnLine& line) {
  return std::atol(line.Exchange("T").bytes.substr(0, 5).c_str());
}

// Sends a heater power as the programs do: "H", half a second, the four digits.
void Heat(UnitOnLine& line, const char* digits) {
  line.port().Write("H");
  line.RunUntil(line.clock().Now() + 0.5);
  line.Exchange(digits);
}

TEST(InterfacePhysics, EachUnitScalesTheSensorItsOwnWay) {
  UnitOnLine tq4(SpecimenConfig("bxm4-tq4-furnace"));
  UnitOnLine tq5(SpecimenConfig("bxm4-tq5-furnace"));
  const double room_ohm = PlatinumSensor{}.Resistance(FurnaceParams{}.start_c);
  const long raw4 = Raw(tq4);
  const long raw5 = Raw(tq5);
  EXPECT_EQ(raw4, std::lround(room_ohm * 8));
  EXPECT_EQ(raw5, std::lround(room_ohm * 10));
  EXPECT_EQ(tq4.Exchange("T").bytes.size(), 7u);   // "00869" CR LF
  EXPECT_EQ(tq5.Exchange("T").bytes.size(), 19u);  // padded to the bridge's 17 characters

  // No sensor: a short, far below any platinum resistance.
  tq4.unit().faults().Add(MakeFault(FaultKind::SensorOpen));
  EXPECT_EQ(tq4.Exchange("T").bytes, "00000\r\n");
}

TEST(InterfacePhysics, TheTq4TakesFourTimesTheDigitsForTheSamePower) {
  // The furnace programme of the TQ-4 sends 580 where the TQ-5's sends 580 / 4 = 145.
  UnitOnLine tq4(SpecimenConfig("bxm4-tq4-furnace"));
  UnitOnLine tq5(SpecimenConfig("bxm4-tq5-furnace"));
  Heat(tq4, "0580");
  Heat(tq5, "0145");
  EXPECT_EQ(tq4.unit().HeaterDigits(), 580);
  const double hour = tq4.clock().Now() + 3600;
  tq4.RunUntil(hour);
  tq5.RunUntil(hour);
  const double t4 = tq4.unit().vessel().Temperature();
  const double t5 = tq5.unit().vessel().Temperature();
  EXPECT_GT(t4, 150);  // well on the way to its steady state
  EXPECT_NEAR(t4, t5, 0.5);
  EXPECT_NEAR(Raw(tq4) / 8.0, Raw(tq5) / 10.0, 0.15);  // the same resistance, 0.1 ohm steps
}

TEST(InterfacePhysics, ReadingsFollowTheSpecimenThroughTheCuriePoint) {
  UnitOnLine line(SpecimenConfig("bxm4-tq5-furnace"));
  line.bench().range_position = 8;  // 10e-6 SI per digit
  auto digits = [&] { return std::atoi(line.Exchange("m").bytes.substr(0, 5).c_str()); };
  const double k_room =
      line.unit().vessel().bench().CoilSusceptibility(line.unit().vessel().Temperature());
  const int room = digits();
  EXPECT_NEAR(room, k_room / 10e-6, 1.0);
  EXPECT_GT(room, 150);
  Heat(line, "0480");  // about 620 degrees Celsius in the end
  line.RunUntil(line.clock().Now() + 4 * 3600);
  EXPECT_GT(line.unit().vessel().Temperature(), 600);
  EXPECT_LT(digits(), room / 10);  // above the Curie point only the paramagnetic rest is left
}

// The furnace programme of the older programs at the slow rate: the power rises from 160 by
// 0.21 a second, sent as computed to the TQ-4 and divided by 4 to the TQ-5, until the furnace
// stands 5 degrees below the maximum; then it falls at the same slope.
struct FurnaceRun {
  double hot_at_s = -1;  // when Tmax - 5 was reached
  double peak_c = -300;
  int first_digits = 0, last_hot_digits = 0;
};

FurnaceRun RunFurnace(const char* model, int divisor) {
  UnitOnLine line(SpecimenConfig(model));
  const std::string measure(line.unit().variant().measure_command);
  const double sensor_divisor = line.unit().variant().sensor_divisor;
  FurnaceRun run;
  const double start = line.clock().Now();
  double hold_power = 160, hold_time = 0;
  bool heating = true;
  for (;;) {
    const double t = line.clock().Now() - start;
    const std::string reading = line.Exchange(measure, 0.1).bytes;
    const int digits = std::atoi(reading.substr(0, 5).c_str());
    if (run.first_digits == 0) run.first_digits = digits;
    const double ohms = Raw(line) / sensor_divisor;
    // Two terms of the platinum relation are enough above 0 degrees.
    const PlatinumSensor pt;
    const double temp =
        (-pt.a + std::sqrt(pt.a * pt.a - 4 * pt.b * (1 - ohms / pt.r0))) / (2 * pt.b);
    run.peak_c = std::max(run.peak_c, temp);
    double p = 0;
    if (heating) {
      p = std::nearbyint(0.21 * t + 160);
      hold_power = std::floor(0.99 * 0.21 * t + 160), hold_time = t;
      if (temp >= 700 - 5) heating = false, run.hot_at_s = t, run.last_hot_digits = digits;
    } else {
      p = temp < 60 ? 0 : std::nearbyint(hold_power - 0.21 * (t - hold_time));
    }
    char power[8];
    std::snprintf(power, sizeof power, "%04d",
                  static_cast<int>(std::nearbyint(std::max(p, 0.0) / divisor)));
    line.port().Write("H");
    line.RunUntil(line.clock().Now() + 0.5);
    line.Exchange(power, 0.1);
    if (!heating && t - hold_time > 1800) return run;
    if (t > 6 * 3600) return run;
  }
}

TEST(InterfacePhysics, FurnaceProgrammesOfBothUnitsReachTheMaximum) {
  const FurnaceRun tq4 = RunFurnace("bxm4-tq4-furnace", 1);
  const FurnaceRun tq5 = RunFurnace("bxm4-tq5-furnace", 4);
  for (const FurnaceRun& run : {tq4, tq5}) {
    EXPECT_GT(run.hot_at_s, 3600);  // the slow rate takes hours
    EXPECT_LT(run.hot_at_s, 4 * 3600);
    EXPECT_LT(run.peak_c, 720);
    // Range 7 (5e-6 a digit): the specimen at room temperature, and far less above its Curie
    // point.
    EXPECT_NEAR(run.first_digits, 2.0e-3 / 5e-6, 10);
    EXPECT_LT(run.last_hot_digits, run.first_digits / 5);
  }
  EXPECT_NEAR(tq4.hot_at_s, tq5.hot_at_s, 60);  // the same furnace under either unit
}

TEST(InterfacePhysics, CryostatOfTheTq5Answers) {
  UnitOnLine line(SpecimenConfig("bxm4-tq5-cryostat"));
  EXPECT_EQ(line.Exchange("Y").bytes, "** CRYOSTAT READY\r\n");
  const long warm = Raw(line);
  line.unit().vessel().FillNitrogen();
  line.RunUntil(line.clock().Now() + 3600);
  EXPECT_LT(line.unit().vessel().Temperature(), -150);
  EXPECT_LT(Raw(line), warm / 3);  // platinum at liquid-nitrogen temperature
}

}  // namespace
}  // namespace sim
