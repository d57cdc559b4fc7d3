/*
 * Brings the bridge and temperature unit into working order by sending commands and showing the
 * replies on the text screen. Bridge set-up comes before unit initialisation, which may print
 * relative to the zeroing row remembered there and always finishes with a sensor reading. The
 * cooling test and its bad-reply handler share two counters in the program, each resetting the
 * other's, so both limits apply to replies in a row. Variants can replace the set-up and
 * initialisation steps with their own.
 */
#include "temperature/instrument.h"

#include <string>

#include "link/alarm.h"
#include "link/temperature_reply.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "temperature/heater.h"
#include "temperature/program.h"
#include "temperature/sensor.h"
#include "temperature/startup.h"

namespace temperature {

namespace {

constexpr double READY_TONE_HZ = 1200;
constexpr double READY_TONE_TICKS = 15;
constexpr int BAD_COOLING_COLUMN = 50;
constexpr int BAD_COOLING_CLEAR_WIDTH = 30;

void PrintReplyLine(TemperatureProgram& program) {
  program.screen.PrintLine(program.link.last_reply);
}

// A text of the cooling test on row 2 for a second, in `colour` when ColourFlag is set; an
// empty text is the reply.
void FlashCoolingText(TemperatureProgram& program, int colour, std::string_view text, int column,
                      int clear_width) {
  auto& screen = program.screen;
  // The colour is still set on return; both callers go back to 7 themselves.
  if (program.settings.colour_flag != 0) screen.Color(colour, 0);
  screen.Locate(2, column);
  // last_reply must still hold the cooling reply when the text is empty, so no other exchange may
  // come between.
  screen.Print(text.empty() ? std::string_view(program.link.last_reply) : text);
  program.link.WaitSeconds(1);
  screen.Locate(2, column);
  // clear_width has to cover the text shown, or its tail stays on row 2.
  screen.Print(std::string(clear_width, ' '));
}

}  // namespace

void SetUpBridge(TemperatureProgram& program) {
  auto& screen = program.screen;
  auto& link = program.link;
  const auto& variant = program.variant;
  // The variant's own routine replaces everything below, including the setting of zeroing_row.
  if (variant.set_up_bridge) {
    variant.set_up_bridge(program);
    return;
  }
  link.WaitSeconds(1);
  screen.ClearScreen();
  for (int k = 1; k <= platform::KEY_COUNT; ++k) screen.SetKeyLabel(k, "");
  screen.Locate(3, 1);
  for (std::string_view command : variant.bridge_setup_commands) {
    link.SendCommand(command);
    PrintReplyLine(program);
  }
  // The unit's set-up command goes out once, either here with its reply printed or at the end
  // without printing.
  if (variant.unit_setup_before_zeroing) {
    link.WaitSeconds(1);
    link.SendCommand(variant.unit_setup_command);
    PrintReplyLine(program);
  }
  // Taken after the printed replies, because their number depends on the variant. The zeroing
  // reply later overwrites the progress text on this row.
  program.zeroing_row = screen.CursorRow();
  if (variant.zeroing) {
    link.WaitSeconds(1);
    screen.Print("Zeroing of BXM-5 in progress ...         (timeout 20 s)");
    link.WaitSeconds(1);
    link.SendCommand("Z");
    if (variant.wait_after_zeroing_s > 0) link.WaitSeconds(variant.wait_after_zeroing_s);
    screen.Locate(program.zeroing_row, 1);
    // The added spaces wipe the rest of the longer progress text.
    screen.PrintLine(link.last_reply + std::string(50, ' '));
    link.WaitSeconds(1);
  }
  if (!variant.unit_setup_before_zeroing) link.SendCommand(variant.unit_setup_command);
}

void CheckCryostatPresent(TemperatureProgram& program) {
  auto& screen = program.screen;
  auto& link = program.link;
  for (;;) {
    link.Write("Y");
    link.WaitSeconds(1);
    link.ReadReplyLine();
    const bool cryostat = link.Reply() == bridge_link::CRYOSTAT_READY_REPLY;
    if (program.variant.unit == UnitKind::Cryostat) {
      // The only way out of the loop for a cryostat program; after each key press "Y" is sent
      // again, so connecting the cryostat is enough to go on.
      if (cryostat) return;
      screen.Color(program.FailureColour(), 0);
      screen.PrintLine();
      screen.PrintLine("--> Connect Cryostat");
      screen.Color(7, 0);
      bridge_link::SoundAlarm(program.rt);
      screen.PrintLine();
      screen.Print("Press < CR > to continue");
      platform::WaitKey(program.rt);
      screen.ClearScreen();
      continue;
    }
    // Any reply other than the cryostat's ready text counts as no cryostat connected.
    if (!cryostat) return;
    screen.Color(program.FailureColour(), 0);
    screen.PrintLine();
    screen.PrintLine("--> Disconnect Cryostat");
    screen.Color(15, 0);
    screen.PrintLine();
    screen.PrintLine(program.variant.link.unexpected_advice);
    bridge_link::SoundAlarm(program.rt);
    link.WaitSeconds(3);
    screen.Color(7, 0);
    // Files are closed before the wait for a key, so they are already complete while the message
    // stands.
    link.CloseAllFiles();
    screen.PrintLine();
    screen.Print("Press any key to continue");
    program.exit_code = 1;
    platform::WaitKey(program.rt);
    throw platform::ProgramEnd{program.exit_code};
  }
}

void InitTemperatureUnit(TemperatureProgram& program) {
  auto& screen = program.screen;
  auto& link = program.link;
  const auto& variant = program.variant;
  // A variant's own initialisation replaces the exchange only; the sensor test still follows.
  if (variant.init_temperature_unit) {
    variant.init_temperature_unit(program);
    TestTemperatureSensor(program);
    return;
  }
  link.DrainInput();
  screen.Color(7, 0);
  // Remembered before printing so that the ready reply can overwrite the progress text.
  const int init_row = screen.CursorRow();
  screen.Print("Initialization of TQ-5 in progress ...   (timeout 20 sec)");
  link.WaitSeconds(1);
  if (variant.unit_init == UnitInit::CryostatXp1) {
    link.DrainInput();
    link.Write("XP1");
    link.ReceiveFixedReply();
    // This form answers with a bare "1" instead of the ready text, and anything else is fatal.
    if (link.last_reply != "1") link.ShowFatalError();
    link.SendHeaterExchange("0000", variant.heater_off_timeout_s, true);
    program.rt.Tone(READY_TONE_HZ, READY_TONE_TICKS);
    // The ready text comes from the constant, since this path receives none. zeroing_row must have
    // been set by then.
    screen.Locate(program.zeroing_row + 1, 1);
    screen.Print(std::string(bridge_link::TQ5_READY_REPLY) + std::string(50, ' '));
    link.WaitSeconds(variant.ready_wait_s);
  } else {
    link.SendCommand("#");
    // Tone, text and wait belong to the ready reply; after another one the sensor test follows
    // directly and clears the progress text.
    if (link.Reply() == bridge_link::TQ5_READY_REPLY) {
      program.rt.Tone(READY_TONE_HZ, READY_TONE_TICKS);
      screen.Locate(init_row, 1);
      screen.Print(link.last_reply + std::string(50, ' '));
      link.WaitSeconds(variant.ready_wait_s);
    }
  }
  TestTemperatureSensor(program);
}

void TestTemperatureSensor(TemperatureProgram& program) {
  auto& screen = program.screen;
  screen.ClearScreen();
  screen.Locate(2, 1);
  screen.Print("Temperature sensor test");
  ReadTemperature(program);
  program.link.WaitSeconds(program.variant.sensor_test_wait_s);
}

void RunCoolingTest(TemperatureProgram& program, CoolingTestStart start) {
  auto& screen = program.screen;
  auto& link = program.link;
  const CoolingTestForm& cooling = program.variant.cooling;
  // Resume keeps the bad count, without which the limit in HandleBadCooling could not be reached.
  if (start == CoolingTestStart::Fresh) {
    program.cooling_ok_count = 0;
    program.cooling_bad_count = 0;
    screen.ClearScreen();
    screen.Locate(2, 1);
    screen.Print(program.variant.cooling_test_title);
  }
  for (;;) {
    link.WaitSeconds(1);
    link.SendCommand("C");
    // A reply other than the expected one ends the test as passed, as when the test is switched
    // off.
    if (link.Reply() != cooling.ok_reply) return;  // e.g. "** Cool test OFF"
    FlashCoolingText(program, 10, cooling.ok_text, cooling.ok_column, cooling.ok_clear_width);
    screen.Color(7, 0);
    // A good reply starts the bad count again, so only an unbroken series of bad replies leads to
    // the timeout.
    program.cooling_bad_count = 0;
    program.cooling_ok_count += 1;
    if (cooling.beep_on_ok) program.rt.Beep();
    if (program.cooling_ok_count >= cooling.ok_in_row) return;
  }
}

void HandleBadCooling(TemperatureProgram& program) {
  auto& screen = program.screen;
  auto& link = program.link;
  const CoolingTestForm& cooling = program.variant.cooling;
  FlashCoolingText(program, 13, cooling.bad_text, BAD_COOLING_COLUMN, BAD_COOLING_CLEAR_WIDTH);
  program.rt.Beep();
  screen.Color(7, 0);
  // Good replies must come in a row: with ok_in_row 3, two good ones and a bad one still leave
  // three to go.
  program.cooling_ok_count = 0;
  program.cooling_bad_count += 1;
  // Once a run has its first point, one bad reply is fatal; before that the test may be repeated.
  if (program.point_count >= 1) {
    program.exit_code = 1;
    link.ShowFatalError();
  }
  // The 301st bad reply in a row ends the program. Each round waits one second before "C" and one
  // while the text shows, so 301 rounds take about 602 s, the ten minutes of the message.
  if (program.cooling_bad_count > COOLING_TEST_MAX_BAD) {
    screen.PrintLine();
    screen.PrintLine();
    screen.Color(program.FailureColour(), 0);
    screen.PrintLine("COOLING TEST FAILED 10 MIN TIMEOUT !");
    screen.PrintLine();
    screen.PrintLine("CHECK COOLING SYSTEM AND TRAY AGAIN");
    screen.Color(7, 0);
    // Seven beeps a second apart also keep the message readable before the program ends.
    for (int i = 0; i < 7; ++i) {
      link.WaitSeconds(1);
      program.rt.Beep();
    }
    AbortProgram(program);
  }
}

}  // namespace temperature
