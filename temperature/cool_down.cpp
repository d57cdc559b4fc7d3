/*
 * Holds the program until the temperature is below COOL_DOWN_TEMP, then closes the files, asks for
 * a key and exits.
 */
#include "temperature/cool_down.h"

#include <string>

#include "link/dialogs.h"
#include "link/temperature_link.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "temperature/program.h"
#include "temperature/sensor.h"
#include "temperature/startup.h"

namespace temperature {

// The first pass judges the temperature already held, later passes a new reading. Row 2 is blanked
// at the start of each pass, so the message blinks and is gone on return; blank_width must cover
// its 29 characters.
void WaitWhileTooHot(TemperatureProgram& program, int blank_width) {
  auto& screen = program.screen;
  for (;;) {
    screen.Locate(2, 1);
    screen.Print(std::string(blank_width, ' '));
    // Written as a negation so that a NaN ends the wait.
    if (!(program.current_temperature >= COOL_DOWN_TEMP)) return;
    program.link.WaitSeconds(0.5f);
    ReadTemperature(program);
    screen.Locate(2, 1);
    screen.Print("Wait, Temperature is too high");
    platform::Pause(program.rt, 2.0);
    program.rt.events().Inkey();  // the key that ended the wait early
  }
}

void ExitAfterCoolDown(TemperatureProgram& program) {
  auto& screen = program.screen;
  auto& link = program.link;
  program.exit_code = 1;
  bridge_link::ClearSoftKeys(program.rt, bridge_link::SoftKeyClearing::HideRow);
  WaitWhileTooHot(program, program.variant.cool_down_blank_width);
  screen.Color(7, 0);
  link.CloseAllFiles();
  screen.Locate(1, bridge_link::PROMPT_COLUMN);
  screen.Print("< CR >  exit program");
  bridge_link::ClearSoftKeys(program.rt, bridge_link::SoftKeyClearing::HideRow);
  platform::WaitKey(program.rt);
  ExitProgram(program);
}

}  // namespace temperature
