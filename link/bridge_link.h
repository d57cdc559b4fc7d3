#pragma once
// The newer bridge's serial link: the greeting, the firmware-date test and the synchronous
// command exchange (drain, write, wait for the first byte, read one reply line, classify it,
// hand a following sample block to the program). The link prints only its own failure screens;
// what a block reply, a zeroing error or the program's exit mean is the program's, given as
// hooks.

#include <functional>
#include <string>
#include <string_view>

#include "link/link_variant.h"
#include "link/reply.h"

namespace platform {
class Runtime;
class SerialPort;
}  // namespace platform

namespace bridge_link {

struct LinkHooks {
  // Writes `text` into the status line (row 1) at `col` in the given colours, leaving the work
  // area's cursor and colours as they were.
  std::function<void(int col, std::string_view text, int fg, int bg)> show_status;
  // Read the block that follows "** BULK" or "** ANISO"; the arrival event is off meanwhile.
  std::function<void()> read_bulk_block;
  std::function<void()> read_spin_block;
  // "E7 ZEROING ERROR": may leave the exchange (SwitchScreen); a normal return makes
  // SendCommand return ReplyKind::ZeroingError.
  std::function<void(const std::string& reply_text)> zeroing_error;
  // An unrecognised reply; without a hook it is fatal. May leave the exchange.
  std::function<void(const std::string& reply_text)> unrecognised;
  // A fatal screen is shown: the program's end is a failure, whichever key ends it (Ctrl+Q
  // too).
  std::function<void()> failed;
  // The shared tail of every fatal path; must not return.
  std::function<void()> close_all_files;
  std::function<void()> exit_program;
};

class BridgeLink {
 public:
  BridgeLink(platform::Runtime& rt, const LinkVariant& variant, LinkHooks hooks);

  // A program whose replies mean other things replaces hooks here before the first command.
  LinkHooks& hooks() { return hooks_; }

  // The port opened at start-up; binds the arrival event (left disabled).
  void AttachPort(platform::SerialPort& port);
  bool HasPort() const { return port_ != nullptr; }
  platform::SerialPort& port() { return *port_; }
  void SetArrivalEnabled(bool enabled);

  // Greeting: the required reply within GREETING_TIMEOUT, else a fatal screen. `port_digit`
  // is shown on the RS-232 failure screen. Returns only on success.
  void CheckBridgeLink(char port_digit);
  // Firmware-date test of the spinner bridge ("XV"). Returns only on success.
  void CheckFirmwareDate(char port_digit);

  // One command and its whole reply. Returns the reply's kind for an acknowledgement, a block
  // reply (after the block was read) or a zeroing error whose hook returned; every failure is
  // fatal.
  ReplyKind SendCommand(std::string_view command);
  // The stop command: written directly, no reply awaited, then the input drained.
  void WriteStop();
  // Drains the input until it has been quiet (every command does this first).
  void DrainInput();

  // The arrival handler: disables the event and notes the reply's first byte.
  void MarkReplyArrived();
  bool ReplyArrived() const { return reply_arrived_; }

  const std::string& LastReply() const { return last_reply_; }
  float CommandExecTime() const { return command_exec_time_; }
  const LinkVariant& variant() const { return variant_; }

  double TimeoutFor(std::string_view command) const;

 private:
  // Reads one line up to its LF; fatal without LF within LINE_END_TIMEOUT.
  std::string ReadReplyLine();
  ReplyKind ClassifyReply(const std::string& line);
  // Failure screens: printed at the cursor, then one key and the program's exit.
  [[noreturn]] void FailNoMessage();
  [[noreturn]] void FailNoTermination(const std::string& received);
  [[noreturn]] void FailLength(const std::string& line);
  [[noreturn]] void FailUnrecognised(const std::string& reply_text);
  [[noreturn]] void FailRs232(const std::string& received, char port_digit);
  // Their shared parts: the blank lines and the headline they start with; what went wrong
  // with the bytes received and their number; the end of a reply's failure screen; the end of
  // a start-up check's (the alarm, the files closed, one key).
  void FailHead(std::string_view headline);
  [[noreturn]] void FailReceived(std::string_view what, const std::string& received);
  [[noreturn]] void FailTail(std::string_view prompt);
  [[noreturn]] void StartFailTail();
  // The prompt of a failure screen: one key, then the program ends.
  [[noreturn]] void AwaitKeyAndExit();
  // Takes one waiting byte; a byte received with an error is dropped. False when none waits.
  bool TakeByte(char& c);
  void PollAll();
  void IdleFor(double seconds);

  platform::Runtime& rt_;
  const LinkVariant& variant_;
  LinkHooks hooks_;
  platform::SerialPort* port_ = nullptr;
  bool reply_arrived_ = false;
  std::string last_reply_;
  float command_exec_time_ = 0;
};

// Prints a received text on the console: its final CR LF dropped, other control characters
// shown as the console's glyphs.
std::string PrintableReceived(std::string_view received);

}  // namespace bridge_link
