#pragma once
// What the service engineer's raw command terminal shows of the bridge's answers: the reply line
// as text, then the data words as characters, hexadecimal or decimal, and a summary with the
// answer's time and length once the line has fallen silent. Pure screen work: the terminal loop
// feeds it the keys it wrote and the bytes it read, with their times.

#include <cstdint>
#include <string_view>

#include "platform/keys.h"
#include "platform/screen.h"

namespace arvik {

// The first 19 bytes of an answer (17 characters, CR, LF) are shown as they are.
inline constexpr int TERMINAL_TEXT_BYTES = 19;
inline constexpr double TERMINAL_FIRST_BYTE_WAIT = 15.0;
inline constexpr double TERMINAL_SILENCE = 0.1;
inline constexpr int SPIN_BLOCK_SWITCH = 300;
inline constexpr int BULK_BLOCK_SWITCH = 700;
// Unit of the first word of the answer to "w", in microseconds.
inline constexpr double WORD_TIME_UNIT = 9.0;

// How the two programs' terminals differ.
struct TerminalVariant {
  bool lower_q_quits;       // "q" ends the terminal like "Q" (else "q" is sent)
  bool stop_without_drain;  // "S" is written without draining the input first
  bool word_time;           // the first word of the answer to "w" is shown as a time
  bool belt_tracking;       // "h" and "i" change the belt state
  bool highlight_e9;        // the E9 code is among the highlighted words
};

inline constexpr TerminalVariant ARVIK_TERMINAL{true, true, true, true, true};

enum class TerminalMode : char { Character = 'C', Hexadecimal = 'H', Decimal = 'D', None = ' ' };

class TerminalDisplay {
 public:
  TerminalDisplay(platform::Screen& screen, const TerminalVariant& variant, TerminalMode mode);

  // A command key has been written at monotonic time `t`: it is echoed on its own row.
  void CommandSent(const platform::Key& key, double t);
  void ByteReceived(uint8_t byte, double t);
  // The end tests of one pass of the loop; `byte_waiting` tells whether more is queued.
  void CheckSilence(double t, bool byte_waiting);
  // Monotonic time at which a summary becomes due, or < 0 when none is pending.
  double NextDeadline() const;

  int count() const { return count_; }

 private:
  bool Special(int16_t word) const;
  void PrintTextByte(uint8_t byte);
  void PrintCharacter(uint8_t byte, bool word_complete, int16_t word);
  void PrintHex(uint8_t byte, bool word_complete, int16_t word);
  void PrintDecimal(bool word_complete, int16_t word);
  void BlockSwitches();
  void BlockSummary(double t);
  double MessageLimit() const;
  void Normal() { screen_.Color(7, 0); }
  void Bright() { screen_.Color(15, 0); }

  platform::Screen& screen_;
  const TerminalVariant& variant_;
  TerminalMode mode_;
  int count_ = 1;
  uint8_t first_byte_ = 0;
  double send_time_ = 0;
  double last_byte_time_ = 0;
  bool message_ = false;
  bool spin_block_ = false;
  bool bulk_block_ = false;
  bool word_time_ = false;
  double spin_limit_ = TERMINAL_FIRST_BYTE_WAIT;
  double bulk_limit_ = TERMINAL_FIRST_BYTE_WAIT;
};

}  // namespace arvik
