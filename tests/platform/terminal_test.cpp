/*
 * Checks the two translations between a modern terminal and the PC the programs expect: character
 * codes to Unicode glyphs and back, and curses input to PC keys. The key tests feed a list of
 * timed inputs to DecodeTerminalInput and compare the whole resulting list, so a lost, extra or
 * reordered key fails too. Time matters only where ESC may begin a chord.
 */
#include "platform/terminal.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/terminal_keys.h"

namespace platform {
namespace {

TEST(Cp437, GlyphsOfTheCharacterSet) {
  struct Case {
    uint8_t code;
    char32_t glyph;
  };
  const Case cases[] = {
      {'A', U'A'},      {' ', U' '},      {0, U' '},        {1, U'\u263A'},   {24, U'\u2191'},
      {25, U'\u2193'},  {26, U'\u2192'},  {27, U'\u2190'},  {127, U'\u2302'}, {128, U'\u00C7'},
      {176, U'\u2591'}, {177, U'\u2592'}, {178, U'\u2593'}, {179, U'\u2502'}, {186, U'\u2551'},
      {196, U'\u2500'}, {197, U'\u253C'}, {201, U'\u2554'}, {205, U'\u2550'}, {218, U'\u250C'},
      {219, U'\u2588'}, {220, U'\u2584'}, {221, U'\u258C'}, {222, U'\u2590'}, {223, U'\u2580'},
      {225, U'\u00DF'}, {230, U'\u00B5'}, {241, U'\u00B1'}, {248, U'\u00B0'}, {253, U'\u00B2'},
      {254, U'\u25A0'}, {255, U' '},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.code), c.glyph) << "code " << int(c.code);
  }
}

TEST(Cp437, EveryCodeHasADistinctPrintableGlyph) {
  // Apart from the blanks (0, 32, 255) every code shows a glyph of its own, and every glyph
  // above 127 is typed back to its code.
  for (int a = 0; a < 256; ++a) {
    char32_t g = Cp437ToUnicode(static_cast<uint8_t>(a));
    EXPECT_GE(g, U' ') << a;
    for (int b = a + 1; b < 256; ++b) {
      // Pairs with a blank are left out because 0, 32 and 255 all give a space and would count as
      // duplicates.
      if (a == 0 || a == 32 || b == 255 || b == 32) continue;
      EXPECT_NE(g, Cp437ToUnicode(static_cast<uint8_t>(b))) << a << " and " << b;
    }
    // The way back is checked for 128 to 254 only; 255 shows a plain space, which cannot lead back
    // to it alone.
    if (a >= 128 && a < 255) {
      EXPECT_EQ(UnicodeToCp437(g), std::optional<uint8_t>(a)) << a;
    }
  }
  EXPECT_EQ(UnicodeToCp437(U'x'), std::optional<uint8_t>('x'));
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);  // the euro sign is not in the set
}

// The flag tells a typed character (false) from a curses key code (true). The number alone cannot,
// since key codes such as KEY_UP are also valid Unicode values.
TerminalInput Ch(int c, double t = 0) {
  return {false, c, t};
}
TerminalInput Code(int c, double t = 0) {
  return {true, c, t};
}

TEST(TerminalKeys, KeysOfThePcKeyboard) {
  auto keys = DecodeTerminalInput({Code(KEY_F(1)), Code(KEY_F(10)), Code(KEY_UP), Code(KEY_DOWN),
                                   Code(KEY_LEFT), Code(KEY_RIGHT), Code(KEY_PPAGE),
                                   Code(KEY_NPAGE), Code(KEY_ENTER), Ch('\r'), Ch('\n'),
                                   Code(KEY_BACKSPACE), Ch(127), Ch(8), Ch(17), Ch('y')});
  std::vector<Key> expected = {
      Key::Function(1),  Key::Function(10), Key::Extended(72),      Key::Extended(80),
      Key::Extended(75), Key::Extended(77), Key::Extended(73),      Key::Extended(81),
      Key::Char(13),     Key::Char(13),     Key::Char(13),          Key::Char(8),
      Key::Char(8),      Key::Char(8),      Key::Char(CHAR_CTRL_Q), Key::Char('y')};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(keys[1].FunctionNumber(), 10);
  // The length is given because the text starts with a zero byte, which would otherwise end the
  // string at once. F1 has scan code 59, the code of ';'.
  EXPECT_EQ(keys[0].Text(), std::string("\0;", 2));
}

TEST(TerminalKeys, EscapeAndTheServiceChord) {
  // ESC with Ctrl+S right behind it is the chord; later, or with another key, ESC is Esc.
  EXPECT_EQ(DecodeTerminalInput({Ch(27, 1.0), Ch(0x13, 1.01)}), std::vector<Key>{Key::Service()});
  // A gap of 0.01 makes the chord and 0.2 does not; the limit lies somewhere between them.
  EXPECT_EQ(DecodeTerminalInput({Ch(27, 1.0), Ch(0x13, 1.2)}),
            (std::vector<Key>{Key::Char(27), Key::Char(0x13)}));
  EXPECT_EQ(DecodeTerminalInput({Ch(27, 1.0), Ch('x', 1.0)}),
            (std::vector<Key>{Key::Char(27), Key::Char('x')}));
  EXPECT_EQ(DecodeTerminalInput({Ch(27)}), std::vector<Key>{Key::Char(27)});
  // Only the ESC directly before Ctrl+S joins the chord; the one before it stays a key of its own.
  EXPECT_EQ(DecodeTerminalInput({Ch(27), Ch(27), Ch(0x13)}),
            (std::vector<Key>{Key::Char(27), Key::Service()}));
}

TEST(TerminalKeys, TypedCharactersBecomeTheCharacterSet) {
  // Five inputs give two keys: the euro sign has no code in the set, and F12 and the mouse have no
  // key here, so all three vanish without a placeholder.
  EXPECT_EQ(DecodeTerminalInput(
                {Ch(U'\u00E9'), Ch(U'\u00B5'), Ch(U'\u20AC'), Code(KEY_F(12)), Code(KEY_MOUSE)}),
            (std::vector<Key>{Key::Char(130), Key::Char(230)}));
}

TEST(Terminal, TooSmallMessage) {
  EXPECT_EQ(TerminalTooSmallText(70, 20),
            "terminal is 70x20; these programs need at least 80 x 25 - enlarge the window");
}

}  // namespace
}  // namespace platform
