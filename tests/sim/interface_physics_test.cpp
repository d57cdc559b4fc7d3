// The older set-ups on the temperature bench's physics: the sensor as each unit reads it, the
// heater power of each unit, the specimen's susceptibility through the bridge's readings.

#include <gtest/gtest.h>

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
