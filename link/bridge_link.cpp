/*
 * Runs the command and reply dialogue with the bridge and ends the program when it fails.
 * SendCommand clears old input, writes, waits for the arrival handler to set reply_arrived_, then
 * reads one line and passes it to ClassifyReply, which calls the hook for its kind. The start-up
 * checks take bytes directly instead of waiting for that flag. AttachPort must come before any
 * exchange, because the port pointer is used without a test. The failure methods all end in
 * AwaitKeyAndExit, which throws, so code after a call to them relies on their not returning.
 */
#include "link/bridge_link.h"

#include <algorithm>

#include "lib/waits.h"
#include "link/alarm.h"
#include "platform/clock.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/serial_port.h"

namespace bridge_link {

namespace {
// Idle slightly past a deadline so that the next elapsed-time test sees it passed.
constexpr double DEADLINE_MARGIN_S = 0.01;

constexpr std::string_view FATAL_HEADLINE = "F A T A L   E R R O R ";
constexpr std::string_view ABORT_PROMPT = "Press any key to abort program ";
}  // namespace

std::string PrintableReceived(std::string_view received) {
  // Only line ends at the tail go: "OK" followed by CR LF becomes "OK", and a text of nothing but
  // line ends becomes empty.
  while (!received.empty() && (received.back() == '\n' || received.back() == '\r'))
    received.remove_suffix(1);
  return std::string(received);
}

BridgeLink::BridgeLink(platform::Runtime& rt, const LinkVariant& variant, LinkHooks hooks)
    : rt_(rt), variant_(variant), hooks_(std::move(hooks)) {}

void BridgeLink::AttachPort(platform::SerialPort& port) {
  // Only the address is kept, so the port must outlive its use here. The handler below likewise
  // captures this object, which must not move while it is bound.
  port_ = &port;
  rt_.events().BindArrival(port, [this] { MarkReplyArrived(); });
  rt_.events().SetArrivalEnabled(false);
}

void BridgeLink::SetArrivalEnabled(bool enabled) {
  if (port_) rt_.events().SetArrivalEnabled(enabled);
}

void BridgeLink::MarkReplyArrived() {
  // The handler switches itself off after the first arrival; the rest of the line is collected by
  // ReadReplyLine.
  rt_.events().SetArrivalEnabled(false);
  reply_arrived_ = true;
}

double BridgeLink::TimeoutFor(std::string_view command) const {
  const auto& longs = variant_.long_timeout_commands;
  // The whole command text must match an entry; a shared beginning is not enough for the long
  // limit.
  return std::find(longs.begin(), longs.end(), command) != longs.end() ? LONG_REPLY_TIMEOUT
                                                                       : SHORT_REPLY_TIMEOUT;
}

void BridgeLink::PollAll() {
  rt_.events().PollEvents();
}

void BridgeLink::IdleFor(double seconds) {
  rt_.Idle(std::max(seconds, 0.0) + DEADLINE_MARGIN_S);
}

// False means that no character could be had now, and c is then unchanged. After a receive error
// the loop tries again as long as something is waiting.
bool BridgeLink::TakeByte(char& c) {
  while (port_->Waiting() > 0) {
    try {
      std::string b = port_->Read(1);
      if (b.empty()) return false;
      c = b[0];
      return true;
    } catch (const platform::SerialReceiveError&) {
      // The damaged character is dropped; the line then fails its length test.
    }
  }
  return false;
}

void BridgeLink::DrainInput() {
  lib::DrainInput(rt_, *port_);
}

void BridgeLink::WriteStop() {
  port_->Write("S");
  // Whatever the bridge sends in answer to the stop is thrown away, so it cannot be taken for the
  // next command's reply.
  DrainInput();
}

void BridgeLink::CheckBridgeLink(char port_digit) {
  auto& screen = rt_.screen();
  rt_.events().SetArrivalEnabled(false);
  DrainInput();
  port_->Write(variant_.greeting_command);
  // The limit covers the whole greeting, as the start is not moved when characters arrive.
  const float start = rt_.clock().Timer();
  std::string received;
  for (;;) {
    char c;
    if (TakeByte(c)) {
      received += c;
      if (c == '\n') break;
      continue;
    }
    // A handled event may have taken time or come with new input, so the port is looked at again
    // before idling.
    if (rt_.events().PollEvents()) continue;
    float elapsed = platform::ElapsedSeconds(start, rt_.clock().Timer());
    if (elapsed > GREETING_TIMEOUT) FailRs232(received, port_digit);
    IdleFor(GREETING_TIMEOUT - elapsed);
  }
  screen.ClearScreen();
  std::string text = ReplyTextOf(received);
  // Compared exactly, so any difference in the greeting text is fatal.
  if (text == variant_.greeting_reply) return;

  screen.Locate(2, 1);
  screen.Print("Unexpected message : ");
  screen.Color(23, 0);
  screen.PrintLine(PrintableReceived(text));
  screen.Color(7, 0);
  screen.PrintLine();
  screen.PrintLine(FATAL_HEADLINE);
  StartFailTail();
}

void BridgeLink::CheckFirmwareDate(char port_digit) {
  auto& screen = rt_.screen();
  port_->Write("XV");
  const float start = rt_.clock().Timer();
  std::string reply;
  // This reply is recognised by its length alone; a line end inside it counts as an ordinary
  // character.
  while (reply.size() < XV_REPLY_LENGTH) {
    char c;
    if (TakeByte(c)) {
      reply += c;
      continue;
    }
    if (rt_.events().PollEvents()) continue;
    float elapsed = platform::ElapsedSeconds(start, rt_.clock().Timer());
    // The reply has no time limit of its own; a bridge that never sends it must not hang the
    // start-up.
    if (elapsed > LONG_REPLY_TIMEOUT) FailRs232(reply, port_digit);
    IdleFor(LONG_REPLY_TIMEOUT - elapsed);
  }
  if (FirmwareDateAccepted(FirmwareDateValue(reply))) return;

  screen.PrintLine("BXM-5S EPROM version is not compatible with version of ARVIK program.");
  screen.PrintLine("For instruments sold before year 2001 use ARVIK ver.3.1 or lower");
  screen.PrintLine("or contact the manufacture.");
  screen.PrintLine();
  screen.PrintLine(PrintableReceived(reply));
  StartFailTail();
}

ReplyKind BridgeLink::SendCommand(std::string_view command) {
  auto& events = rt_.events();
  events.SetArrivalEnabled(true);
  const double timeout = TimeoutFor(command);
  reply_arrived_ = false;
  DrainInput();
  // Bytes that arrived while draining were discarded with the rest: they are not the reply.
  reply_arrived_ = false;
  // Draining polls events, so old input may have run the handler and switched arrival off. Without
  // enabling it again the real reply would go unnoticed and the command would time out.
  events.SetArrivalEnabled(true);

  const float start = rt_.clock().Timer();
  port_->Write(command);
  while (!reply_arrived_) {
    if (events.PollEvents()) continue;
    float elapsed = platform::ElapsedSeconds(start, rt_.clock().Timer());
    if (elapsed > timeout) break;
    IdleFor(timeout - elapsed);
  }
  if (!reply_arrived_) FailNoMessage();
  // Measured from just before the write to the noticed arrival, so reading the rest of the line is
  // not included.
  if (variant_.keep_exec_time)
    command_exec_time_ = platform::ElapsedSeconds(start, rt_.clock().Timer());

  std::string line = ReadReplyLine();
  // The length includes the closing line feed, which ReadReplyLine keeps. A dropped damaged
  // character makes the line too short and ends here.
  if (line.size() != REPLY_LINE_LENGTH) FailLength(line);
  ReplyKind kind = ClassifyReply(line);
  // Block replies switched arrival off for their hook, so it is turned on again once the hook has
  // returned.
  events.SetArrivalEnabled(true);
  return kind;
}

std::string BridgeLink::ReadReplyLine() {
  std::string line;
  // The time for the line end is counted afresh from here, independent of how long the command
  // took to answer.
  const float start = rt_.clock().Timer();
  for (;;) {
    char c;
    if (TakeByte(c)) {
      line += c;
      if (c == '\n') return line;
      continue;
    }
    if (rt_.events().PollEvents()) continue;
    float elapsed = platform::ElapsedSeconds(start, rt_.clock().Timer());
    if (elapsed > LINE_END_TIMEOUT) FailNoTermination(line);
    IdleFor(LINE_END_TIMEOUT - elapsed);
  }
}

ReplyKind BridgeLink::ClassifyReply(const std::string& line) {
  const std::string text = ReplyTextOf(line);
  if (hooks_.show_status) hooks_.show_status(60, text, 0, 7);
  // Classification works on the trimmed text, while the status display and the hooks receive it
  // with its trailing blanks.
  last_reply_ = TrimTrailingBlanks(text);
  ReplyKind kind = ClassifyReplyText(last_reply_, variant_.status_list, variant_.spin_blocks);
  auto& events = rt_.events();
  switch (kind) {
    case ReplyKind::Acknowledgement:
      events.SetArrivalEnabled(true);
      break;
    case ReplyKind::ZeroingError:
      if (hooks_.show_status) hooks_.show_status(60, text, 16, 7);
      events.SetArrivalEnabled(true);
      if (hooks_.zeroing_error) hooks_.zeroing_error(text);
      break;
    case ReplyKind::BulkBlock:
      // The block's data follows this line on the same port. With arrival off, those bytes do not
      // run the reply handler while the hook is reading.
      events.SetArrivalEnabled(false);
      if (hooks_.read_bulk_block) hooks_.read_bulk_block();
      break;
    case ReplyKind::SpinBlock:
      events.SetArrivalEnabled(false);
      if (hooks_.read_spin_block) hooks_.read_spin_block();
      break;
    case ReplyKind::Unrecognised:
      // Without a hook this call does not return, so the empty function below is never invoked.
      if (!hooks_.unrecognised) FailUnrecognised(text);
      hooks_.unrecognised(text);
      break;
  }
  return kind;
}

void BridgeLink::FailHead(std::string_view headline) {
  auto& screen = rt_.screen();
  screen.PrintLine();
  screen.PrintLine();
  screen.PrintLine(headline);
  screen.PrintLine();
}

void BridgeLink::FailNoMessage() {
  FailHead(variant_.no_message_headline);
  rt_.screen().PrintLine("No message received");
  FailTail(variant_.no_message_prompt);
}

void BridgeLink::FailReceived(std::string_view what, const std::string& received) {
  auto& screen = rt_.screen();
  FailHead(FATAL_HEADLINE);
  screen.PrintLine(what);
  screen.Print(PrintableReceived(received));
  // The count is of the raw characters, line ends included: "AB" with CR LF prints as AB but
  // counts 4.
  screen.Print("Lenght :");
  screen.PrintNumber(static_cast<double>(received.size()));
  screen.PrintLine();
  FailTail(ABORT_PROMPT);
}

void BridgeLink::FailNoTermination(const std::string& received) {
  FailReceived("No termination received", received);
}

void BridgeLink::FailLength(const std::string& line) {
  FailReceived("Unexpected lenght of message", line);
}

void BridgeLink::FailUnrecognised(const std::string& reply_text) {
  auto& screen = rt_.screen();
  FailHead(FATAL_HEADLINE);
  screen.Color(23, 0);
  screen.PrintLine(PrintableReceived(reply_text));
  screen.Color(7, 0);
  FailTail(ABORT_PROMPT);
}

void BridgeLink::FailTail(std::string_view prompt) {
  auto& screen = rt_.screen();
  rt_.Beep();
  platform::Pause(rt_, 1.0);
  rt_.Beep();
  screen.PrintLine();
  screen.PrintLine(prompt);
  // The prompt's key ends the program: no function key may take it as a command meanwhile.
  for (int k = 1; k <= 10; ++k) rt_.events().SetState(k, platform::KeyState::Disabled);
  AwaitKeyAndExit();
}

// Ending for a wrong greeting or firmware date: it sounds the three-beep alarm and has the files
// closed before the prompt appears.
void BridgeLink::StartFailTail() {
  auto& screen = rt_.screen();
  SoundAlarm(rt_);
  platform::Pause(rt_, 1.0);
  if (hooks_.close_all_files) hooks_.close_all_files();
  screen.PrintLine();
  screen.PrintLine(ABORT_PROMPT);
  AwaitKeyAndExit();
}

// Shared by both start-up checks when their time runs out. The text received so far is shown, and
// it is empty when the bridge sent nothing.
void BridgeLink::FailRs232(const std::string& received, char port_digit) {
  auto& screen = rt_.screen();
  if (hooks_.close_all_files) hooks_.close_all_files();
  screen.ClearScreen();
  screen.PrintLine("####  RS-232  COMMUNICATION  ERROR");
  screen.PrintLine(PrintableReceived(received));
  SoundAlarm(rt_);
  screen.PrintLine(std::string("Current communication  port : COM") + port_digit);
  screen.PrintLine(std::string("For change edit the file ") +
                   std::string(variant_.settings_file_name));
  if (hooks_.close_all_files) hooks_.close_all_files();
  screen.PrintLine();
  screen.PrintLine("Switch off and on BXM-5 and run " + std::string(variant_.program_name) +
                   " again");
  screen.PrintLine();
  screen.PrintLine(variant_.rs232_prompt);
  AwaitKeyAndExit();
}

void BridgeLink::AwaitKeyAndExit() {
  // A failure, whichever key ends it (Ctrl+Q too).
  if (hooks_.failed) hooks_.failed();
  platform::WaitKey(rt_);
  if (hooks_.exit_program) hooks_.exit_program();
  // The exit hook may be unset or may return, so the throw is what guarantees that no caller
  // continues after a failure.
  throw platform::ProgramEnd{1};
}

}  // namespace bridge_link
