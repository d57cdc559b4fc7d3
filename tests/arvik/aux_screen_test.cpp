/*
 * Drives the AUX screen through its function keys: the way to MAIN and back, the up/down panel,
 * the popup dialogs, help and kill. Each test queues its keys against texts expected on the
 * screen, then RunArvik plays the whole session until Ctrl+Q. The checks afterwards use the
 * recorded frames, the commands the bridge received and the shell's state.
 */
#include "arvik/aux_screen.h"

#include <gtest/gtest.h>

#include "tests/arvik/aux_fixture.h"

namespace arvik_test {
namespace {

using AuxScreenTest = AuxScenario;

constexpr const char* AUX_LABELS =
    "1 Bulk  2 Etal  3  Cal  4  Hol  5 Orpar 6 Anfac 7 Help  8  U/D  9 Kill  0 Main  ";

TEST_F(AuxScreenTest, LabelsAndTheWayBackToMain) {
  AuxKey(10);
  PressAtMain(10);
  s.keys().When(25, 1, "1 Bulk ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  // The search below for a later MAIN compares frame addresses with this one. That works because
  // both lie in the recorder's one vector, which no longer grows after RunArvik has returned.
  const Frame& aux = FirstFrameWith(25, 1, "1 Bulk ");
  EXPECT_EQ(aux.Row(25), AUX_LABELS);
  EXPECT_TRUE(aux.Shows(1, 31, "AUX "));
  // F10 " Main " entered MAIN, whose F10 led to AUX again.
  EXPECT_TRUE(FrameWhere([&](const Frame& f) { return &f > &aux && f.Shows(1, 31, "MAIN  "); },
                         "of MAIN after AUX")
                  .Shows(1, 31, "MAIN  "));
}

// Keys 3 and 4 are pressed while the belt is disabled. If either sent a command, it would fall
// between "h" and "i" and break the unbroken sequence expected at the end, whose leading "Z i"
// comes from before the panel's first key.
TEST_F(AuxScreenTest, UpDownPanelDisablesAndEnablesTheBelt) {
  AuxKey(8);
  s.keys().When(19, 24, "<Q>  Quit", "B");
  s.keys().When(1, 45, " DISABLED", "q");
  // Without the belt, calibration and holder are not offered and do nothing.
  AtAux(3);
  AtAux(4);
  AtAux(8);
  s.keys().When(19, 24, "<Q>  Quit", "e");
  s.keys().When(1, 42, "            ", "e");
  s.keys().When(1, 42, " U/D ENABLED", "I");
  s.keys().When(12, 42, "Exec.time:", "xQ");
  AtAux(10);
  s.keys().When(25, 1, "1  Ax1", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);

  const Frame& disabled = FirstFrameWith(1, 45, " DISABLED");
  EXPECT_TRUE(disabled.Shows(1, 42, "U/D DISABLED"));
  // The text starts in column 42, so "U/D" blinks there while column 46, the first letter of
  // DISABLED, is steady.
  EXPECT_TRUE(disabled.Blinks(1, 42));
  EXPECT_FALSE(disabled.Blinks(1, 46));
  // Needs both texts at once, which picks the AUX screen after the panel was left rather than the
  // panel itself. Labels 3 and 4 are then blank beside their digits.
  const Frame& no_belt = FrameWhere(
      [](const Frame& f) { return f.Shows(1, 45, " DISABLED") && f.Shows(25, 1, "1 Bulk "); },
      "of AUX without the belt");
  EXPECT_TRUE(no_belt.Shows(25, 17, "3       4       5 Orpar")) << no_belt.Row(25);
  const Frame& enabled = FirstFrameWith(1, 42, " U/D ENABLED");
  EXPECT_TRUE(enabled.Shows(10, 24, "<u>  up"));
  // The command letter once more, bright, inside its word.
  EXPECT_EQ(enabled.At(15, 33).ch, 'B');
  EXPECT_EQ(enabled.At(15, 33).attr, platform::MakeAttr(15, 0));
  EXPECT_EQ(enabled.At(15, 28).attr, platform::MakeAttr(7, 0));
  const Frame& timed = FirstFrameWith(12, 42, "Exec.time:");
  EXPECT_TRUE(timed.Shows(12, 42, "Exec.time:")) << timed.Row(12);
  EXPECT_NE(timed.Row(12).find(" [s]"), std::string::npos);
  // B: "h"; E while disabled: "i"; E while enabled: nothing; I: "i"; x: nothing.
  EXPECT_NE(CommandsFrom(0).find("Z i h i i"), std::string::npos) << CommandsFrom(0);
  EXPECT_TRUE(shell.belt_enabled);
}

TEST_F(AuxScreenTest, OrientationParametersOnThePopupPage) {
  AuxKey(5);
  s.keys().When(3, 1, "Orientation parameters", " ");
  s.keys().At(0.1, Char('n'));
  AtAux(6);
  s.keys().At(0.5, Char('n'));
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const Frame& dialog = FirstFrameWith(3, 1, "Orientation parameters");
  // Page 2 shows the dialog; page 1 stays as it was underneath.
  EXPECT_FALSE(dialog.Shows(1, 31, "AUX "));
  // Both dialogs, Orpar and then Anfac, have been closed by now, so the shown page must be page 1
  // again.
  EXPECT_EQ(s.screen().ShownPage(), 1);
  EXPECT_SCREEN_ROW(s.screen(), 1, 31, "AUX ");
  const Frame& back = LastFrameWith(25, 1, "1 Bulk ");
  EXPECT_TRUE(back.Shows(1, 31, "AUX "));
}

TEST_F(AuxScreenTest, HelpOpensTheViewerAndReturns) {
  int shown = 0;
  // The counter shows that help ran exactly once in the session.
  Probe([&] { ++shown; });
  AuxKey(7);
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_EQ(shown, 1);
}

TEST_F(AuxScreenTest, KillAtRestRedrawsTheAuxScreen) {
  AuxKey(9);
  s.keys().At(100.0, CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const std::string commands = CommandsFrom(0);
  // The last five characters are three one-letter commands with their blanks: stop, automatic
  // range, belt. Nothing may be sent after them.
  EXPECT_EQ(commands.substr(commands.size() - 5), "S R u")
      << commands << " written: " << port->Written();
  EXPECT_EQ(shell.manual_range, 0);
}

}  // namespace
}  // namespace arvik_test
