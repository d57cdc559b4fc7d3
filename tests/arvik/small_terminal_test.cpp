// While the terminal is too small to show the screen, keys other than Ctrl+Q are dropped: they
// act neither then nor once the screen shows again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/arvik/shell_fixture.h"

namespace arvik_test {
namespace {

class SmallTerminal : public ShellScenario {
 protected:
  // Out of sight from the first MAIN screen until `shown_at`, and again from `hidden_again_at`.
  void HideMainBetween(double shown_at, double hidden_again_at) {
    s.SetScreenHidden([this, shown_at, hidden_again_at] {
      if (!main_reached_) main_reached_ = s.screen().RowText(1, 1).substr(30, 4) == "MAIN";
      const double now = s.clock().Now();
      return main_reached_ && (now < shown_at || now >= hidden_again_at);
    });
  }
  long SpinCommands() const {
    const std::string written = port->Written();
    return std::count(written.begin(), written.end(), 'A');
  }
  bool main_reached_ = false;
};

TEST_F(SmallTerminal, F1DoesNothingAndCtrlQEndsTheProgram) {
  HideMainBetween(1e9, 0);
  PressAtMain(1);
  s.keys().At(40, platform::Key::Char('y'));
  s.keys().At(60, CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_TRUE(s.EndedByProgramEnd());
  EXPECT_EQ(SpinCommands(), 0) << port->Written();
  EXPECT_EQ(s.screen().RowText(1, 5), std::string(80, ' '));
}

TEST_F(SmallTerminal, KeysPressedMeanwhileAreNotRunLater) {
  HideMainBetween(100, 300);
  PressAtMain(1);                             // out of sight: dropped
  s.keys().At(50, platform::Key::Service());  // dropped too
  s.keys().At(150, F(1));                     // the screen shows again: measures
  AfterMeasurement(1, platform::Key::Char('x'));
  s.keys().At(400, F(2));  // out of sight again
  s.keys().At(420, CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_EQ(SpinCommands(), 1) << port->Written();
  EXPECT_EQ(s.screen().RowText(1, 1).substr(30, 4), "MAIN");
  EXPECT_EQ(s.screen().RowText(1, 7).substr(0, 4), std::string(4, ' ')) << "axis 2 not measured";
}

}  // namespace
}  // namespace arvik_test
