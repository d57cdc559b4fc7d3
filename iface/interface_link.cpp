/*
 * Replaces the link's reply classification with the interface unit's and turns each exchange into
 * a reading for the run. ReadRunReading sends the measure command; the installed hook runs
 * ClassifyReply on the answer, which leaves its result in InterfaceLinkState, and ReadRunReading
 * then builds its return value from that state. The hook must therefore be installed before the
 * first reading. Rejected readings are counted in the same state until an accepted one clears the
 * counts or a limit ends the program.
 */
#include "iface/interface_link.h"

#include <string>

#include "link/alarm.h"
#include "link/reply.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "temperature/cool_down.h"
#include "temperature/heater.h"
#include "temperature/program.h"
#include "temperature/startup.h"

namespace iface {

namespace {

// The message of a rejected reading, three tones and a pause; the point is measured again.
void WarnRepeat(temperature::TemperatureProgram& program, const std::string& message) {
  auto& screen = program.screen;
  // Steps back so that the same point is measured again: 7 becomes 6, while 1 and 0 stay as they
  // are.
  if (program.point_count > 1) program.point_count -= 1;
  screen.ClearViewport();
  screen.Locate(1, 1);
  screen.Color(program.FailureColour(), 0);
  screen.Print(message);
  screen.Color(7, 0);
  for (int i = 0; i < 3; ++i) {
    // The waits fall between the tones only, so a warning holds the program for 1 + 1 + 5 seconds
    // of waiting.
    if (i > 0) program.link.WaitSeconds(1);
    program.rt.Tone(REPEAT_TONE_HZ, REPEAT_TONE_TICKS);
  }
  program.link.WaitSeconds(REPEAT_PAUSE_S);
}

[[noreturn]] void EndAfterRepeats(temperature::TemperatureProgram& program) {
  temperature::SwitchHeatingOff(program);
  temperature::ExitAfterCoolDown(program);
}

}  // namespace

void InstallInterfaceLink(temperature::TemperatureProgram& program,
                          const InterfaceLinkVariant& variant, InterfaceLinkState& state) {
  // The hook keeps references, so the program and the variant, like the state, must live as long
  // as it can be called.
  program.link.hooks().classify_reply = [&program, &variant, &state] {
    ClassifyReply(program, variant, state);
  };
}

temperature::RunReading ReadRunReading(temperature::TemperatureProgram& program,
                                       const InterfaceLinkVariant& variant,
                                       InterfaceLinkState& state) {
  auto& events = program.rt.events();
  program.screen.Locate(1, 1);
  // The 20 characters of text and 55 blanks overwrite 75 columns, wiping an earlier message from
  // the row.
  program.screen.Print("Waiting for data ..." + std::string(55, ' '));
  program.link.current_command = std::string(variant.measure_command);
  for (int k : {1, 5}) events.SetState(k, platform::KeyState::Suspended);
  program.link.SendCommand();
  if (state.reading_accepted) return {state.reading_susceptibility, true, true};
  // ClassifyReply returns at once on an acknowledgement, so the point is stepped back here. For an
  // overflow or unbalance WarnRepeat has already done it, and a second step would lose a point.
  if (state.last_kind == InterfaceReplyKind::Acknowledgement) {
    if (program.point_count > 1) program.point_count -= 1;
    return {state.reading_susceptibility, false, false};
  }
  return {state.reading_susceptibility, true, false};
}

void ClassifyReply(temperature::TemperatureProgram& program, const InterfaceLinkVariant& variant,
                   InterfaceLinkState& state) {
  auto& link = program.link;
  auto& screen = program.screen;
  const auto& lv = link.variant();
  const std::string r = bridge_link::TrimTrailingBlanks(link.last_reply);
  const InterfaceReplies replies{lv.status_list, lv.bad_cooling_reply, variant.unbalance_reply};
  // Cleared first, so that a rejected reply cannot leave the previous exchange's acceptance
  // standing.
  state.reading_accepted = false;
  state.last_kind = ClassifyInterfaceReply(link.last_reply, replies);
  switch (state.last_kind) {
    case InterfaceReplyKind::Acknowledgement:
      return;
    case InterfaceReplyKind::Overflow:
      WarnRepeat(program, "RANGE OVERFLOW   --> Set Range Selector");
      state.overflow_count += 1;
      // With a limit of 3, the fourth overflow ends the program. Unbalanced readings have their
      // own count, and neither an acknowledgement nor the other kind of rejection resets this one.
      if (state.overflow_count > variant.overflow_repeat_limit) EndAfterRepeats(program);
      return;
    case InterfaceReplyKind::BadCooling:
      link.hooks().bad_cooling();
      // This call must not return, or control would run on into the unbalance case.
      link.ShowFatalError();
    case InterfaceReplyKind::Unbalance:
      WarnRepeat(program, r + "   --> Check Zero Setting");
      state.unbalance_count += 1;
      if (state.unbalance_count > variant.unbalance_repeat_limit) EndAfterRepeats(program);
      return;
    case InterfaceReplyKind::UnitError:
      screen.Locate(1, 1);
      screen.Print(r);
      bridge_link::SoundAlarm(program.rt);
      temperature::SwitchHeatingOff(program);
      screen.Color(7, 0);
      temperature::AbortProgram(program);
    case InterfaceReplyKind::Reading: {
      screen.Locate(1, 1);
      // The 20 blanks cover what a short reply leaves of the waiting message.
      screen.Print(r + std::string(20, ' '));
      // The result is used without a test, so the Reading kind may be given only to replies that
      // ParseInterfaceReading accepts.
      state.reading_susceptibility = ParseInterfaceReading(link.last_reply)->susceptibility_si;
      state.reading_accepted = true;
      state.ClearRepeatCounts();
      return;
    }
    case InterfaceReplyKind::Illegal:
      // Set before the message call, so that the code is in place if that call ends the program.
      program.exit_code = 1;
      link.ShowIllegalMessage();
  }
}

}  // namespace iface
