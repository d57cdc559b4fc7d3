/*
 * Runs the shell's dialog helpers inside a simulated program and checks what they leave behind.
 * Keys are queued with their clock times before the run, the body then calls the helpers on the
 * fixture's shell, and the screen, sound events and key states are examined once the run has
 * ended. The value of s.Run is the exit code: 0 when the body returns normally, 1 when
 * ShowMissingFile ends the program.
 */
#include "arvik/dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "arvik/shell.h"
#include "platform/runtime.h"
#include "tests/arvik/shell_fixture.h"
#include "tests/harness/screen_assert.h"

namespace arvik_test {
namespace {

using DialogsTest = ShellScenario;

TEST_F(DialogsTest, AskYesNoTakesOnlyAFreshKey) {
  std::string first, second, third;
  s.keys().At(0.5, platform::Key::Char('Y'));  // typed before the question: discarded
  s.keys().At(2.0, platform::Key::Char('n'));
  s.keys().At(3.0, platform::Key::Char('y'));
  s.keys().At(4.0, F(3));  // a disabled function key goes to the key buffer: no
  EXPECT_EQ(s.Run([&](platform::Runtime& rt) {
    // The pause carries the clock past 0.5 s, so 'Y' is already waiting when the question is
    // asked. Without it, that key would count as a fresh answer.
    platform::Pause(rt, 1.0);
    rt.screen().Locate(5, 1);
    rt.screen().Print("Any changes [Y/N] ");
    first = arvik::AskYesNo(shell);
    second = arvik::AskYesNo(shell);
    third = arvik::AskYesNo(shell);
  }),
            0);
  EXPECT_EQ(first, "N");
  EXPECT_EQ(second, "Y");
  EXPECT_EQ(third, "N");
  EXPECT_EQ(shell.answer, "N");
  // Each answer is echoed and ends its line.
  EXPECT_SCREEN_ROW(s.screen(), 5, 1, "Any changes [Y/N] N ");
  EXPECT_SCREEN_ROW(s.screen(), 6, 1, "Y ");
  EXPECT_SCREEN_ROW(s.screen(), 7, 1, "N ");
  // The question stands in row 5 and three answers each end a line: 5 to 6, 6 to 7, 7 to 8.
  EXPECT_EQ(s.screen().CursorRow(), 8);
}

TEST_F(DialogsTest, WaitEscKeyWaitsThroughOtherKeys) {
  s.keys().At(1.0, platform::Key::Char('a'));
  s.keys().At(2.0, platform::Key::Char(platform::CHAR_ENTER));
  s.keys().At(3.0, platform::Key::Extended(platform::SCAN_DOWN));
  s.keys().At(4.0, platform::Key::Char(platform::CHAR_ESC));
  s.keys().At(5.0, platform::Key::Char('z'));
  std::string after;
  double ended = 0;
  EXPECT_EQ(s.Run([&](platform::Runtime& rt) {
    arvik::WaitEscKey(shell);
    ended = rt.clock().Now();
    after = arvik::WaitAnyKey(shell);
  }),
            0);
  // The wait ends at the time of Esc, not at one of the keys sent at 1, 2 and 3 s.
  EXPECT_NEAR(ended, 4.0, 0.01);
  EXPECT_EQ(after, "z");  // the keys before Esc were taken
  EXPECT_EQ(shell.answer, "z");
}

TEST_F(DialogsTest, SoundAlarmIsThreeBeepsOneSecondApart) {
  double took = 0;
  EXPECT_EQ(s.Run([&](platform::Runtime& rt) {
    const double start = rt.clock().Now();
    arvik::SoundAlarm(shell);
    took = rt.clock().Now() - start;
  }),
            0);
  ASSERT_EQ(s.sound().events().size(), 3u);
  // Three beeps have two gaps of just over 1 s between them. A third such pause after the last
  // beep would take the total past 3 s.
  EXPECT_GT(took, 2.0);
  EXPECT_LT(took, 3.0);
  const auto& beeps = s.sound().events();
  EXPECT_GT(beeps[1].at - beeps[0].at, 1.0);
  EXPECT_GT(beeps[2].at - beeps[1].at, 1.0);
}

TEST_F(DialogsTest, KeyEndsAnAlarmPauseAndStaysWaiting) {
  s.keys().At(0.5, platform::Key::Char('k'));
  double took = 0;
  std::string key;
  EXPECT_EQ(s.Run([&](platform::Runtime& rt) {
    const double start = rt.clock().Now();
    arvik::SoundAlarm(shell);
    took = rt.clock().Now() - start;
    // No other key is queued, so this returns only because the alarm leaves 'k' unread.
    key = arvik::WaitAnyKey(shell);
  }),
            0);
  EXPECT_LT(took, 2.5);  // the first pause ended at the key
  EXPECT_EQ(key, "k");
}

TEST_F(DialogsTest, ClearSoftKeysBlanksAndDisablesEveryKeyButKeepsTheRow) {
  EXPECT_EQ(s.Run([&](platform::Runtime& rt) {
    // Each key starts labelled and enabled, so the blank and disabled state checked below must
    // come from ClearSoftKeys.
    for (int k = 1; k <= platform::KEY_COUNT; ++k) {
      rt.screen().SetKeyLabel(k, " Key  ");
      rt.events().SetState(k, platform::KeyState::Enabled);
    }
    rt.screen().ShowKeyLabels(true);
    arvik::ClearSoftKeys(shell);
  }),
            0);
  for (int k = 1; k <= platform::KEY_COUNT; ++k) {
    EXPECT_EQ(s.screen().KeyLabel(k), " ");
    EXPECT_EQ(s.events().State(k), platform::KeyState::Disabled);
  }
  EXPECT_TRUE(s.screen().KeyLabelsShown());
}

TEST_F(DialogsTest, HighlightKeyLetterBrightensTheLetterInItsWord) {
  EXPECT_EQ(s.Run([&](platform::Runtime& rt) {
    auto& screen = rt.screen();
    // PrintLine leaves the cursor at row 7, column 1. The helper brightens the line above it, row
    // 6, and the cursor must be back in place afterwards.
    screen.SetViewport(3, 24);
    screen.Locate(6, 1);
    screen.PrintLine("   <Z>  Zeroing");
    arvik::HighlightKeyLetter(shell);
  }),
            0);
  EXPECT_SCREEN_ATTR(s.screen(), 6, 9, 1, platform::MakeAttr(15, 0));
  EXPECT_SCREEN_ATTR(s.screen(), 6, 5, 1, platform::MakeAttr(7, 0));  // the bracketed one
  EXPECT_SCREEN_ROW(s.screen(), 6, 1, "   <Z>  Zeroing");
  EXPECT_EQ(s.screen().CursorRow(), 7);
  EXPECT_EQ(s.screen().CursorCol(), 1);
}

TEST_F(DialogsTest, MissingFileClosesTheFilesBeforeTheKey) {
  // Starts as true so that the test also fails if the prompt is never rendered.
  bool pafa_open_at_prompt = true;
  struct PromptWatch : platform::Renderer {
    std::function<void(const platform::Screen&)> on_render;
    void Render(const platform::Screen& screen) override { on_render(screen); }
  } watch;
  watch.on_render = [&](const platform::Screen& screen) {
    if (RowWith(screen, "Press any key to abort program") > 0)
      pafa_open_at_prompt = shell.pafa.IsOpen();
  };
  s.runtime().SetRenderer(&watch);
  // Three beeps take less than 3 s, so at 10 s the alarm is over and the key answers the prompt.
  s.keys().At(10.0, platform::Key::Char(' '));
  EXPECT_EQ(s.Run([&](platform::Runtime&) {
    // A failed ASSERT leaves just this lambda, so the program would not end through
    // ShowMissingFile and the exit code check would fail too.
    ASSERT_TRUE(shell.pafa.Open("PAFA.SAV", false));
    arvik::ShowMissingFile(shell, "ARVIK.SAV");
  }),
            1);
  EXPECT_FALSE(pafa_open_at_prompt);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "####  MISSING FILE  ARVIK.SAV");
  EXPECT_SCREEN_ROW(s.screen(), 3, 1, "Press any key to abort program");
  EXPECT_EQ(s.sound().events().size(), 3u);
}

}  // namespace
}  // namespace arvik_test
