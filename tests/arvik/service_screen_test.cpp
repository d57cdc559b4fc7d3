/*
 * Scripts the keys for one run of the whole program, each sent when its screen text appears, then
 * checks the recorded frames, the port commands and the shell's state. The script must be complete
 * before RunArvik(), and its closing Ctrl+Q lets the run return 0.
 */
#include "arvik/service_screen.h"

#include <gtest/gtest.h>

#include "tests/arvik/aux_fixture.h"

namespace arvik_test {
namespace {

using ServiceScreenTest = AuxScenario;

// F1 first shows 1RANGE1, and each further F1 steps to 2, 3, 4 and back to 1, which gives the "1 2
// 3 4 1" in the commands. F2 then sends R and leaves manual_range at 0.
TEST_F(ServiceScreenTest, RangeKeysAndTheirLabels) {
  s.keys().When(1, 31, "MAIN  ", platform::Key::Service());
  AtService(F(1));
  s.keys().When(25, 1, "1RANGE1 2 Auto ", F(1));
  s.keys().When(25, 1, "1RANGE2", F(1));
  s.keys().When(25, 1, "1RANGE3", F(1));
  s.keys().When(25, 1, "1RANGE4", F(1));
  s.keys().When(25, 1, "1RANGE1", F(2));
  s.keys().When(25, 1, "1Range  2 AUTO ", F(10));
  s.keys().When(1, 31, "MAIN  ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const Frame& serv = FirstFrameWith(25, 17, "3 Tbulk");
  EXPECT_EQ(serv.Row(25),
            "1Range  2 AUTO  3 Tbulk 4 Tani  5Dircom 6  Lst  7       8       9 Kill  0 Main  ");
  EXPECT_TRUE(serv.Shows(1, 31, "SERV"));
  EXPECT_TRUE(FirstFrameWith(25, 1, "1RANGE3").Shows(25, 9, "2 Auto "));
  EXPECT_NE(CommandsFrom(0).find("1 2 3 4 1 R"), std::string::npos) << CommandsFrom(0);
  EXPECT_EQ(shell.manual_range, 0);
}

TEST_F(ServiceScreenTest, KillDuringATestReturnsToServ) {
  s.keys().When(1, 31, "MAIN  ", platform::Key::Service());
  AtService(F(4));
  s.keys().When(5, 1, "Number of experiments ? ", "3\r");
  s.keys().When(5, 1, "   0", F(9));
  AtService(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const std::string commands = CommandsFrom(0);
  EXPECT_NE(commands.find("d h A S"), std::string::npos) << commands;
  // The holder values zeroed for the test come back from the file.
  EXPECT_FLOAT_EQ(shell.settings.holder, -8.0e-6f);
  const Frame& serv = LastFrameWith(25, 17, "3 Tbulk");
  // Row 5 held the question and the count, so it must be blank again.
  EXPECT_TRUE(serv.Shows(5, 1, std::string(80, ' ')));
}

}  // namespace
}  // namespace arvik_test
