/*
 * Checks what MAIN offers in each state and how the program enters and leaves it. The first test
 * asks the key plan directly; the others script keys that wait for a text on the screen, run the
 * program to its end and then examine the bridge commands and the screen. F7 normally opens the
 * fixture's probe instead of the help, which lets a test read labels or change the shell in the
 * middle of a run. A probe must therefore follow a press of F7.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "arvik/belt.h"
#include "arvik/main_keys.h"
#include "sim/faults.h"
#include "tests/arvik/shell_fixture.h"
#include "tests/harness/screen_assert.h"

namespace arvik_test {
namespace {

using LabelRow = std::vector<std::string>;

// The first argument tells whether the belt works; the flags stand for Ax1, Ax2, Ax3 and Bulk3
// already measured. A measured key shows a star in place of a blank, so the label keeps its width.
TEST(MainKeyPlan, LabelsFollowTheState) {
  auto labels = [](const arvik::KeyRowPlan& plan) {
    LabelRow out;
    for (const auto& key : plan) out.push_back(key.label);
    return out;
  };
  EXPECT_EQ(labels(arvik::MainKeyPlan(true, {false, false, false, false})),
            (LabelRow{"  Ax1", "  Ax2", "  Ax3", " Bulk3", " ", "ActVol", " Help ", " ", " Kill ",
                      " Aux "}));
  EXPECT_EQ(labels(arvik::MainKeyPlan(true, {true, false, true, true})),
            (LabelRow{" *Ax1", "  Ax2", " *Ax3", "*Bulk3", " ", "ActVol", " Help ", " ", " Kill ",
                      " Aux "}));
  const arvik::KeyRowPlan all = arvik::MainKeyPlan(true, {true, true, true, true});
  EXPECT_EQ(all[4].label, " Eval ");
  EXPECT_TRUE(all[4].enabled);
  EXPECT_FALSE(all[7].enabled);  // Stop is live only during a measurement
  // Without the belt no measurement is offered, and Eval stays off until all four exist.
  const arvik::KeyRowPlan no_belt = arvik::MainKeyPlan(false, {true, true, true, false});
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(no_belt[k].label, " ");
    EXPECT_FALSE(no_belt[k].enabled);
  }
}

using MainScreenTest = ShellScenario;

TEST_F(MainScreenTest, InitialisationSequenceReachesMain) {
  LabelRow labels;
  PressAtMain(7);
  Probe([&] { labels = ShownLabels(); });
  s.keys().When(1, 31, "MAIN  ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_EQ(bridge.Commands(), (std::vector<std::string>{"e", "XV", "i", "u", "R", "Z", "i"}));
  EXPECT_EQ(labels, (LabelRow{"  Ax1", "  Ax2", "  Ax3", " Bulk3", " ", "ActVol", " Help ", " ",
                              " Kill ", " Aux "}));
  // The 440 Hz tone of one tick closes the initialisation.
  bool tone = false;
  for (const auto& e : s.sound().events()) tone = tone || (e.hz == 440 && e.ticks == 1);
  EXPECT_TRUE(tone);
  EXPECT_SCREEN_ROW(s.screen(), 1, 31, "MAIN  ");
}

TEST_F(MainScreenTest, ZeroingErrorDuringInitialisationGoesToMain) {
  // The fault strikes the Z command. Compared with the normal sequence only the final "i" is
  // missing, and MAIN is reached all the same.
  bridge.faults().Add(sim::MakeFault(sim::FaultKind::ZeroingError, "Z"));
  s.keys().When(1, 31, "MAIN  ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  // The rest of the initialisation is skipped.
  EXPECT_EQ(bridge.Commands(), (std::vector<std::string>{"e", "XV", "i", "u", "R", "Z"}));
  EXPECT_SCREEN_ROW(s.screen(), 1, 60, "E7 ZEROING ERROR ");
  // 17 columns cover the message together with its trailing blank.
  EXPECT_SCREEN_ATTR(s.screen(), 1, 60, 17, platform::MakeAttr(16, 7));
}

TEST_F(MainScreenTest, WithoutTheBeltNoMeasurementIsOffered) {
  LabelRow labels;
  PressAtMain(7);
  // Done from a probe because the initialisation must be over first. The labels are read at a
  // second probe, after MAIN has drawn its keys again.
  Probe([&] { arvik::MarkBeltDisabled(shell); });
  PressAtMain(1);  // lost: the key is off
  PressAtMain(7);
  Probe([&] { labels = ShownLabels(); });
  s.keys().When(1, 31, "MAIN  ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_EQ(labels,
            (LabelRow{" ", " ", " ", " ", " ", "ActVol", " Help ", " ", " Kill ", " Aux "}));
  EXPECT_SCREEN_ROW(s.screen(), 1, 42, "U/D DISABLED");
  // Seven is the number of commands in the initialisation alone, so the press of F1 sent nothing.
  EXPECT_EQ(bridge.Commands().size(), 7u);  // nothing measured
}

TEST_F(MainScreenTest, AuxAndBackClearsTheDoneFlags) {
  LabelRow labels;
  // The bulk is measured first so that its flag is set. Without this step the missing star at the
  // end would prove nothing.
  PressAtMain(4);
  AfterMeasurement(4, F(10));
  s.keys().When(1, 31, "AUX ", F(10));
  PressAtMain(7);
  Probe([&] { labels = ShownLabels(); });
  s.keys().When(1, 31, "MAIN  ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_EQ(labels[3], " Bulk3");
}

TEST_F(MainScreenTest, CtrlQEndsTheProgramWithoutACommand) {
  s.keys().When(1, 31, "MAIN  ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  // The last command is still the "i" that closes the initialisation; quitting sends nothing to
  // the bridge. The view is also back to the full 25 rows and the key labels are off.
  EXPECT_EQ(bridge.Commands().back(), "i");
  EXPECT_FALSE(s.screen().KeyLabelsShown());
  EXPECT_EQ(s.screen().ViewTop(), 1);
  EXPECT_EQ(s.screen().ViewBottom(), 25);
}

TEST_F(MainScreenTest, MissingHelpFileIsReportedAndMainEnteredAgain) {
  arvik::RegisterArvikScreens(shell);  // the program's own help, not the fixture's probe
  PressAtMain(1);
  // Gives row 5 a reading, whose loss then shows that MAIN was started afresh. No ARVIK.HLP is
  // copied in this test, so F7 ends in the message.
  AfterMeasurement(1, F(7));
  s.keys().When(3, 1, "####  MISSING FILE  ARVIK.HLP", " ");
  s.keys().When(3, 1, "    ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  // MAIN was entered afresh: the reading of axis 1 is gone.
  EXPECT_SCREEN_ROW(s.screen(), 5, 1, std::string(80, ' '));
  EXPECT_GE(s.sound().events().size(), 3u);
}

}  // namespace
}  // namespace arvik_test
