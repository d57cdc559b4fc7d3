/*
 * Turns the bytes of an answer into screen output and prints its time and length once the line
 * goes quiet. CommandSent resets the state for a new command, ByteReceived shows and counts a
 * byte, and CheckSilence prints a summary that has fallen due. They share count_, the 1-based
 * number of the next byte: up to 19 a byte is text, and from 20 on pairs of bytes form 16-bit
 * words. The caller supplies the times, which must come from one clock, and can ask NextDeadline
 * how long to wait.
 */
#include "arvik/terminal_display.h"

#include <cstdio>
#include <string>

#include "lib/sample_block.h"

namespace arvik {

namespace {

constexpr uint8_t FULL_BLOCK = 219;

// Codes that would move the cursor or ring the bell are shown as dots in character mode.
bool ShownAsDot(uint8_t b) {
  return b == 0 || b == 7 || (b >= 9 && b <= 13) || (b >= 28 && b <= 31) || b == 255;
}

// "Time : " the answer took, then `gap`, "Length : " and its bytes.
void PrintTimeAndLength(platform::Screen& screen, double seconds, int bytes, const char* gap) {
  screen.Print("Time : ");
  screen.PrintUsing("##.##", seconds);
  screen.Print(gap);
  screen.Print("Length : ");
  screen.PrintNumber(bytes);
  screen.Print("bytes");
  screen.PrintLine();
  screen.PrintLine();
}

}  // namespace

TerminalDisplay::TerminalDisplay(platform::Screen& screen, const TerminalVariant& variant,
                                 TerminalMode mode)
    : screen_(screen), variant_(variant), mode_(mode) {}

void TerminalDisplay::CommandSent(const platform::Key& key, double t) {
  screen_.Print(key.Text());
  screen_.PrintLine();
  // The next byte is number 1 again, and a summary still pending from the command before is
  // dropped.
  count_ = 1;
  message_ = spin_block_ = bulk_block_ = false;
  // The time display belongs to the answer of "w" only.
  word_time_ = false;
  spin_limit_ = bulk_limit_ = TERMINAL_FIRST_BYTE_WAIT;
  // Until the first byte arrives, silence is measured from the moment of sending.
  send_time_ = last_byte_time_ = t;
  if (key.kind != platform::KeyKind::Char) return;
  switch (key.code) {
    case 'w':
      if (variant_.word_time) {
        word_time_ = true;
        // Skips the text phase: the first byte counts as number 20, the low half of a word, and
        // number 21 completes it.
        count_ = 20;
      }
      break;
    case 'u':
    case 'd':
    case 'i':
    case 'Z':
      message_ = true;
      break;
    case 'A':
      spin_block_ = true;
      break;
    case 'B':
      bulk_block_ = true;
      break;
    default:
      break;
  }
}

bool TerminalDisplay::Special(int16_t word) const {
  return word == lib::CODE_E4 || word == lib::CODE_RESTART || word == lib::CODE_OUT_OF_RANGE ||
         (variant_.highlight_e9 && word == lib::CODE_E9);
}

void TerminalDisplay::PrintTextByte(uint8_t byte) {
  // As the console prints it: CR and LF end the row (a LF right after a CR adds none).
  char c = static_cast<char>(byte);
  screen_.Print(std::string_view(&c, 1));
}

void TerminalDisplay::PrintCharacter(uint8_t byte, bool word_complete, int16_t word) {
  uint8_t shown = ShownAsDot(byte) ? '.' : byte;
  if (word_complete && word == lib::CODE_RESTART) {
    Bright();
    shown = FULL_BLOCK;
  }
  char c = static_cast<char>(shown);
  screen_.Print(std::string_view(&c, 1));
}

void TerminalDisplay::PrintHex(uint8_t byte, bool word_complete, int16_t word) {
  // Bytes 20 and 21 are the first word; the break before byte 22 leaves it alone on its row.
  if (count_ == 22) screen_.PrintLine();
  if (word_complete && Special(word)) Bright();
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", byte);
  screen_.Print(digits);
  if (word_complete) {
    Normal();
    screen_.Print(" ");
  }
  BlockSwitches();
}

void TerminalDisplay::PrintDecimal(bool word_complete, int16_t word) {
  if (!word_complete) return;
  // Only completed words get this far, so the break before the second word falls on byte 23, not
  // on 22 as in PrintHex.
  if (count_ == 23) screen_.PrintLine();
  BlockSwitches();
  // A six-character field that starts in column 74 ends in column 79.
  if (screen_.CursorCol() > 74) screen_.PrintLine();
  if (Special(word)) Bright();
  if (word_time_) {
    screen_.PrintUsing("###.# [ms]", WORD_TIME_UNIT * word / 1000.0);
    screen_.PrintLine();
    word_time_ = false;
  } else {
    screen_.PrintUsing("######", word);
  }
}

void TerminalDisplay::BlockSwitches() {
  // A block may pause for up to 15 s at first; from byte 701 (bulk) or 301 (spin) on, 0.1 s of
  // silence ends it.
  if (count_ > BULK_BLOCK_SWITCH && bulk_block_) bulk_limit_ = TERMINAL_SILENCE;
  if (count_ > SPIN_BLOCK_SWITCH && spin_block_) spin_limit_ = TERMINAL_SILENCE;
}

void TerminalDisplay::ByteReceived(uint8_t byte, double t) {
  last_byte_time_ = t;
  if (count_ <= TERMINAL_TEXT_BYTES) {
    PrintTextByte(byte);
  } else {
    bool word_complete = count_ % 2 == 1;
    int16_t word = 0;
    if (!word_complete) {
      first_byte_ = byte;
    } else {
      // Low byte first: hex 34 then 12 gives 1234, and FF FF becomes -1 through the signed cast.
      word = static_cast<int16_t>(static_cast<uint16_t>(first_byte_ | (byte << 8)));
    }
    switch (mode_) {
      case TerminalMode::Character:
        PrintCharacter(byte, word_complete, word);
        break;
      case TerminalMode::Hexadecimal:
        PrintHex(byte, word_complete, word);
        break;
      case TerminalMode::Decimal:
        PrintDecimal(word_complete, word);
        break;
      case TerminalMode::None:
        break;
    }
  }
  // Ends the bright colour a highlighted word may have set, before the next byte is shown.
  Normal();
  ++count_;
}

double TerminalDisplay::MessageLimit() const {
  return count_ == 1 ? TERMINAL_FIRST_BYTE_WAIT : TERMINAL_SILENCE;
}

void TerminalDisplay::BlockSummary(double t) {
  screen_.PrintLine();
  screen_.PrintLine();
  PrintTimeAndLength(screen_, t - send_time_ - TERMINAL_SILENCE, count_ - 1, " s       ");
  screen_.Print("Select command : ");
}

void TerminalDisplay::CheckSilence(double t, bool byte_waiting) {
  // With bytes still queued, last_byte_time_ is out of date and silence cannot be judged.
  if (byte_waiting) return;
  double silence = t - last_byte_time_;
  if (message_ && silence > MessageLimit()) {
    // With the echo on row 10 and a reply ended by CR LF on row 11, the cursor is on row 12. The
    // summary goes beside the echo, and its two line ends bring the cursor back to row 12.
    int row = screen_.CursorRow() - 2;
    if (row < 1) row = 1;
    screen_.Locate(row, 20);
    PrintTimeAndLength(screen_, t - send_time_ - TERMINAL_SILENCE, count_ - 1, " s     ");
    message_ = false;
  }
  if (spin_block_ && silence > spin_limit_) {
    BlockSummary(t);
    spin_block_ = false;
  }
  if (bulk_block_ && silence > bulk_limit_) {
    BlockSummary(t);
    bulk_block_ = false;
  }
}

double TerminalDisplay::NextDeadline() const {
  double next = -1;
  auto consider = [&](bool flag, double limit) {
    if (!flag) return;
    double due = last_byte_time_ + limit;
    // The earliest of the pending deadlines wins; -1 stands for none so far.
    if (next < 0 || due < next) next = due;
  };
  consider(message_, MessageLimit());
  consider(spin_block_, spin_limit_);
  consider(bulk_block_, bulk_limit_);
  return next;
}

}  // namespace arvik
