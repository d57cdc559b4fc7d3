/*
 * Brings up the interface unit and, for the TQ-4 programs, the temperature unit, by sending
 * commands over the program's link and showing the replies. SetUpInterfaceUnit clears the screen
 * and picks the TQ-5 or TQ-4 sequence by dialect; the TQ-4 one ends in SelectCoolingTest. Both
 * sequences store zeroing_row, which InitTq4Unit later uses to place its ready text, so set-up has
 * to run first. The functions that look up the older program dereference the result of OlderOf
 * unchecked, so they may be called just for the four older programs.
 */
#include "iface/unit_setup.h"

#include <string>

#include "iface/variant.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "temperature/instrument.h"
#include "temperature/program.h"

namespace iface {

namespace {

constexpr int SETUP_BLANK_WIDTH = 70;
constexpr float FIXED_REPLY_TIMEOUT_S = 5;
constexpr float TQ4_DIRECT_INIT_TIMEOUT_S = 20;
constexpr std::string_view TQ4_OK_REPLY = "OK";
constexpr std::string_view TQ4_READY_TEXT = "** TQ-4 READY";
constexpr std::string_view TQ4_COOLING_TEST_ON = " C";
constexpr std::string_view TQ4_COOLING_TEST_OFF = " N";

void SetUpTq5Interface(temperature::TemperatureProgram& program, const OlderProgramVariant& older) {
  auto& screen = program.screen;
  auto& link = program.link;
  screen.Locate(3, 1);
  bool first = true;
  for (const SetUpStep& step : older.setup_steps) {
    // The first command needs no pause here because SetUpInterfaceUnit has already waited a
    // second.
    if (!first) link.WaitSeconds(1);
    first = false;
    link.SendCommand(step.command);
    if (step.shown) screen.PrintLine(link.last_reply);
    if (step.empty_line) screen.PrintLine();
  }
  // The row is taken before the blanks are printed, since printing moves the cursor. With one-row
  // replies TEVIK45L gets 3 + 2 + 2 + 1 = 8, and TEVIK45 gets 3 + 2 + 1 = 6 because its last reply
  // is not shown.
  program.zeroing_row = screen.CursorRow();
  screen.Print(std::string(SETUP_BLANK_WIDTH, ' '));
  link.WaitSeconds(1);
}

void SetUpTq4Interface(temperature::TemperatureProgram& program, const OlderProgramVariant& older) {
  auto& screen = program.screen;
  auto& link = program.link;
  screen.Locate(2, 1);
  screen.PrintLine("Test of BXM-4 interface communication");
  link.SendCommand("-");
  screen.PrintLine(link.last_reply);
  link.WaitSeconds(1);
  // Remembered before SelectCoolingTest prints its own line, which would move the cursor on.
  program.zeroing_row = screen.CursorRow();
  if (older.wait_after_interface_test_s > 0) link.WaitSeconds(older.wait_after_interface_test_s);
  SelectCoolingTest(program, older.wanted_cooling_setting);
}

}  // namespace

void SetUpInterfaceUnit(temperature::TemperatureProgram& program) {
  const OlderProgramVariant& older = *OlderOf(program.variant);
  program.link.WaitSeconds(1);
  program.screen.ClearScreen();
  for (int k = 1; k <= platform::KEY_COUNT; ++k) program.screen.SetKeyLabel(k, "");
  if (older.dialect == UnitDialect::Tq5) {
    SetUpTq5Interface(program, older);
  } else {
    SetUpTq4Interface(program, older);
  }
}

void SelectCoolingTest(temperature::TemperatureProgram& program, std::string_view wanted) {
  auto& link = program.link;
  const OlderProgramVariant& older = *OlderOf(program.variant);
  link.reply_timeout = FIXED_REPLY_TIMEOUT_S;
  link.Write("=C");
  link.ReceiveFixedReply();
  // The TQ-4 changes its setting on "Y" and leaves it on "N"; a garbled answer is left alone.
  const std::string_view other =
      wanted == TQ4_COOLING_TEST_ON ? TQ4_COOLING_TEST_OFF : TQ4_COOLING_TEST_ON;
  link.Write(link.last_reply == other ? "Y" : "N");
  link.DrainInput();
  link.reply_timeout = FIXED_REPLY_TIMEOUT_S;
  // The second "=C" checks the result, and the "N" after it closes the question without changing
  // the setting again. With " N" wanted and " C" reported, the answers are "Y" and then "N".
  link.Write("=C");
  link.ReceiveFixedReply();
  if (link.last_reply != wanted) link.ShowFatalError();
  link.Write("N");
  link.DrainInput();
  program.screen.PrintLine(older.cooling_setting_text);
}

void InitTq4Unit(temperature::TemperatureProgram& program) {
  auto& screen = program.screen;
  auto& link = program.link;
  const OlderProgramVariant& older = *OlderOf(program.variant);
  if (older.tq4_init_direct) link.WaitSeconds(1);
  link.DrainInput();
  screen.Color(7, 0);
  const int init_row = screen.CursorRow();
  screen.Print("Initialization of TQ-4 in progress ...   (timeout 20 sec)");
  link.WaitSeconds(older.wait_before_init_s);
  int ready_row = init_row;
  if (older.tq4_init_direct) {
    link.current_command = "*";
    link.Write("*");
    link.reply_timeout = TQ4_DIRECT_INIT_TIMEOUT_S;
    link.ReadReplyLine();
    if (link.last_reply != TQ4_OK_REPLY) link.ShowFatalError();
    ready_row = program.zeroing_row + 1;
  } else {
    link.SendCommand("*");
    // Any other answer leaves without tone, ready text or wait, whereas the direct form above ends
    // on the fatal screen.
    if (link.Reply() != TQ4_OK_REPLY) return;
  }
  program.rt.Tone(temperature::READY_TONE_HZ, temperature::READY_TONE_TICKS);
  screen.Locate(ready_row, 1);
  // The 13 characters of text plus 50 or 60 blanks make 63 or 73, enough to wipe the 57-character
  // progress text when both share a row.
  screen.Print(std::string(TQ4_READY_TEXT) + std::string(older.ready_blank_width, ' '));
  link.WaitSeconds(program.variant.ready_wait_s);
}

}  // namespace iface
