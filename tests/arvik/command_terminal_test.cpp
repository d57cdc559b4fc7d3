/*
 * Tests the service terminal that passes keys straight to the bridge, and the page that lists both
 * settings files. Keys are queued against prompts before RunArvik; afterwards the recorded frames
 * show the screen and the port's written bytes show what the bridge received. Both sides matter,
 * because a key that ends the terminal must act on the screen without being sent.
 */
#include "arvik/command_terminal.h"

#include <gtest/gtest.h>

#include "arvik/settings_listing.h"
#include "tests/arvik/aux_fixture.h"

namespace arvik_test {
namespace {

using CommandTerminalTest = AuxScenario;

TEST_F(CommandTerminalTest, KeysGoRawAndAnswersShowWithTimeAndLength) {
  BenchAsSet();
  bridge.bench().LoadSpecimenAxis(3);
  s.keys().When(1, 31, "MAIN  ", platform::Key::Service());
  AtService(F(5));
  // "h" is not taken as a mode, so the same prompt is answered again; a bare Enter then selects
  // the decadical default.
  s.keys().When(10, 1, "Select mode [C/H/D/ /] : ? ", "h\r");
  s.keys().When(10, 1, "Select mode [C/H/D/ /] : ? ", "\r");
  s.keys().When(12, 1, "Select control command:", "u");
  s.keys().When(13, 20, "Time :", "B");
  // The h goes to the bridge although it was refused as a mode, because at this prompt keys are no
  // longer interpreted, except q.
  s.keys().When(25, 1, "Select command : ", "hq");
  AtService(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);

  const Frame& start = FirstFrameWith(12, 1, "Select control command:");
  EXPECT_TRUE(start.Shows(1, 1,
                          "Warning : Improper use of control commands may cause unexpected "
                          "efect !"));
  EXPECT_TRUE(start.Shows(7, 1, "     D    - decadical (default)"));
  EXPECT_TRUE(start.Shows(10, 1, "Select mode [C/H/D/ /] : ? "));
  const Frame& u = FirstFrameWith(13, 20, "Time :");
  EXPECT_TRUE(u.Shows(13, 1, "u"));
  EXPECT_TRUE(u.Shows(14, 1, "** ")) << u.Row(14);
  EXPECT_TRUE(u.Shows(13, 20, "Time :  0.")) << u.Row(13);
  EXPECT_TRUE(u.Shows(13, 32, " s     Length :  19 bytes")) << u.Row(13);
  const Frame& b = FirstFrameWith(25, 1, "Select command : ");
  EXPECT_TRUE(b.Shows(23, 1, "Time : ")) << b.Row(23);
  // The bridge restarted the block in the range the specimen needs: the reply line, two range
  // words, the restart code and the samples.
  EXPECT_TRUE(b.Shows(23, 13, " s       Length :  ")) << b.Row(23);
  // The label ends at column 31, so the number starts at zero-based offset 31 of the row.
  const int length = std::stoi(b.Row(23).substr(31, 6));
  EXPECT_GT(length, 700);
  // Without the 19 bytes of the reply line, only two-byte words may remain. A length of 720 would
  // leave 701 and fail.
  EXPECT_EQ((length - 19) % 2, 0);
  // The last row of samples holds six-character words.
  EXPECT_NE(b.Row(21).substr(0, 6).find_first_not_of(' '), std::string::npos) << b.Row(21);

  // Every key went to the bridge as it is; "q" ended the terminal and was not sent.
  const std::string& written = port->Written();
  // The order matters as much as the content: a q that was sent would stand last and break the
  // match.
  EXPECT_EQ(written.substr(written.size() - 3), "uBh") << written;
  // Leaving the terminal keeps the belt disabled, and the SERV screen must say so.
  EXPECT_FALSE(shell.belt_enabled);
  const Frame& serv = LastFrameWith(25, 17, "3 Tbulk");
  EXPECT_TRUE(serv.Shows(1, 42, "U/D DISABLED"));
  EXPECT_EQ(s.screen().ShownPage(), 1);
}

TEST_F(CommandTerminalTest, QAtTheModePromptEndsAtOnce) {
  s.keys().When(1, 31, "MAIN  ", platform::Key::Service());
  AtService(F(5));
  // Here q needs Enter, as the mode is read as a line and not as a single key.
  s.keys().When(10, 1, "Select mode [C/H/D/ /] : ? ", "q\r");
  AtService(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const Frame& end = LastFrameWith(13, 1, "Test terminated");
  EXPECT_TRUE(end.Shows(10, 1, "Select mode"));
  EXPECT_EQ(port->Written().find('q'), std::string::npos);
}

TEST_F(CommandTerminalTest, SettingsListingOnThePopupPage) {
  s.keys().When(1, 31, "MAIN  ", platform::Key::Service());
  AtService(F(6));
  s.keys().When(23, 1, "Press any key to continue", " ");
  AtService(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const Frame& f = LastFrameWith(23, 1, "Press any key to continue");
  EXPECT_TRUE(f.Shows(1, 1, "PAFA.SAV"));
  EXPECT_TRUE(f.Shows(3, 1, "      12       0      12       0       0   10.00|"));
  EXPECT_TRUE(f.Shows(4, 1, "       9      13       4       2       0       0       0       0|"));
  EXPECT_TRUE(f.Shows(5, 1, "L       F       P       Pj      0       0       0       0       |"));
  EXPECT_TRUE(f.Shows(8, 1, "ARVIK.SAV"));
  // Item n of ARVIK.SAV stands on row 9 + n, so item 7, HOLDER, is on row 16 and item 11 on row
  // 20. The bar marks the end of each record, which makes its trailing blanks visible.
  EXPECT_TRUE(f.Shows(10, 1, " 1                       COMPORT               |"));
  EXPECT_TRUE(f.Shows(20, 1, " 1                       RANGE CONSTANT        |"));
  // The stored -8.0e-6 appears as a plain decimal without a leading zero.
  EXPECT_TRUE(f.Shows(16, 1, "-.000008                 HOLDER                |")) << f.Row(16);
  const Frame& back = LastFrameWith(25, 17, "3 Tbulk");
  EXPECT_TRUE(back.Shows(1, 31, "SERV"));
  EXPECT_EQ(s.screen().ShownPage(), 1);
}

}  // namespace
}  // namespace arvik_test
