// The temperature exchange in the programs: the minimum resistance, TEVIKL's limit of 50
// degrees, the display and the sensor-error screens.

#include <gtest/gtest.h>

#include "temperature/sensor.h"
#include "temperature_fixture.h"

namespace temperature_test {
namespace {

using temperature::TemperatureProgram;
using temperature::TEVIK_VARIANT;
using temperature::TEVIKL_VARIANT;

class ReadingTest : public TemperatureTest {
 protected:
  explicit ReadingTest(const temperature::TemperatureVariant& v) : TemperatureTest(v) {}

  // Reads the temperature once for the raw reading; true when the program went on.
  bool ReadRaw(int raw, float* temperature = nullptr) {
    bridge.Answer("T", {{RawReply(raw), 0.2}});
    bool returned = false;
    s.keys().At(s.clock().Now() + 1000, platform::Key::Char(13));
    RunLayer([&](TemperatureProgram& p) {
      temperature::ReadTemperature(p);
      returned = true;
      if (temperature) *temperature = p.current_temperature;
    });
    if (returned) s.keys().At(s.clock().Now() + 1, platform::Key::Char(13));  // unused key
    return returned;
  }
  bool NoSensorScreen() {
    return harness::ScreenRowMatches(s.screen(), 1, 1, 1, "Missing or Temperature sensor error") &&
           harness::ScreenRowMatches(s.screen(), 1, 2, 1,
                                     "Switch off the instrument and check connection");
  }
};

class TeviklReading : public ReadingTest {
 protected:
  TeviklReading() : ReadingTest(TEVIKL_VARIANT) {}
};
class TevikReading : public ReadingTest {
 protected:
  TevikReading() : ReadingTest(TEVIK_VARIANT) {}
};

// R = raw / 10 must be above 10 (TEVIKL) or 19 (TEVIK) ohm: exactly the minimum is no sensor.
TEST_F(TeviklReading, MinimumResistanceBoundary) {
  EXPECT_FALSE(ReadRaw(100));
  EXPECT_TRUE(NoSensorScreen()) << s.Dump();
  float t = 0;
  EXPECT_TRUE(ReadRaw(101, &t));
  EXPECT_LT(t, -200);
}

TEST_F(TevikReading, MinimumResistanceBoundary) {
  EXPECT_FALSE(ReadRaw(190));
  EXPECT_TRUE(NoSensorScreen()) << s.Dump();
  EXPECT_TRUE(ReadRaw(191));
}

// The last raw reading at or below 50 degrees passes; the first above it ends the program with
// the fatal screen showing the reply.
TEST_F(TeviklReading, FiftyDegreeLimit) {
  // R(50) = 119.397 ohm: 1193 reads 49.73, 1194 reads 50.0079.
  float t = 0;
  EXPECT_TRUE(ReadRaw(1193, &t));
  EXPECT_LE(t, 50);
  EXPECT_FALSE(ReadRaw(1194));
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "01194");
  EXPECT_SCREEN_ROW(s.screen(), 2, 1, "F A T A L  E R R O R ");
}

TEST_F(TevikReading, FurnaceHasNoUpperLimit) {
  float t = 0;
  EXPECT_TRUE(ReadRaw(static_cast<int>(std::lround(PlatinumResistance(700) * 10)), &t));
  EXPECT_NEAR(t, 700, 0.3);
}

TEST_F(TevikReading, DisplayInTheHeaderWithAndWithoutColour) {
  EXPECT_TRUE(ReadRaw(1078));  // 20.0 degrees
  EXPECT_SCREEN_ROW(s.screen(), 2, 35, "Temp:  20.0");
  EXPECT_SCREEN_ATTR(s.screen(), 2, 35, 11, platform::MakeAttr(14, 0));
  std::string bytes = harness::ReadBytes("TEVIK.SAV");
  bytes.replace(12 * 50, 2, " 0");  // ColourFlag 0
  harness::WriteBytes("TEVIK.SAV", bytes);
  EXPECT_TRUE(ReadRaw(1078));
  EXPECT_SCREEN_ATTR(s.screen(), 2, 35, 11, platform::MakeAttr(7, 0));
}

// Sensor coefficients for which no temperature exists give the sensor-error screen, not a hang.
TEST_F(TevikReading, CoefficientsWithoutATemperatureGiveTheSensorErrorScreen) {
  std::string bytes = harness::ReadBytes("TEVIK.SAV");
  bytes.replace(9 * 50, 9, " 0       ");  // SensorA 0
  harness::WriteBytes("TEVIK.SAV", bytes);
  EXPECT_FALSE(ReadRaw(1078));
  EXPECT_TRUE(NoSensorScreen()) << s.Dump();
}

TEST_F(TevikReading, SensorErrorReplyHasItsOwnScreen) {
  bridge.Answer("T", {{Line("E5 SENSOR"), 0.2}});
  s.keys().At(1000, platform::Key::Char(13));
  EXPECT_EQ(RunLayer([](TemperatureProgram& p) { temperature::ReadTemperature(p); }), 1);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "Missing or Temperature sensor error");
  EXPECT_SCREEN_ROW(s.screen(), 2, 1, "Switch off the BXM-5 and check connection");
  int beeps = 0;
  for (const auto& e : s.sound().events()) beeps += e.hz == 0;
  EXPECT_EQ(beeps, 3);
}

}  // namespace
}  // namespace temperature_test
