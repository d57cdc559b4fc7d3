#include "temperature/heater.h"

#include <string>

#include "link/temperature_reply.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "temperature/program.h"

namespace temperature {

void SwitchHeatingOff(TemperatureProgram& program) {
  auto& screen = program.screen;
  auto& link = program.link;
  auto& events = program.rt.events();
  screen.Locate(1, bridge_link::PROMPT_COLUMN);
  screen.Print(program.variant.heating_off_text);
  link.WaitSeconds(1);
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
