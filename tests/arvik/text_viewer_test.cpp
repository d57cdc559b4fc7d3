// The full-screen text viewer: its scroll rules, what it draws on page 2, and what it gives
// back to the calling screen.

#include "arvik/text_viewer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/keys.h"
#include "tests/harness/scenario.h"
#include "tests/harness/screen_assert.h"

namespace arvik {
namespace {

using platform::Key;

const Key DOWN = Key::Extended(platform::SCAN_DOWN);
const Key UP = Key::Extended(platform::SCAN_UP);
const Key PAGE_DOWN = Key::Extended(platform::SCAN_PAGE_DOWN);
const Key PAGE_UP = Key::Extended(platform::SCAN_PAGE_UP);
const Key ESC = Key::Char(platform::CHAR_ESC);

// The cast matters because the block and shade codes lie above 127, where plain char may be
// signed.
std::string Mark(uint8_t c) {
  return std::string(1, static_cast<char>(c));
}

// Binary mode keeps the CR LF pairs exactly as written on every platform.
void WriteLines(const std::string& path, int n) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 1; i <= n; ++i) out << "line " << i << "\r\n";
}

TEST(ViewerWindow, ThirtyLinesScrollByOneUpToTopSix) {
  ViewerWindow w(30);
  // The rows spread the tops evenly over 1 to 25, rounded: with 30 lines the last top is 30 - 25 +
  // 1 = 6, and top 2 gives 1 + 24 x 1 / 5 = 5.8, so row 6.
  const int thumbs[] = {1, 6, 11, 15, 20, 25};
  for (int top = 1; top <= 6; ++top) {
    EXPECT_EQ(w.top(), top);
    EXPECT_EQ(w.bottom(), top + 24);
    EXPECT_EQ(w.ThumbRow(), thumbs[top - 1]) << "top " << top;
    // The sixth call finds the window already at its last top and must leave it there.
    w.Down(1);
  }
  EXPECT_EQ(w.top(), 6) << "stops at the last full window";
}

TEST(ViewerWindow, HundredLinesByPages) {
  ViewerWindow w(100);
  // A page step is 20 lines: the tops run 21, 41, 61, and then 76 instead of 81, since the window
  // never passes the last full one.
  for (int i = 0; i < 4; ++i) w.Down(VIEWER_PAGE_STEP);
  EXPECT_EQ(w.top(), 76);
  EXPECT_EQ(w.bottom(), 100);
  EXPECT_EQ(w.ThumbRow(), 25);
  w.Down(VIEWER_PAGE_STEP);
  EXPECT_EQ(w.top(), 76);
  struct {
    // Rows 1 and 25 are kept for the very first and last top. Top 2 would round to row 1 (1.32)
    // and top 75 to row 25 (24.68), but they give 2 and 24.
    int top, thumb;
  } marks[] = {{1, 1}, {2, 2}, {50, 17}, {75, 24}, {76, 25}};
  for (auto m : marks) {
    ViewerWindow at(100);
    at.Down(m.top - 1);
    ASSERT_EQ(at.top(), m.top);
    EXPECT_EQ(at.ThumbRow(), m.thumb) << "top " << m.top;
  }
  ViewerWindow up(100);
  up.Down(14);
  ASSERT_EQ(up.top(), 15);
  // 15 - 20 would be before the first line, so the window stops at 1.
  up.Up(VIEWER_PAGE_STEP);
  EXPECT_EQ(up.top(), 1);
}

TEST(ViewerWindow, ShortTextsDoNotScroll) {
  // 25 lines are the limit case, exactly one full window. The bottom stays 25 even for an empty
  // text, so it counts window rows and not lines that exist.
  for (int n : {0, 1, 25}) {
    ViewerWindow w(n);
    w.Down(1);
    w.Down(VIEWER_PAGE_STEP);
    w.Up(1);
    EXPECT_EQ(w.top(), 1) << n;
    EXPECT_EQ(w.bottom(), 25) << n;
    EXPECT_EQ(w.ThumbRow(), 1) << n;
  }
}

class Viewer : public ::testing::Test {
 protected:
  // Shows `file` with the script's keys; the calling screen is a page with a few labels.
  bool Show(const std::string& file, std::function<void()> on_failure = {}) {
    bool shown = false;
    // Run plays the keys queued so far, so a test must script them, with an Esc to close the text,
    // before it calls Show.
    s.Run([&](platform::Runtime& rt) {
      platform::Screen& screen = rt.screen();
      screen.SetViewport(3, 24);
      screen.ClearScreen();
      screen.Locate(5, 1);
      screen.Print("calling screen text");
      // All ten labels are blanked first, so only keys 7 and 10 have text in the label row.
      for (int k = 1; k <= 10; ++k) screen.SetKeyLabel(k, " ");
      screen.SetKeyLabel(7, " Help ");
      screen.SetKeyLabel(10, " Aux ");
      screen.ShowKeyLabels(true);
      rt.events().Bind(7, [] {});
      rt.events().SetState(7, platform::KeyState::Enabled);
      rt.events().Bind(10, [] {});
      rt.events().SetState(10, platform::KeyState::Enabled);
      // Keys are left in different states, two enabled, one suspended and the rest untouched, so
      // that a viewer which merely switched all of them on again would be noticed.
      rt.events().SetState(3, platform::KeyState::Suspended);
      // 12 and 34 are the row and column where the cursor has to stand afterwards, chosen away
      // from the text printed at row 5.
      shown = ShowTextFile(rt, file, 12, 34, on_failure);
    });
    return shown;
  }
  // Page 2 keeps its last drawing after the viewer closes, which lets the tests read it once Show
  // has returned.
  std::string Page2(int row) { return s.screen().RowText(2, row); }
  uint8_t Page2Char(int row, int col) { return s.screen().At(2, row, col).ch; }

  harness::ScopedTempDir dir;
  harness::Scenario s;
};

TEST_F(Viewer, HundredLinesEndAtTheLastWindowWithTheMarkOnTheLastRow) {
  WriteLines("TEXT.TXT", 100);
  // The fourth press already reaches top 76 and the fifth changes nothing. On the way the position
  // mark stood on rows 7, 14 and 20, which must be blank again at the end.
  for (int i = 0; i < 5; ++i) s.keys().At(0.1, PAGE_DOWN);
  s.keys().At(0.1, ESC);
  ASSERT_TRUE(Show("TEXT.TXT"));
  EXPECT_EQ(Page2(1).substr(0, 9), "  line 76");
  EXPECT_EQ(Page2(25).substr(0, 10), "  line 100");
  EXPECT_EQ(Page2Char(1, 79), CP437_FULL_BLOCK);
  EXPECT_EQ(Page2Char(1, 80), CP437_ARROW_UP);
  EXPECT_EQ(Page2Char(25, 80), CP437_DARK_SHADE);
  for (int r = 2; r <= 24; ++r) EXPECT_EQ(Page2Char(r, 80), ' ') << "old marks blanked, row " << r;
}

TEST_F(Viewer, ArrowsAndPagesMoveTheWindow) {
  WriteLines("TEXT.TXT", 100);
  // The top goes 1, 2, 3, 23 and back to 22. Its mark belongs on row 8, as 1 + 24 x 21 / 75 =
  // 7.72.
  s.keys().At(0.1, DOWN).At(0.1, DOWN).At(0.1, PAGE_DOWN).At(0.1, UP).At(0.1, ESC);
  ASSERT_TRUE(Show("TEXT.TXT"));
  EXPECT_EQ(Page2(1).substr(0, 9), "  line 22");
  EXPECT_EQ(Page2Char(1, 80), CP437_ARROW_UP);
  EXPECT_EQ(Page2Char(25, 80), CP437_ARROW_DOWN);
  EXPECT_EQ(Page2Char(8, 80), CP437_DARK_SHADE);  // top 22 of 100
}

TEST_F(Viewer, ShortTextShowsWholeWithBlankRowsBelow) {
  WriteLines("SHORT.TXT", 3);
  // None of the first three keys may change the picture: there is nothing to scroll, and x has no
  // meaning here.
  s.keys().At(0.1, DOWN).At(0.1, PAGE_DOWN).At(0.1, Key::Char('x')).At(0.1, ESC);
  ASSERT_TRUE(Show("SHORT.TXT"));
  // Text starts in column 3 and has room up to column 78; column 79 holds the separating bar and
  // column 80 the marks.
  EXPECT_EQ(Page2(1),
            "  line 1" + std::string(70, ' ') + Mark(CP437_FULL_BLOCK) + Mark(CP437_DARK_SHADE));
  EXPECT_EQ(Page2(3).substr(0, 8), "  line 3");
  EXPECT_EQ(Page2(4).substr(0, 78), std::string(78, ' '));
  EXPECT_EQ(Page2Char(4, 79), CP437_FULL_BLOCK);
  EXPECT_EQ(Page2Char(25, 80), CP437_DARK_SHADE);
  EXPECT_EQ(Page2Char(2, 80), ' ');
}

TEST_F(Viewer, EmptyFileShowsBlankRowsAndBothEndMarks) {
  std::ofstream("EMPTY.TXT").close();
  s.keys().At(0.1, ESC);
  // An empty file counts as shown, unlike a missing one, which makes Show return false.
  ASSERT_TRUE(Show("EMPTY.TXT"));
  EXPECT_EQ(Page2(13).substr(0, 78), std::string(78, ' '));
  EXPECT_EQ(Page2Char(1, 80), CP437_DARK_SHADE);
  EXPECT_EQ(Page2Char(25, 80), CP437_DARK_SHADE);
}

TEST_F(Viewer, LongLinesAreCutAndControlCharactersShowAsBlanks) {
  // The first line is 80 characters, four more than fit. In the second, the literal is split after
  // \x07 because the c would otherwise be read as a further hex digit. Tab and bell each become a
  // single blank, with no tab expansion.
  std::ofstream("WIDE.TXT", std::ios::binary) << std::string(76, 'a') << "TAIL\r\n"
                                              << "a\tb\x07"
                                                 "c\r\n";
  s.keys().At(0.1, ESC);
  ASSERT_TRUE(Show("WIDE.TXT"));
  EXPECT_EQ(Page2(1).substr(0, 79), "  " + std::string(76, 'a') + Mark(CP437_FULL_BLOCK));
  EXPECT_EQ(Page2(2).substr(0, 8), "  a b c ");
}

TEST_F(Viewer, TextLongerThanTheTableIsShownWhole) {
  WriteLines("LONG.TXT", 150);
  // Seven steps would lead to top 141; the window stops at 150 - 25 + 1 = 126.
  for (int i = 0; i < 7; ++i) s.keys().At(0.1, PAGE_DOWN);
  s.keys().At(0.1, ESC);
  ASSERT_TRUE(Show("LONG.TXT"));
  EXPECT_EQ(Page2(1).substr(0, 10), "  line 126");
  EXPECT_EQ(Page2(25).substr(0, 10), "  line 150");
  EXPECT_EQ(Page2Char(25, 80), CP437_DARK_SHADE);
}

TEST_F(Viewer, EscGivesTheCallingScreenBackAsItWas) {
  WriteLines("TEXT.TXT", 40);
  // F7 is enabled in the calling screen, so pressing it here checks that a key pressed during
  // viewing does not disturb what is restored.
  s.keys().At(0.1, DOWN).At(0.1, Key::Function(7)).At(0.1, ESC);
  ASSERT_TRUE(Show("TEXT.TXT"));
  platform::Screen& screen = s.screen();
  EXPECT_EQ(screen.WrittenPage(), 1);
  EXPECT_EQ(screen.ShownPage(), 1);
  EXPECT_SCREEN_ROW(screen, 5, 1, "calling screen text");
  EXPECT_EQ(screen.CursorRow(), 12);
  EXPECT_EQ(screen.CursorCol(), 34);
  EXPECT_EQ(screen.ViewTop(), 3);
  EXPECT_EQ(screen.ViewBottom(), 24);
  EXPECT_EQ(screen.Palette(0), 0);
  EXPECT_EQ(screen.Palette(7), 7);
  EXPECT_TRUE(screen.KeyLabelsShown());
  // Each key has eight columns in the label row, so key 7 starts at offset 6 x 8 = 48.
  EXPECT_EQ(platform::KeyLabelRowText(screen).substr(48, 8), "7 Help  ");
  EXPECT_EQ(s.events().State(7), platform::KeyState::Enabled);
  EXPECT_EQ(s.events().State(10), platform::KeyState::Enabled);
  EXPECT_EQ(s.events().State(3), platform::KeyState::Suspended);
  // Never enabled by the caller, so the viewer must not enable it either.
  EXPECT_EQ(s.events().State(1), platform::KeyState::Disabled);
}

TEST_F(Viewer, ShowsDarkTextOnALightGroundWithTheKeysOffWhileOpen) {
  WriteLines("TEXT.TXT", 2);
  // Looked at from a program-wide key, which stays live while the viewer runs.
  s.keys().When(1, 3, "line 1", Key::Char(platform::CHAR_CTRL_Q)).At(0.1, ESC);
  // The starting values all differ from the expected ones, so the test also fails if the Ctrl-Q
  // handler never runs.
  int palette0 = -1, palette7 = -1, shown = 0;
  bool labels = true;
  platform::KeyState f1 = platform::KeyState::Enabled;
  s.Run([&](platform::Runtime& rt) {
    rt.screen().SetViewport(3, 24);
    rt.events().Bind(1, [] {});
    rt.events().SetState(1, platform::KeyState::Enabled);
    rt.events().BindCtrlQ([&] {
      palette0 = rt.screen().Palette(0);
      palette7 = rt.screen().Palette(7);
      shown = rt.screen().ShownPage();
      labels = rt.screen().KeyLabelsShown();
      f1 = rt.events().State(1);
    });
    rt.events().SetCtrlQState(platform::KeyState::Enabled);
    ShowTextFile(rt, "TEXT.TXT", 3, 1);
  });
  EXPECT_EQ(palette0, 7);
  EXPECT_EQ(palette7, 0);
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(labels);
  EXPECT_EQ(f1, platform::KeyState::Disabled);
  // The cells keep the normal attribute 7 on 0. The dark on light look comes only from the two
  // palette entries being exchanged.
  EXPECT_EQ(s.screen().At(2, 1, 3).attr, platform::MakeAttr(7, 0));
  EXPECT_EQ(s.events().State(1), platform::KeyState::Enabled);
}

TEST_F(Viewer, MissingFileRunsTheFailureHandlerAndRestoresTheKeys) {
  int failures = 0;
  // No keys are scripted, as the viewer has to return by itself without waiting for Esc.
  EXPECT_FALSE(Show("NOSUCH.HLP", [&] { ++failures; }));
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(s.screen().ShownPage(), 1);
  EXPECT_EQ(s.events().State(7), platform::KeyState::Enabled);
  EXPECT_TRUE(s.screen().KeyLabelsShown());
}

}  // namespace
}  // namespace arvik
