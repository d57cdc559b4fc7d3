/*
 * Feeds the terminal display scripted commands, reply bytes and clock times, then reads back what
 * it drew on page 2 of a Screen. CommandSent echoes the key and starts the timing, Feed passes the
 * reply on byte by byte, and CheckSilence, given a later time, ends the reply and writes the
 * summary once the silence limit has passed. Times are plain arguments and no real clock runs, so
 * they must rise from the command onwards. Where rows are checked, the cursor is placed before the
 * command, because echo, reply and summary all take their rows from it.
 */
#include "arvik/terminal_display.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/number_text.h"

namespace arvik {
namespace {

// Ten bit times at 4800 bits per second, about 2.08 ms a byte. This is far below the 0.1 s silence
// limit, so a string fed in one go has no gap that could end the reply.
constexpr double BYTE_S = 10.0 / 4800;

class TerminalDisplayTest : public ::testing::Test {
 protected:
  // The attribute checks below count on colour 7 on 0 as the normal pair.
  void SetUp() override {
    screen.SetPages(2, 2);
    screen.SetViewport(1, 25);
    screen.Color(7, 0);
    screen.ClearViewport();
  }
  // Feeds bytes one character time apart from `t`; returns the time of the last one.
  double Feed(TerminalDisplay& d, const std::string& bytes, double t) {
    for (char c : bytes) {
      d.ByteReceived(static_cast<uint8_t>(c), t);
      t += BYTE_S;
    }
    // The loop leaves t one step past the last byte. A caller that continues the same stream adds
    // BYTE_S to the result again.
    return t - BYTE_S;
  }
  // Low byte first, the order in which the display takes a word. Negative values go through their
  // 16-bit pattern: -32768 is 0x8000 and becomes 00 80.
  static std::string Word(int value) {
    uint16_t w = static_cast<uint16_t>(value);
    return std::string{static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
  }
  std::string Row(int row) { return screen.RowText(2, row); }
  std::string Trimmed(int row) {
    // Only trailing blanks are dropped, so a comparison still checks the column where the text
    // starts.
    std::string s = Row(row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  platform::Screen screen;
};

TEST_F(TerminalDisplayTest, MessageReplySummaryOnTheRowOfTheEchoedCommand) {
  TerminalDisplay d(screen, ARVIK_TERMINAL, TerminalMode::Decimal);
  screen.Locate(12, 1);
  d.CommandSent(platform::Key::Char('u'), 100.0);
  double last = Feed(d, "** BELT ENABLE   \r\n", 100.05);
  EXPECT_EQ(Trimmed(12), "u");
  EXPECT_EQ(Trimmed(13), "** BELT ENABLE");
  // Not yet silent for more than 0.1 s.
  d.CheckSilence(last + 0.1, false);
  EXPECT_EQ(Trimmed(12), "u");
  d.CheckSilence(last + 0.11, false);
  // The time shown leaves out the 0.1 s of silence: the last byte comes at 100.0875 and the check
  // at 100.1975, less 100 and 0.1 gives 0.0975, shown as 0.10.
  EXPECT_EQ(Trimmed(12), "u                  Time :  0.10 s     Length :  19 bytes");
  EXPECT_EQ(screen.CursorRow(), 14);
  // A negative deadline means that nothing is being waited for any more.
  EXPECT_LT(d.NextDeadline(), 0);
}

TEST_F(TerminalDisplayTest, MessageWithoutAnswerSummarisedAfterFifteenSeconds) {
  TerminalDisplay d(screen, ARVIK_TERMINAL, TerminalMode::Decimal);
  screen.Locate(5, 1);
  d.CommandSent(platform::Key::Char('Z'), 10.0);
  EXPECT_DOUBLE_EQ(d.NextDeadline(), 25.0);
  d.CheckSilence(24.9, false);
  EXPECT_EQ(Trimmed(4), "");
  d.CheckSilence(25.2, false);
  // Two rows up from the cursor (row 6).
  EXPECT_EQ(Trimmed(4), "                   Time : 15.10 s     Length :  0 bytes");
}

TEST_F(TerminalDisplayTest, BulkBlockInDecimal) {
  TerminalDisplay d(screen, ARVIK_TERMINAL, TerminalMode::Decimal);
  screen.Locate(1, 1);
  d.CommandSent(platform::Key::Char('B'), 0.0);
  std::string head = "** BULK          \r\n" + Word(3);
  // Thirteen samples of six columns each fill one row, 78 columns in all.
  for (int i = 0; i < 13; ++i) head += Word(8192 + i);
  double t = Feed(d, head, 1.0) + BYTE_S;
  EXPECT_EQ(Trimmed(2), "** BULK");
  EXPECT_EQ(Trimmed(3), "     3");
  std::string first;
  for (int i = 0; i < 13; ++i) first += "  " + std::to_string(8192 + i);
  EXPECT_EQ(Trimmed(4), first);
  std::string rest;
  for (int i = 13; i < 400; ++i) rest += Word(8192 + i);
  double last = Feed(d, rest, t);
  EXPECT_DOUBLE_EQ(d.NextDeadline(), last + TERMINAL_SILENCE);
  d.CheckSilence(last + 0.11, false);
  // 400 samples make 31 rows (the last with 10); rows 1-38 were used, 13 scrolled away.
  EXPECT_EQ(Trimmed(21).substr(0, 12), "  8582  8583");
  // 19 bytes of heading, 2 of the count word and 800 of samples make the 821.
  EXPECT_EQ(Trimmed(23), "Time : " + platform::FormatUsing("##.##", last + 0.11 - 0.1) +
                             " s       Length :  821 bytes");
  EXPECT_EQ(Row(25).substr(0, 17), "Select command : ");
}

TEST_F(TerminalDisplayTest, ShortBlockKeepsTheLongSilenceLimit) {
  // Fewer than 700 bytes after "B": no switch, the summary comes after 15 s.
  TerminalDisplay d(screen, ARVIK_TERMINAL, TerminalMode::Decimal);
  d.CommandSent(platform::Key::Char('B'), 0.0);
  double last = Feed(d, "** BULK          \r\n" + Word(2) + Word(9000), 0.1);
  EXPECT_DOUBLE_EQ(d.NextDeadline(), last + TERMINAL_FIRST_BYTE_WAIT);
}

TEST_F(TerminalDisplayTest, CharacterModeKeepsFifteenSecondsAfterBlocks) {
  TerminalDisplay d(screen, ARVIK_TERMINAL, TerminalMode::Character);
  d.CommandSent(platform::Key::Char('A'), 0.0);
  std::string block = "** ANISO         \r\n" + Word(1);
  // 1061 bytes with heading and count, and still the deadline stays at the long limit.
  for (int i = 0; i < 520; ++i) block += Word(8192);
  double last = Feed(d, block, 0.1);
  EXPECT_DOUBLE_EQ(d.NextDeadline(), last + TERMINAL_FIRST_BYTE_WAIT);
}

TEST_F(TerminalDisplayTest, WordTimeInDecimal) {
  TerminalDisplay d(screen, ARVIK_TERMINAL, TerminalMode::Decimal);
  screen.Locate(1, 1);
  d.CommandSent(platform::Key::Char('w'), 0.0);
  // The first word is shown as a time with a blank row after it; the words that follow are
  // ordinary decimals.
  Feed(d, Word(1000) + Word(5) + Word(6), 0.1);
  EXPECT_EQ(Trimmed(1), "w");
  EXPECT_EQ(Trimmed(2), "  9.0 [ms]");
  EXPECT_EQ(Trimmed(3), "");
  EXPECT_EQ(Trimmed(4), "     5     6");
}

TEST_F(TerminalDisplayTest, SpecialWordsHighlighted) {
  TerminalDisplay d(screen, ARVIK_TERMINAL, TerminalMode::Hexadecimal);
  screen.Locate(1, 1);
  d.CommandSent(platform::Key::Char('B'), 0.0);
  // Hexadecimal shows the bytes in the order received, so 8193 (0x2001) reads 0120. The word
  // -32768 takes columns 6 to 9, its high byte 80 the last two.
  Feed(d, "** BULK          \r\n" + Word(4) + Word(8193) + Word(-32768), 0.1);
  EXPECT_EQ(Trimmed(3), "0400");
  EXPECT_EQ(Trimmed(4), "0120 0080");
  // The high byte of the out-of-range code in bright white, the rest normal.
  EXPECT_EQ(screen.At(2, 4, 6).attr, platform::MakeAttr(7, 0));
  EXPECT_EQ(screen.At(2, 4, 8).attr, platform::MakeAttr(15, 0));
  EXPECT_EQ(screen.At(2, 4, 9).attr, platform::MakeAttr(15, 0));
  EXPECT_EQ(screen.At(2, 4, 1).attr, platform::MakeAttr(7, 0));
}

TEST_F(TerminalDisplayTest, DecimalHighlightsTheWholeWordAndTheE9CodeByVariant) {
  TerminalVariant without_e9 = ARVIK_TERMINAL;
  without_e9.highlight_e9 = false;
  for (bool e9 : {true, false}) {
    // The framework calls SetUp once per test, so the second variant needs its own call to start
    // from an empty screen.
    SetUp();
    TerminalDisplay d(screen, e9 ? ARVIK_TERMINAL : without_e9, TerminalMode::Decimal);
    screen.Locate(1, 1);
    d.CommandSent(platform::Key::Char('A'), 0.0);
    Feed(d, "** ANISO         \r\n" + Word(1) + Word(-32555), 0.1);
    EXPECT_EQ(Trimmed(4), "-32555");
    EXPECT_EQ(screen.At(2, 4, 1).attr, platform::MakeAttr(e9 ? 15 : 7, 0));
  }
}

TEST_F(TerminalDisplayTest, CharacterModeDotsAndRestartBlock) {
  TerminalDisplay d(screen, ARVIK_TERMINAL, TerminalMode::Character);
  screen.Locate(1, 1);
  d.CommandSent(platform::Key::Char('A'), 0.0);
  // The count word is shown as characters too: A, then a dot for 07. 32767 is 0x7FFF, so FF comes
  // first as a dot and 7F second as the bright block in column 4.
  Feed(d, "** ANISO         \r\n" + std::string("A\x07") + Word(32767), 0.1);
  std::string row = Row(3);
  EXPECT_EQ(row.substr(0, 3), "A..");
  EXPECT_EQ(static_cast<uint8_t>(row[3]), 219);
  EXPECT_EQ(screen.At(2, 3, 4).attr, platform::MakeAttr(15, 0));
  EXPECT_EQ(screen.At(2, 3, 3).attr, platform::MakeAttr(7, 0));
}

TEST_F(TerminalDisplayTest, WithoutWordTimeTheAnswerToWIsText) {
  TerminalVariant plain = ARVIK_TERMINAL;
  plain.word_time = false;
  TerminalDisplay d(screen, plain, TerminalMode::Decimal);
  screen.Locate(1, 1);
  d.CommandSent(platform::Key::Char('w'), 0.0);
  Feed(d, "AB", 0.1);
  EXPECT_EQ(Trimmed(2), "AB");
  // The counter stands one ahead of the two bytes received.
  EXPECT_EQ(d.count(), 3);
}

}  // namespace
}  // namespace arvik
