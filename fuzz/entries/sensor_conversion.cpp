// The temperature from any raw reading and any sensor coefficients: the conversion always
// ends, a temperature it gives is a number, and the program either shows that number or ends
// on its sensor-error screen.

#include <cmath>
#include <string>

#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"
#include "temperature/program.h"
#include "temperature/sensor.h"
#include "temperature/variant.h"

namespace fuzz {

int FuzzSensorConversion(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const uint8_t mode = in.Byte();
  temperature::SensorCoefficients k;
  k.r0 = in.Float();
  k.a = in.Float();
  k.b = in.Float();
  k.c = in.Float();
  k.c_term = (mode & 1) != 0;
  const float offset = in.Float();
  const float resistance = in.Float();

  const temperature::SensorConversion pure = temperature::ConvertResistance(resistance, k);
  Check(pure.steps <= temperature::NEWTON_MAX_STEPS, "more steps than the bound");
  if (pure.converted) Check(std::isfinite(pure.temperature), "a temperature that is no number");

  // The same coefficients in a program's settings, and a reply of the input's bytes to "T"
  // (the settings loader accepts only finite values).
  const auto& variant = k.c_term ? temperature::TEVIKL_VARIANT : temperature::TEVIK_VARIANT;
  FuzzRun run;
  run.keys().At(100, platform::Key::Char(platform::CHAR_ENTER));
  std::string reply(in.Bytes(24));
  bool returned = false;
  float shown = 0;
  const RunEnd end = run.Run([&](platform::Runtime& rt) {
    temperature::TemperatureProgram program(rt, variant, {});
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    program.settings.sensor_r0 = finite(k.r0);
    program.settings.sensor_a = finite(k.a);
    program.settings.sensor_b = finite(k.b);
    program.settings.sensor_c = finite(k.c);
    program.settings.sensor_offset = finite(offset);
    program.settings.colour_flag = mode >> 7;
    program.link.last_reply = reply;
    temperature::ShowTemperature(program);
    returned = true;
    shown = program.current_temperature;
  });
  CheckScreen(run.screen());
  CheckTemperatureShown(run.screen());
  Check(end == RunEnd::Returned || end == RunEnd::ProgramEnd, "the reading ended otherwise");
  if (returned) Check(std::isfinite(shown), "a temperature that is no number kept");
  return 0;
}

}  // namespace fuzz
