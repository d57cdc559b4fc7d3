/*
 * Plays scripted keystrokes into the line entry functions and checks both the values they return
 * and what they leave on the screen. A test queues timed keys on a fresh Scenario, places the
 * viewport or cursor where the layout matters, and only then calls Run, whose callback does the
 * input through the Runtime it receives. Results leave the callback by reference, so a value is
 * judged together with the rows, the cursor and the keys still queued.
 */
#include "platform/line_input.h"

#include <gtest/gtest.h>

#include "platform/outcomes.h"
#include "tests/harness/scenario.h"
#include "tests/harness/screen_assert.h"

namespace platform {
namespace {

using harness::Scenario;

TEST(LineInputTest, EchoesTheEntryAfterThePromptAndEndsTheLine) {
  Scenario s;
  s.screen().SetViewport(3, 24);
  s.keys().Type(1.0, "12.5\r");
  double value = 0;
  s.Run([&](Runtime& rt) { value = InputNumber(rt, "Actual volume"); });
  EXPECT_DOUBLE_EQ(value, 12.5);
  EXPECT_SCREEN_ROW(s.screen(), 3, 1, "Actual volume? 12.5 ");
  EXPECT_EQ(s.screen().CursorRow(), 4);
  EXPECT_EQ(s.screen().CursorCol(), 1);
  EXPECT_FALSE(s.screen().CursorVisible());
}

TEST(LineInputTest, LinesThatDoNotFitAreAskedAgain) {
  struct Case {
    const char* typed;
    bool fits;
  };
  // A line fits when it has as many items as were asked for and each reads as a number; Enter
  // alone is the exception to the count. "1" has too few, "1,2,3" too many, "x" is no number, and
  // "1.5e" stops inside its exponent.
  const Case cases[] = {
      {"1", false},   {"1,2,3", false},  {"1,x", false}, {"1.5e", false},
      {"3, 4", true}, {" -2 ,.5", true}, {",7", true},  // an empty number field is 0
      {"", true},                                       // Enter alone: zeros
  };
  for (const Case& c : cases) {
    Scenario s;
    s.screen().SetViewport(1, 24);
    s.keys().Type(0, std::string(c.typed) + "\r").Type(1, "8,9\r");
    std::vector<InputItem> items;
    s.Run([&](Runtime& rt) {
      items = InputItems(rt, "Two values", true, {ItemKind::Number, ItemKind::Number});
    });
    ASSERT_EQ(items.size(), 2u) << c.typed;
    if (c.fits) {
      // Row 2 is where a refusal would print its message, so a blank row shows the line was
      // accepted at once. An 8 could come only from the second typed line, which has to stay
      // queued.
      EXPECT_TRUE(harness::ScreenRowMatches(s.screen(), 1, 2, 1, std::string(80, ' '))) << c.typed;
      EXPECT_NE(items[0].number, 8) << c.typed;
      EXPECT_EQ(s.keys().Remaining(), 1u);
    } else {
      EXPECT_SCREEN_ROW(s.screen(), 1, 1, std::string("Two values? ") + c.typed);
      EXPECT_SCREEN_ROW(s.screen(), 2, 1, "Redo from start ");
      EXPECT_SCREEN_ROW(s.screen(), 3, 1, "Two values? 8,9 ");
      EXPECT_EQ(items[0].number, 8) << c.typed;
      EXPECT_EQ(items[1].number, 9) << c.typed;
    }
  }
}

TEST(LineInputTest, FieldValuesOfAFittingLine) {
  Scenario s;
  s.keys().Type(0, " -2 ,.5\r").Type(1, "  Sample 7b  , x\r").Type(2, "\r");
  std::vector<InputItem> numbers, texts;
  std::string empty_text = "not read";
  s.Run([&](Runtime& rt) {
    numbers = InputItems(rt, "", true, {ItemKind::Number, ItemKind::Number});
    // With false the prompt is printed as it stands, without an added question mark. Items lose
    // the blanks around them but keep those inside, as in "Sample 7b".
    texts = InputItems(rt, "Name", false, {ItemKind::Text, ItemKind::Text});
    empty_text = InputText(rt, "Locality");
  });
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_DOUBLE_EQ(numbers[0].number, -2);
  EXPECT_DOUBLE_EQ(numbers[1].number, 0.5);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Sample 7b");
  EXPECT_EQ(texts[1].text, "x");
  EXPECT_EQ(empty_text, "");
  EXPECT_SCREEN_ROW(s.screen(), 2, 1, "Name  Sample 7b  , x ");
  EXPECT_SCREEN_ROW(s.screen(), 3, 1, "Locality?  ");
}

TEST(LineInputTest, TextWithACommaDoesNotFitOneItem) {
  Scenario s;
  s.keys().Type(0, "a,b\r").Type(1, "ab\r");
  std::string text;
  s.Run([&](Runtime& rt) { text = InputText(rt, "Name"); });
  EXPECT_EQ(text, "ab");
  EXPECT_SCREEN_ROW(s.screen(), 2, 1, "Redo from start");
}

TEST(LineInputTest, BackspaceTakesBackTheLastCharacter) {
  Scenario s;
  // The first backspace finds an empty line and must leave the prompt alone. The later one removes
  // the 2 from 12, and the 3 then makes 13.
  s.keys().Type(0, std::string("\b12") + "\b" + "3\r");
  double value = 0;
  s.Run([&](Runtime& rt) { value = InputNumber(rt, "N"); });
  EXPECT_DOUBLE_EQ(value, 13);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "N? 13 ");
}

TEST(LineInputTest, BackspaceFollowsALineThatRanOntoTheNextRowAndScrolled) {
  Scenario s;
  s.screen().SetViewport(3, 5);
  s.screen().Locate(5, 70);
  // 12 characters from column 76: the last seven wrap onto a new row, which scrolls the
  // viewport; seven backspaces reach back over the wrap.
  s.keys().Type(0, "abcdefghijkl\b\b\b\b\b\b\bXY\r");
  std::string line;
  s.Run([&](Runtime& rt) { line = InputRawLine(rt, "Text? "); });
  EXPECT_EQ(line, "abcdeXY");
  // Enter scrolled once more.
  EXPECT_SCREEN_ROW(s.screen(), 3, 70, "Text? abcde");
  // The wrapped letters f to l had filled columns 1 to 7. XY covers two of them, and the blanks
  // after it show that backspace cleared the rest from the screen.
  EXPECT_SCREEN_ROW(s.screen(), 4, 1, "XY        ");
  EXPECT_EQ(s.screen().CursorRow(), 5);
}

TEST(LineInputTest, BackspaceAfterAPromptThatFilledTheRow) {
  Scenario s;
  s.screen().SetViewport(3, 24);
  s.screen().Locate(10, 74);
  // "Entry? " ends in column 80: the typed line starts on the next row.
  s.keys().Type(0, "ab\bc\r");
  std::string line;
  s.Run([&](Runtime& rt) { line = InputRawLine(rt, "Entry? "); });
  EXPECT_EQ(line, "ac");
  EXPECT_SCREEN_ROW(s.screen(), 10, 74, "Entry? ");
  EXPECT_SCREEN_ROW(s.screen(), 11, 1, "ac ");
}

TEST(LineInputTest, RawLineKeepsBlanksAndCommas) {
  Scenario s;
  s.keys().Type(0, "  a, b  \r");
  std::string line;
  s.Run([&](Runtime& rt) { line = InputRawLine(rt, "> "); });
  EXPECT_EQ(line, "  a, b  ");
}

TEST(LineInputTest, KeysThatAreNoCharactersAreIgnored) {
  Scenario s;
  s.keys().At(0, Key::Function(3)).At(0, Key::Extended(SCAN_UP)).Type(0, "4\x01\r");
  double value = 0;
  s.Run([&](Runtime& rt) { value = InputNumber(rt, "N"); });
  EXPECT_DOUBLE_EQ(value, 4);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "N? 4 ");
}

TEST(LineInputTest, CtrlQEndsTheProgramDuringEntry) {
  Scenario s;
  s.keys().Type(0, "12").At(5, Key::Char(CHAR_CTRL_Q));
  int code = s.Run([&](Runtime& rt) {
    // The handler runs while InputNumber waits and leaves it by throwing. No Enter is queued, so
    // the exception is the only way out; Run turns it into the exit code 3, and the cursor has to
    // be hidden on this path too.
    rt.events().BindCtrlQ([] { throw ProgramEnd{3}; });
    rt.events().SetCtrlQState(KeyState::Enabled);
    InputNumber(rt, "N");
    ADD_FAILURE() << "entry ended";
  });
  EXPECT_EQ(code, 3);
  EXPECT_TRUE(s.EndedByProgramEnd());
  EXPECT_FALSE(s.screen().CursorVisible());
}

TEST(LineInputTest, SwitchScreenUnwindsFromEntryToTheDispatcher) {
  Scenario s;
  // F10 arrives while 7 is typed but not entered. The partial line is dropped with the first
  // entry, so the second one reads 9 and not 79.
  s.keys().Type(0, "7").At(1, Key::Function(10)).Type(2, "9\r");
  double value = 0;
  int entered = 0;
  s.Run([&](Runtime& rt) {
    rt.events().Bind(10, [] { throw SwitchScreen{2}; });
    rt.events().SetState(10, KeyState::Enabled);
    for (int screen = 1;;) {
      try {
        if (screen == 2) {
          ++entered;
          rt.events().SetState(10, KeyState::Disabled);
          value = InputNumber(rt, "Second");
          return;
        }
        InputNumber(rt, "First");
        ADD_FAILURE() << "first entry ended";
        return;
      } catch (const SwitchScreen& to) {
        screen = to.target;
      }
    }
  });
  EXPECT_EQ(entered, 1);
  EXPECT_DOUBLE_EQ(value, 9);
  // Unwinding does not end the line, so the second prompt continues right behind the abandoned 7.
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "First? 7Second? 9 ");
}

}  // namespace
}  // namespace platform
