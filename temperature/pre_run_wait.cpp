/*
 * Guides the cryostat from cooling to the start of a run. A pass reads the temperature, sends the
 * heater power, then compares the reading with Tmin to choose a prompt, a sound and the next
 * wait_state. The first START runs from the key handler; once a run is active and has a point,
 * passes go straight to RunMeasuringCycle.
 */
#include "temperature/pre_run_wait.h"

#include <string>

#include "platform/runtime.h"
#include "platform/screen.h"
#include "temperature/heater.h"
#include "temperature/measuring_cycle.h"
#include "temperature/program.h"
#include "temperature/run_cycle_variant.h"
#include "temperature/sensor.h"

namespace temperature {
namespace {

constexpr float START_OFFSET = 2.5f;      // below Tmin: START offered
constexpr float START_NOW_OFFSET = 2.0f;  // above Tmin minus this after the offer: start now
constexpr float BACK_TO_COOLING = 1.0f;   // above Tmin plus this after the offer

// One signal: the tone is repeated `times` times with wait_s after each, so the argon call waits 5
// x 0.25 = 1.25 s in all.
struct Call {
  double hz;
  double ticks;
  int times;
  float wait_s;
};
constexpr Call BE_READY_CALL{1200, 2, 3, 0.4f};
constexpr Call ARGON_CALL{1700, 2, 5, 0.25f};
constexpr Call START_NOW_CALL{1200, 15, 1, 3.0f};

void Sound(TemperatureProgram& program, const Call& call) {
  for (int i = 0; i < call.times; ++i) {
    program.rt.Tone(call.hz, call.ticks);
    program.link.WaitSeconds(call.wait_s);
  }
}

void Prompt(TemperatureProgram& program, int colour, std::string_view text) {
  auto& screen = program.screen;
  screen.Locate(1, 1);
  screen.Color(colour, 0);
  screen.Print(text);
  screen.Color(7, 0);
}

// Needed before a shorter prompt, since Prompt overwrites only as many columns as its text has.
void BlankRow1(TemperatureProgram& program) {
  program.screen.Locate(1, 1);
  program.screen.Print(std::string(RunCycleOf(program.variant).wait.row_blank_width, ' '));
}

}  // namespace

// Variants differ only at the threshold itself: with Tmin -190, exactly -192.5 is enough for some,
// while others need a lower reading.
bool StartOffered(float t, float tmin, const PreRunWaitVariant& v) {
  return v.start_at_threshold ? t <= tmin - START_OFFSET : t < tmin - START_OFFSET;
}

bool StartNowCalled(float t, float tmin, const PreRunWaitVariant& v) {
  return v.start_now_at_threshold ? t >= tmin - START_NOW_OFFSET : t > tmin - START_NOW_OFFSET;
}

void WaitForStartPass(TemperatureProgram& program) {
  auto& events = program.rt.events();
  auto& screen = program.screen;
  auto& link = program.link;
  const auto& v = RunCycleOf(program.variant).wait;
  // Both conditions are needed: an active run without a point still goes through the wait below.
  if (program.point_count > 0 && program.run_active == 1) {
    RunMeasuringCycle(program);
    return;
  }
  // T is the temperature as last read; START may change it in the middle of the pass.
  const float& t = program.current_temperature;
  const float tmin = program.settings.tmin;
  if (t <= 0) {
    // ETAL and CALIB are withdrawn, and an unlabelled key does nothing.
    for (int k : {2, 3}) {
      screen.SetKeyLabel(k, "");
      events.SetState(k, platform::KeyState::Suspended);
      events.Bind(k, nullptr);
    }
  }
  // The reading must come first: the heater step and the comparisons below work with the new
  // temperature.
  ReadTemperature(program);
  SendHeaterPower(program);
  if (t >= tmin) {
    Prompt(program, 11, "-->> Wait for required temperature");
    link.WaitSeconds(1);
  }
  // Limited to the cooling state, so the argon warning stops once START has been offered.
  if (t < tmin && program.wait_state == STATE_COOLING) {
    link.WaitSeconds(1);
    BlankRow1(program);
    link.WaitSeconds(0.5f);
    Prompt(program, 15, "-->> Be ready to Apply Argon");
    Sound(program, BE_READY_CALL);
  }
  // Holds for both the cooling and the offered state, so the call to start repeats on each pass
  // while the cryostat stays this cold.
  if (StartOffered(t, tmin, v) && program.wait_state < STATE_MEASURING) {
    BlankRow1(program);
    Prompt(program, 14, "-->> Apply Argon and Start Measurement");
    Sound(program, ARGON_CALL);
    link.WaitSeconds(0.5f);
    BlankRow1(program);
    program.wait_state = STATE_START_OFFERED;
    screen.SetKeyLabel(5, "START ");
    events.Bind(5, [&program] { RunMeasuringCycle(program); });
    events.SetState(5, platform::KeyState::Enabled);
  }
  if (StartNowCalled(t, tmin, v) && program.wait_state == STATE_START_OFFERED) {
    BlankRow1(program);
    Prompt(program, 15, "-->> Start Measurement");
    Sound(program, START_NOW_CALL);
    // Far enough above Tmin the offer lapses and the cooling prompts apply again. With Tmin -190
    // the start-now call begins around -192 and the state falls back above -189.
    if (t > tmin + BACK_TO_COOLING) program.wait_state = STATE_COOLING;
  }
}

void WaitForStartTemperature(TemperatureProgram& program) {
  for (;;) WaitForStartPass(program);
}

}  // namespace temperature
