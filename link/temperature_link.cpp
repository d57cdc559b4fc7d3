/*
 * Runs command exchanges over the serial port and turns a failed one into a screen, one key press
 * and the program's end. SendCommand drains stale input, writes current_command, lets
 * ReadReplyLine collect the answer in last_reply and has ClassifyReply act on it. A receive error
 * on the way goes to RetryCommand, which re-sends up to a limit. The steps share current_command,
 * last_reply and reply_timeout, so whoever calls ReadReplyLine or ReceiveFixedReply directly must
 * first set reply_timeout and write the command. A port must be attached before the first
 * exchange.
 */
#include "link/temperature_link.h"

#include <algorithm>

#include "lib/waits.h"
#include "link/alarm.h"
#include "link/dialogs.h"
#include "link/reply.h"
#include "link/temperature_reply.h"
#include "platform/clock.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/serial_port.h"

namespace bridge_link {

namespace {
// Idle slightly past a deadline so that the next elapsed-time test sees it passed.
constexpr float DEADLINE_MARGIN_S = 0.01f;
constexpr float UNEXPECTED_PAUSE_S = 3.0f;
constexpr double REZERO_TONE_HZ = 1000;
constexpr double REZERO_TONE_TICKS = 10;
}  // namespace

// The runtime and the variant are held by reference and must outlive the link; the hooks are moved
// in and belong to it.
TemperatureLink::TemperatureLink(platform::Runtime& rt, const TemperatureLinkVariant& variant,
                                 TemperatureLinkHooks hooks)
    : rt_(rt), variant_(variant), hooks_(std::move(hooks)) {}

bool TemperatureLink::OpenRunLog(const std::string& path, std::string* error) {
  return run_log_.Open(path, false, error);
}

void TemperatureLink::IdleFor(float seconds) {
  // DrainInput can pass a negative time when bytes arrive just after the quiet time has run out.
  // With -0.02 the wait becomes 0 + 0.01 s.
  rt_.Idle(std::max(seconds, 0.0f) + DEADLINE_MARGIN_S);
}

std::string TemperatureLink::Reply() const {
  return TrimTrailingBlanks(last_reply);
}

void TemperatureLink::Write(std::string_view bytes) {
  port_->Write(bytes);
}

void TemperatureLink::WaitSeconds(float seconds) {
  lib::WaitSeconds(rt_, seconds);
}

void TemperatureLink::DrainInput() {
  float quiet_start = rt_.clock().Timer();
  for (;;) {
    rt_.events().PollEvents();
    if (const std::size_t waiting = port_->Waiting(); waiting > 0) {
      try {
        port_->Read(waiting);
      } catch (const platform::SerialReceiveError&) {
        // A damaged character is discarded like the rest.
      }
      quiet_start = rt_.clock().Timer();
    }
    const float elapsed = platform::ElapsedSeconds(quiet_start, rt_.clock().Timer());
    // The port is asked again because a byte may have come in since the read above; returning then
    // would leave it to be taken for the next reply.
    if (port_->Waiting() == 0 && elapsed > lib::DRAIN_QUIET_TIME) return;
    IdleFor(lib::DRAIN_QUIET_TIME - elapsed);
  }
}

// Nothing separates the time from the text, so callers start the text with a blank.
void TemperatureLink::WriteLogLine(std::string_view text) {
  WriteLogText(rt_.clock().DateText() + " " + rt_.clock().TimeText() + std::string(text));
}

// Without an open log the text is dropped silently. Failure screens must therefore log before they
// call AbortProgram, which closes the log.
void TemperatureLink::WriteLogText(std::string_view text) {
  if (!run_log_.IsOpen()) return;
  run_log_.Write(std::string(text) + "\r\n", nullptr);
}

void TemperatureLink::CloseAllFiles() {
  run_log_.Close();
  if (hooks_.close_all_files) hooks_.close_all_files();
}

// The end is an exception that unwinds to the program's top level, so a catch-all handler on the
// way must pass it on.
void TemperatureLink::EndProgram() {
  throw platform::ProgramEnd{1, exit_note};
}

// The files are closed before the prompt, so they do not stay open while the program waits for a
// key.
void TemperatureLink::AbortProgram() {
  auto& screen = rt_.screen();
  failed = true;
  CloseAllFiles();
  screen.Locate(1, PROMPT_COLUMN);
  screen.Print(ABORT_PROMPT_TEXT);
  // The prompt's key ends the program: no function key may take it meanwhile.
  for (int k = 1; k <= platform::KEY_COUNT; ++k) {
    rt_.events().SetState(k, platform::KeyState::Disabled);
  }
  platform::WaitKey(rt_);
  EndProgram();
}

// --- greeting ---------------------------------------------------------------------------------

void TemperatureLink::CheckBridgeLink(char port_digit) {
  DrainInput();
  Write(variant_.greeting_command);
  const float start = rt_.clock().Timer();
  std::string reply;
  for (;;) {
    if (rt_.events().PollEvents()) continue;
    if (port_->Waiting() > 0) {
      try {
        const std::string c = port_->Read(1);
        reply += c;
        if (c == "\n") break;
      } catch (const platform::SerialReceiveError&) {
        // Ignored: the greeting waits on.
      }
      continue;
    }
    const float elapsed = platform::ElapsedSeconds(start, rt_.clock().Timer());
    if (elapsed > GREETING_TIMEOUT_S) FailRs232(port_digit);
    IdleFor(GREETING_TIMEOUT_S - elapsed);
  }
  // Cutting to 17 characters also removes the CR LF of a full 19-character line.
  const std::string text =
      variant_.greeting_display ? GreetingDisplayOf(reply) : ReplyTextOf(reply);
  if (text != variant_.greeting_reply) FailUnexpectedGreeting(text);
}

void TemperatureLink::FailRs232(char port_digit) {
  auto& screen = rt_.screen();
  screen.ClearScreen();
  screen.Color(FailureColour(), 0);
  screen.PrintLine("####  RS-232  COMMUNICATION  ERROR");
  SoundAlarm(rt_);
  screen.PrintLine(std::string("Current communication  port : COM") + port_digit);
  screen.PrintLine("For change edit the file " + std::string(variant_.settings_file_name));
  screen.PrintLine();
  screen.Color(15, 0);
  screen.PrintLine("Check serial channel connection");
  screen.PrintLine(variant_.rs232_advice);
  screen.Color(7, 0);
  AbortProgram();
}

void TemperatureLink::FailUnexpectedGreeting(const std::string& text) {
  auto& screen = rt_.screen();
  screen.Locate(2, 1);
  screen.Print("Unexpected message : ");
  screen.Color(23, 0);
  // A greeting shorter than 17 characters still carries its line end, which would break the screen
  // line if printed as it is.
  std::string shown = text;
  std::replace_if(
      shown.begin(), shown.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  screen.PrintLine(shown);
  screen.Color(15, 0);
  screen.PrintLine();
  screen.Print(variant_.unexpected_advice);
  SoundAlarm(rt_);
  WaitSeconds(UNEXPECTED_PAUSE_S);
  screen.Color(7, 0);
  AbortProgram();
}

// --- exchanges --------------------------------------------------------------------------------

float TemperatureLink::TimeoutFor(std::string_view command) const {
  const auto& longs = variant_.long_timeout_commands;
  return std::find(longs.begin(), longs.end(), command) != longs.end()
             ? variant_.long_reply_timeout
             : variant_.short_reply_timeout;
}

// The text is stored because re-sends and log lines read the command from current_command.
void TemperatureLink::SendCommand(std::string_view command) {
  current_command = std::string(command);
  SendCommand();
}

void TemperatureLink::SendCommand() {
  auto& screen = rt_.screen();
  if (variant_.retry_counting == RetryCounting::PerCommand) command_retry_count = 0;
  // The cursor is saved because zeroing and bulk replies print in row 1; the caller's output then
  // continues where it stood.
  const int row = screen.CursorRow(), col = screen.CursorCol();
  reply_timeout = TimeoutFor(current_command);
  // Draining comes before the write, otherwise leftover bytes would be read as the start of this
  // command's reply.
  DrainInput();
  Write(current_command);
  ReadReplyLine();
  ClassifyReply();
  screen.Locate(row, col);
}

// Collects bytes until LF, with key 1 suspended meanwhile. It returns only with a complete line; a
// time-out, an overlong line or used-up re-sends end the program from inside.
void TemperatureLink::ReadReplyLine() {
  auto& events = rt_.events();
  // Each pass is one attempt with an empty last_reply and a new start time. With a 5 s time-out,
  // an error after 3 s followed by a re-send gives the new reply its full 5 s.
  for (;;) {
    events.SetState(1, platform::KeyState::Suspended);
    const float start = rt_.clock().Timer();
    last_reply.clear();
    bool resent = false;
    while (!resent) {
      if (events.PollEvents()) continue;
      if (port_->Waiting() > 0) {
        std::string c;
        try {
          c = port_->Read(1);
        } catch (const platform::SerialReceiveError&) {
          // ShowIllegalMessage does not return, so RetryCommand is reached only when the variant
          // allows re-sends.
          if (!variant_.resend_after_receive_error) ShowIllegalMessage();
          RetryCommand();
          resent = true;
          continue;
        }
        last_reply += c;
        if (c == "\n") {
          events.SetState(1, platform::KeyState::Enabled);
          last_reply = CutReplyLine(last_reply);
          return;
        }
        // A line that never ends is no reply.
        if (last_reply.size() >= MAX_REPLY_LINE) FailNoMessage(true);
        continue;
      }
      const float elapsed = platform::ElapsedSeconds(start, rt_.clock().Timer());
      if (elapsed > reply_timeout) FailNoMessage(true);
      IdleFor(reply_timeout - elapsed);
    }
  }
}

// Uses the reply_timeout already in force and expects the command to have been written. The bytes
// stay in the port until all fixed_reply_length of them are there, so a partial answer ends as a
// time-out.
void TemperatureLink::ReceiveFixedReply() {
  auto& events = rt_.events();
  events.SetState(1, platform::KeyState::Suspended);
  const float start = rt_.clock().Timer();
  last_reply.clear();
  for (;;) {
    if (events.PollEvents()) continue;
    if (port_->Waiting() >= static_cast<std::size_t>(variant_.fixed_reply_length)) {
      try {
        last_reply = port_->Read(variant_.fixed_reply_length);
      } catch (const platform::SerialReceiveError&) {
        // No re-send is defined for this answer: a damaged one counts as none.
        FailNoMessage(false);
      }
      events.SetState(1, platform::KeyState::Enabled);
      return;
    }
    const float elapsed = platform::ElapsedSeconds(start, rt_.clock().Timer());
    if (elapsed > reply_timeout) FailNoMessage(false);
    IdleFor(reply_timeout - elapsed);
  }
}

// The reply is left in last_reply unclassified, for the caller to judge. The digits are kept in
// heater_digits_ because current_command holds only "H" and a re-send needs both.
void TemperatureLink::SendHeaterExchange(std::string_view digits, float timeout, bool drain_first) {
  if (drain_first) DrainInput();
  current_command = "H";
  heater_digits_ = std::string(digits);
  Write("H");
  WaitSeconds(HEATER_DIGITS_DELAY_S);
  Write(heater_digits_);
  reply_timeout = timeout;
  ReadReplyLine();
}

void TemperatureLink::ResendCurrentCommand() {
  Write(current_command);
  // "H" alone would be taken as a new command without its power.
  if (current_command == "H") {
    WaitSeconds(HEATER_DIGITS_DELAY_S);
    Write(heater_digits_);
  }
}

// Counts the error, lets the line settle, drains it and then re-sends. With a limit of 3, errors
// one to three each cause a re-send and the fourth ends the program.
void TemperatureLink::RetryCommand() {
  command_retry_count += 1;
  // A "B" is followed by an "S" before it is repeated, which makes the wait 4 + 1 = 5 s in all.
  if (current_command == "B") {
    Write("S");
    WaitSeconds(BULK_STOP_PAUSE_S);
  }
  WaitSeconds(RETRY_PAUSE_S);
  // The drain follows the pauses so that late bytes of the spoiled reply are gone before the
  // command is repeated.
  DrainInput();
  WriteLogLine(" -> New Cmd " + current_command);
  if (command_retry_count <= static_cast<float>(variant_.max_command_retries)) {
    ResendCurrentCommand();
    return;
  }
  WriteLogLine(" Execution failed");
  ShowFatalError();
}

// --- classification ---------------------------------------------------------------------------

void TemperatureLink::ClassifyReply() {
  // The hook replaces the whole classification, so the zeroing, unit-error and bulk handling below
  // does not run for such a program.
  if (hooks_.classify_reply) {
    hooks_.classify_reply();
    return;
  }
  auto& screen = rt_.screen();
  // Only this copy is trimmed; last_reply keeps its padding and is what the failure screens print.
  const std::string r = TrimTrailingBlanks(last_reply);
  switch (ClassifyTemperatureReply(r, variant_.status_list, variant_.bad_cooling_reply)) {
    case TemperatureReplyKind::Acknowledgement:
      return;
    case TemperatureReplyKind::BadCooling:
      if (hooks_.bad_cooling) hooks_.bad_cooling();
      ShowFatalError();  // not reached when the hook abandons the interrupted work
    case TemperatureReplyKind::ZeroingError:
      HandleZeroingError(r);
      return;
    case TemperatureReplyKind::UnitError:
      screen.Locate(1, 1);
      screen.Print(r);
      SoundAlarm(rt_);
      // The heater is switched off before AbortProgram, which would otherwise hold it up until
      // someone presses a key.
      if (hooks_.switch_heating_off) hooks_.switch_heating_off();
      screen.Color(7, 0);
      AbortProgram();
    case TemperatureReplyKind::BulkBlock:
      screen.Locate(1, 1);
      // The extra blanks overwrite what a longer text may have left in row 1.
      screen.Print(r + std::string(20, ' '));
      if (hooks_.read_bulk_measurement) hooks_.read_bulk_measurement();
      return;
    case TemperatureReplyKind::Unrecognised:
      ShowIllegalMessage();
  }
}

void TemperatureLink::ShowIllegalMessage() {
  auto& screen = rt_.screen();
  screen.Locate(1, 1);
  screen.Color(FailureColour(), 0);
  screen.PrintLine("Illegal message : " + last_reply);
  if (variant_.log_illegal_message) WriteLogText("Illegal message : " + last_reply);
  screen.Print(FATAL_ERROR_TEXT);
  screen.Color(7, 0);
  SoundAlarm(rt_);
  AbortProgram();
}

// Sends "Z" once or twice: a variant with silent_rezero_first tries quietly, and only if that
// fails comes the warned attempt. After success SendCommand returns normally, with last_reply
// holding the end-of-zeroing text instead of an answer to the command.
void TemperatureLink::HandleZeroingError(const std::string& reply) {
  auto& screen = rt_.screen();
  if (variant_.silent_rezero_first) {
    Write("Z");
    rt_.Beep();
    reply_timeout = variant_.rezero_timeout;
    screen.Locate(1, 1);
    screen.Print("Zeroing in progress ....");
    ReadReplyLine();
    // Only the length is cut; trailing blanks stay and count in the comparison.
    last_reply = ReplyTextOf(last_reply);
    if (last_reply == END_OF_ZEROING_REPLY) {
      WaitSeconds(1);
      screen.Locate(1, 1);
      screen.Print(std::string(80, ' '));
      return;
    }
  }
  screen.ClearViewport();
  screen.Locate(1, 1);
  screen.Color(FailureColour(), 0);
  // The parameter is the caller's own copy, so it still shows the original error after a quiet
  // attempt has overwritten last_reply.
  screen.Print(reply + "   --> Some Disturbing");
  screen.Color(7, 0);
  // Three tones with a pause between them, so the warning takes two 1 s waits.
  for (int i = 0; i < 3; ++i) {
    if (i > 0) WaitSeconds(1);
    rt_.Tone(REZERO_TONE_HZ, REZERO_TONE_TICKS);
  }
  Write("Z");
  reply_timeout = variant_.rezero_timeout;
  ReadReplyLine();
  last_reply = ReplyTextOf(last_reply);
  screen.Locate(1, 1);
  screen.Print(last_reply + std::string(60, ' '));
  if (last_reply == END_OF_ZEROING_REPLY) {
    WaitSeconds(1);
    screen.Locate(1, 1);
    screen.Print(std::string(variant_.rezero_blank_width, ' '));
    return;
  }
  // Heating must be off before the next hook waits for the unit to cool.
  if (hooks_.switch_heating_off) hooks_.switch_heating_off();
  if (hooks_.exit_after_cool_down) hooks_.exit_after_cool_down();
  AbortProgram();  // not reached when the hook ends the program
}

// --- failure screens --------------------------------------------------------------------------

void TemperatureLink::ShowFatalError() {
  auto& screen = rt_.screen();
  ClearSoftKeys(rt_, SoftKeyClearing::HideRow);
  screen.ClearViewport();
  screen.Color(FailureColour(), 0);
  screen.Locate(1, 1);
  if (variant_.fatal_form == FatalErrorForm::ErrorPrefix) {
    screen.PrintLine("Error : " + last_reply);
  } else {
    screen.PrintLine(last_reply);
  }
  if (variant_.fatal_form == FatalErrorForm::ErrorPrefix) {
    // The message alone.
  } else if (variant_.fatal_form == FatalErrorForm::FatalHeadline) {
    screen.Print(FATAL_ERROR_TEXT);
  } else {
    screen.PrintLine("Execution Error");
    WriteLogText(last_reply);
    WriteLogLine(" Execution Error");
  }
  screen.Color(7, 0);
  SoundAlarm(rt_);
  AbortProgram();
}

// Serves both time-outs and unusable answers; ReceiveFixedReply passes false, so its failures
// leave no log line.
void TemperatureLink::FailNoMessage(bool log) {
  auto& screen = rt_.screen();
  screen.ClearViewport();
  screen.Locate(1, 1);
  screen.Color(FailureColour(), 0);
  screen.PrintLine("No message received");
  if (log) WriteLogLine(" No message received for Cmd " + current_command);
  screen.Print(FATAL_ERROR_TEXT);
  screen.Color(7, 0);
  SoundAlarm(rt_);
  AbortProgram();
}

}  // namespace bridge_link
