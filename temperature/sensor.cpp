/*
 * Measures the temperature in one exchange with the instrument and shows it in degrees.
 * ReadTemperature suspends the function keys, sends "T" and leaves the reply in link.last_reply
 * for ShowTemperature, which converts it through ConvertSensorReading and ConvertResistance,
 * prints it and gives the keys back. The result is shared through program.current_temperature. A
 * missing sensor or a failed conversion ends the program instead of returning, so code after a
 * conversion can rely on a new temperature.
 */
#include "temperature/sensor.h"

#include <cmath>
#include <string>

#include "link/alarm.h"
#include "link/temperature_reply.h"
#include "platform/number_text.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "temperature/program.h"
#include "temperature/startup.h"

namespace temperature {

namespace {

constexpr float SENSOR_ERROR_WAIT_S = 5;
constexpr std::string_view SENSOR_ERROR_TEXT = "Missing or Temperature sensor error";

bool SensorErrorReply(std::string_view reply) {
  return bridge_link::ReplyStartsWith(reply, "E5") || bridge_link::ReplyStartsWith(reply, "E6");
}

[[noreturn]] void NoSensor(TemperatureProgram& program) {
  auto& screen = program.screen;
  auto& link = program.link;
  screen.ClearViewport();
  screen.Locate(1, 1);
  screen.Color(program.FailureColour(), 0);
  screen.PrintLine(SENSOR_ERROR_TEXT);
  screen.Print("Switch off the instrument and check connection");
  for (int i = 0; i < 3; ++i) {
    if (i > 0) link.WaitSeconds(1);
    program.rt.Beep();
  }
  screen.Color(7, 0);
  AbortProgram(program);
}

}  // namespace

SensorConversion ConvertResistance(float resistance, const SensorCoefficients& k) {
  SensorConversion result;
  const float r = resistance;
  if (k.a == 0 || !std::isfinite(r)) return result;
  // Leaving out the b and c terms gives the start value: r0 = 100, a = 0.004 and r = 140 start at
  // 100 degrees. The division is why a must not be 0; r0 = 0 gives a non-finite t, which the loop
  // rejects.
  float t = (r / k.r0 - 1) / k.a;
  bool stalled = false;  // the last step was negligible
  for (int step = 0; step < NEWTON_MAX_STEPS; ++step) {
    if (!std::isfinite(t)) return result;
    const float t2 = t * t;
    float f = k.r0 * (1 + k.a * t + k.b * t2) - r;
    float df = k.r0 * (k.a + 2 * k.b * t);
    if (k.c_term) {
      // (t - 100) t^3 has the derivative 4 t^3 - 300 t^2, so f and df must be changed together.
      f = k.r0 * (1 + k.a * t + k.b * t2 + k.c * (t - 100) * t2 * t) - r;
      df = k.r0 * (k.a + 2 * k.b * t - 300 * k.c * t2 + 4 * k.c * t2 * t);
    }
    // f is a resistance and its slope is near r0 * a, so with r0 = 100 the tolerance is about
    // 0.0001 degrees. A negligible step is accepted one pass later, after the new t has been
    // checked as finite.
    if (std::fabs(f) < NEWTON_TOLERANCE_FACTOR * k.a || stalled) {
      result.converted = true;
      result.temperature = t;
      result.steps = step;
      result.by_step = stalled && !(std::fabs(f) < NEWTON_TOLERANCE_FACTOR * k.a);
      return result;
    }
    if (df == 0 || !std::isfinite(df) || !std::isfinite(f)) return result;
    const float dt = f / df;
    t = t - dt;
    stalled = std::fabs(dt) < NEWTON_MIN_STEP;
  }
  // Reached after 50 updates without acceptance; converted is still false.
  return result;
}

SensorCoefficients CoefficientsOf(const TemperatureProgram& program) {
  const auto& s = program.settings;
  return {s.sensor_r0, s.sensor_a, s.sensor_b, s.sensor_c, program.variant.sensor_c_term};
}

void ConvertSensorReading(TemperatureProgram& program, float& raw, std::string_view reply) {
  raw = raw - program.settings.sensor_offset;
  const float resistance = raw / program.variant.sensor_divisor;
  // The negated comparison also catches a NaN resistance, which a plain "<=" would let through.
  if (!(resistance > program.variant.sensor_min_resistance) || SensorErrorReply(reply)) {
    NoSensor(program);
  }
  const SensorConversion conversion = ConvertResistance(resistance, CoefficientsOf(program));
  if (!conversion.converted) NoSensor(program);
  program.current_temperature = conversion.temperature;
}

void ReadTemperature(TemperatureProgram& program) {
  auto& screen = program.screen;
  auto& link = program.link;
  // Presses made during the exchange are held until RearmFunctionKeys, so no key handler can run
  // between the command and its reply.
  for (int k = 1; k <= platform::KEY_COUNT; ++k) {
    program.rt.events().SetState(k, platform::KeyState::Suspended);
  }
  // Draining must come before the write; afterwards it could discard the answer to this command.
  link.DrainInput();
  link.current_command = "T";
  link.Write("T");
  link.reply_timeout = program.variant.temperature_timeout_s;
  link.ReadReplyLine();
  if (SensorErrorReply(link.last_reply)) {
    screen.ClearViewport();
    screen.Color(program.FailureColour(), 0);
    screen.Locate(1, 1);
    screen.PrintLine(SENSOR_ERROR_TEXT);
    screen.Print(program.variant.sensor_error_advice);
    screen.Color(7, 0);
    bridge_link::SoundAlarm(program.rt);
    link.WaitSeconds(SENSOR_ERROR_WAIT_S);
    AbortProgram(program);
  }
  ShowTemperature(program);
}

void ShowTemperature(TemperatureProgram& program) {
  auto& screen = program.screen;
  auto& link = program.link;
  const std::string reply = link.last_reply;
  if (bridge_link::ReplyStartsWith(reply, "E")) link.ShowFatalError();
  // The number is taken from the first five characters; a shorter reply is used whole, since
  // substr limits the count to what is there.
  float raw = platform::ToSingle(platform::ParseNumber(std::string_view(reply).substr(0, 5)));
  ConvertSensorReading(program, raw, reply);

  const float t = program.current_temperature;
  screen.Locate(2, 35);
  screen.Color(7, 0);
  if (program.settings.colour_flag != 0) {
    // The trend colours apply from the second point of a run on: 12 when level or rising against
    // the last plotted temperature, 11 when falling. Otherwise 14 is used.
    const bool plotting = program.run_active == 1 && program.point_count > 1;
    if (plotting && t >= program.last_plotted_temperature) {
      screen.Color(12, 0);
    } else if (plotting) {
      screen.Color(11, 0);
    } else {
      screen.Color(14, 0);
    }
  }
  screen.Print("Temp:" + platform::FormatUsing("####.#", t));
  if (program.variant.has_max_temperature && t > program.variant.max_temperature) {
    link.ShowFatalError();
  }
  screen.Color(7, 0);
  RearmFunctionKeys(program);
}

void RearmFunctionKeys(TemperatureProgram& program) {
  auto& events = program.rt.events();
  // The menu sets the run flag before the first point too: until a point is measured the idle
  // screen keeps all its keys, F10 " EXIT " among them.
  if (program.run_active == 1 && program.point_count > 0) {
    // Only F1 and F5 are touched; the other keys keep the suspended state that ReadTemperature
    // gave them.
    events.SetState(1, platform::KeyState::Enabled);
    events.SetState(5, platform::KeyState::Enabled);
  } else {
    for (int k = 1; k <= platform::KEY_COUNT; ++k) {
      events.SetState(k, platform::KeyState::Enabled);
    }
  }
  ServePendingKeys(program);
}

void ServePendingKeys(TemperatureProgram& program) {
  // A press held back meanwhile is handled right after its key comes back, before the next
  // step can disarm it.
  while (program.rt.events().PollEvents()) {
  }
}

}  // namespace temperature
