#pragma once
// The command layer of the temperature programs: the bridge link's exchange in the form these
// programs use it. A reply is awaited by polling the received characters and the clock, the
// whole line must arrive within a per-command time-out, a receive error re-sends the command a
// limited number of times, missing replies and re-sends are written to the run log, and the
// classification knows the temperature unit's replies. What a bulk block, a bad cooling reply,
// switching the heater off and the cool-down exit mean is the program's, given as hooks.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform {
class Runtime;
class SerialPort;
}  // namespace platform

namespace bridge_link {

enum class RetryCounting {
  WholeRun,    // the re-sends of the whole program run count towards the limit
  PerCommand,  // every SendCommand starts the count again
};

enum class FatalErrorForm {
  FatalHeadline,   // the reply, then "F A T A L  E R R O R "
  ExecutionError,  // the reply, "Execution Error", both also in the run log
  ErrorPrefix,     // "Error : " and the reply, no headline
};

struct TemperatureLinkVariant {
  std::string_view settings_file_name;  // "For change edit the file <name>"
  std::string_view rs232_advice;        // last line of the RS-232 screen
  std::string_view unexpected_advice;   // last line of the unexpected-message screen
  std::string_view status_list;         // acknowledgement texts, joined
  std::string_view bad_cooling_reply;   // the temperature unit's bad-cooling reply
  std::span<const std::string_view> long_timeout_commands;
  float short_reply_timeout;  // every other command through SendCommand
  float long_reply_timeout;
  float rezero_timeout;  // the "Z" of a re-zeroing
  int max_command_retries;
  RetryCounting retry_counting;
  bool silent_rezero_first;  // one quiet "Z" before the warned one
  int rezero_blank_width;    // blanks that clear row 1 after a re-zeroing
  FatalErrorForm fatal_form;
  bool log_illegal_message;
  std::string_view greeting_command;
  std::string_view greeting_reply;  // the first 17 characters required
  // The greeting's reply is tested on characters 1-2 and 5-6 (the older bridge's display
  // "00.0"), else on its first 17.
  bool greeting_display = false;
  int fixed_reply_length = 1;  // characters taken by ReceiveFixedReply
  // A receive error while a reply character is taken re-sends the command; without re-sends it
  // is answered like an unrecognised reply.
  bool resend_after_receive_error = true;
};

struct TemperatureLinkHooks {
  // Reads the bulk block that follows "** BULK" into the program's bulk reading.
  std::function<void()> read_bulk_measurement;
  // "E8 BAD COOLING": abandons the interrupted work; must not return.
  std::function<void()> bad_cooling;
  std::function<void()> switch_heating_off;
  // After a failed re-zeroing: waits for the unit to cool and ends; must not return.
  std::function<void()> exit_after_cool_down;
  // Closes the program's own files (the run log is closed by the link).
  std::function<void()> close_all_files;
  // When set, classifies last_reply in place of the bridge's classification (the older
  // bridge's interface unit answers with readings of its own).
  std::function<void()> classify_reply;
};

inline constexpr float GREETING_TIMEOUT_S = 3.0f;
inline constexpr float HEATER_DIGITS_DELAY_S = 0.5f;
inline constexpr float BULK_STOP_PAUSE_S = 4.0f;
inline constexpr float RETRY_PAUSE_S = 1.0f;
inline constexpr std::string_view FATAL_ERROR_TEXT = "F A T A L  E R R O R ";
inline constexpr std::string_view ABORT_PROMPT_TEXT = "< CR > abort program";
inline constexpr int PROMPT_COLUMN = 55;

class TemperatureLink {
 public:
  TemperatureLink(platform::Runtime& rt, const TemperatureLinkVariant& variant,
                  TemperatureLinkHooks hooks);

  TemperatureLinkHooks& hooks() { return hooks_; }
  const TemperatureLinkVariant& variant() const { return variant_; }

  void AttachPort(platform::SerialPort& port) { port_ = &port; }
  bool HasPort() const { return port_ != nullptr; }
  platform::SerialPort& port() { return *port_; }
  // The run log, appended to; false with a message when it cannot be opened.
  bool OpenRunLog(const std::string& path, std::string* error);
  // ColourFlag of the program's settings, read at every failure screen: non-zero gives the
  // failure texts colour 13 instead of 15.
  void SetColourFlag(const float* colour_flag) { colour_flag_ = colour_flag; }
  int FailureColour() const { return colour_flag_ && *colour_flag_ != 0 ? 13 : 15; }

  // Layer state.
  std::string current_command;
  std::string last_reply;
  float reply_timeout = 0;
  float command_retry_count = 0;
  // last_reply without its trailing blanks (the bridge pads its texts to 17 characters).
  std::string Reply() const;
  // Said on standard error when the program has ended (empty: nothing).
  std::string exit_note;
  // A failure screen was shown: however the program then ends, its exit status is 1.
  bool failed = false;

  // The greeting: returns only when the reply is right, else ends the program.
  void CheckBridgeLink(char port_digit);

  // Writes current_command, awaits and classifies its reply. Returns after an acknowledgement,
  // a bulk reading or a successful re-zeroing.
  void SendCommand();
  void SendCommand(std::string_view command);
  float TimeoutFor(std::string_view command) const;
  // One whole reply line within reply_timeout into last_reply (without CR LF).
  void ReadReplyLine();
  // Exactly fixed_reply_length characters within reply_timeout into last_reply.
  void ReceiveFixedReply();
  // "H", 0.5 s, the four power digits, then the reply line within `timeout`; a re-send after a
  // receive error repeats the whole exchange.
  void SendHeaterExchange(std::string_view digits, float timeout, bool drain_first);

  // A direct write with no terminator; current_command is left as it is.
  void Write(std::string_view bytes);
  // Discards the input until it has been quiet for 0.1 s; receive errors are ignored.
  void DrainInput();
  void WaitSeconds(float seconds);

  // A LogLine: date, time and `text`, CR LF.
  void WriteLogLine(std::string_view text);
  // A line of the run log without date and time.
  void WriteLogText(std::string_view text);

  // The fatal screen with last_reply as its message.
  [[noreturn]] void ShowFatalError();
  // The "Illegal message : " screen with last_reply.
  [[noreturn]] void ShowIllegalMessage();
  // The "No message received" screen, with its log line when `log`.
  [[noreturn]] void FailNoMessage(bool log);
  // The end of every failure screen: files closed, "< CR > abort program", one key, end.
  [[noreturn]] void AbortProgram();
  // Closes the run log and the program's files.
  void CloseAllFiles();
  // Ends the program with exit status 1 (after a failure screen).
  [[noreturn]] void EndProgram();

 private:
  void ClassifyReply();
  void HandleZeroingError(const std::string& reply);
  // A receive error while a reply character was taken: re-sends or ends the program.
  void RetryCommand();
  void ResendCurrentCommand();
  // Idles until input may have arrived or `seconds` have passed.
  void IdleFor(float seconds);
  [[noreturn]] void FailRs232(char port_digit);
  [[noreturn]] void FailUnexpectedGreeting(const std::string& text);

  platform::Runtime& rt_;
  const TemperatureLinkVariant& variant_;
  TemperatureLinkHooks hooks_;
  platform::SerialPort* port_ = nullptr;
  platform::AppendFile run_log_;
  const float* colour_flag_ = nullptr;
  std::string heater_digits_;
};

}  // namespace bridge_link
