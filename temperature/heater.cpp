/*
 * Sends four-digit powers to the furnace or cryostat heater and shows them on row 2. The two power
 * routines compute a number, turn it into text, show it and send it while run keys are held back;
 * any reply beginning "E" ends in the fatal screen. The furnace step also carries its programme
 * state from pass to pass, so the run's seconds must be up to date before it is called.
 */
#include "temperature/heater.h"

#include <string>

#include "link/temperature_reply.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "temperature/heater_power.h"
#include "temperature/program.h"
#include "temperature/run_cycle_variant.h"
#include "temperature/sensor.h"

namespace temperature {

void SwitchHeatingOff(TemperatureProgram& program) {
  auto& screen = program.screen;
  auto& link = program.link;
  auto& events = program.rt.events();
  screen.Locate(1, bridge_link::PROMPT_COLUMN);
  screen.Print(program.variant.heating_off_text);
  link.WaitSeconds(1);
  // F1 and F5 are still suspended on return; nothing here enables them again.
  events.SetState(1, platform::KeyState::Suspended);
  events.SetState(5, platform::KeyState::Suspended);
  if (program.variant.has_rate_change) program.rate_change_passed = 0;
  link.SendHeaterExchange("0000", program.variant.heater_off_timeout_s, true);
  if (program.variant.drain_after_heating_off) link.DrainInput();
  screen.Locate(1, bridge_link::PROMPT_COLUMN);
  screen.Print(std::string(24, ' '));
  if (bridge_link::ReplyStartsWith(link.last_reply, "E")) link.ShowFatalError();
}

}  // namespace temperature

namespace temperature {
namespace {

// Shows the last heat_digits characters of the text: with 2, "0045" appears as "45". heat_digits
// must not exceed the text's length, or the start position wraps round and substr throws.
void ShowPower(TemperatureProgram& program, const std::string& text) {
  const auto& v = RunCycleOf(program.variant);
  program.screen.Locate(2, v.heat_column);
  program.screen.Print("Heat: " + text.substr(text.size() - v.heat_digits));
}

void SendPower(TemperatureProgram& program, const std::string& text) {
  auto& link = program.link;
  link.SendHeaterExchange(text, program.variant.heater_timeout_s, false);
  if (bridge_link::ReplyStartsWith(link.last_reply, "E")) link.ShowFatalError();
}

}  // namespace

void SendHeaterPower(TemperatureProgram& program) {
  auto& events = program.rt.events();
  for (int k = 1; k <= platform::KEY_COUNT; ++k) events.SetState(k, platform::KeyState::Suspended);
  const auto& table = *RunCycleOf(program.variant).cryostat_power;
  const std::string text = PowerText(ComputeCryostatPower(
      program.current_temperature, program.wait_state == STATE_COOLING, table));
  ShowPower(program, text);
  SendPower(program, text);
  // During a run only the run's own keys come back: an unlabelled key must not act.
  RearmFunctionKeys(program);
}

void SendFurnacePower(TemperatureProgram& program) {
  auto& events = program.rt.events();
  const auto& s = program.settings;
  events.SetState(1, platform::KeyState::Suspended);
  events.SetState(5, platform::KeyState::Suspended);
  FurnaceProgramState& state = program.run.furnace;
  // The phase and the change flag also live in the program, where SwitchHeatingOff clears the
  // flag, so they are copied in before the step and back after it. Without the copy back, the
  // end-of-run test would not see cooling begin.
  state.heat_phase = program.heat_phase;
  state.rate_change_passed = program.rate_change_passed;
  const FurnaceInputs in{program.current_temperature,
                         program.run.run_seconds,
                         program.point_count,
                         s.heat_rate,
                         s.tmax,
                         s.linger_minutes,
                         program.rate_change_temperature};
  const int power = ComputeFurnacePower(state, in, *RunCycleOf(program.variant).furnace_power);
  program.heat_phase = state.heat_phase;
  program.rate_change_passed = state.rate_change_passed;
  const std::string text = PowerText(power);
  ShowPower(program, text);
  SendPower(program, text);
  events.SetState(1, platform::KeyState::Enabled);
  events.SetState(5, platform::KeyState::Enabled);
  // Comes last, when the new state is stored and the exchange is over, because the STOP handler
  // leaves by an exception.
  ServePendingKeys(program);
}

}  // namespace temperature
