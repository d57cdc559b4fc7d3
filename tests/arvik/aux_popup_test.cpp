// AUX " Orpar" and " Anfac": the PAFA.SAV dialogs on the popup page, which they have to
// themselves from row 1; the AUX screen comes back unchanged.

#include <gtest/gtest.h>

#include "tests/arvik/aux_fixture.h"

namespace arvik_test {
namespace {

using AuxPopupTest = AuxScenario;

TEST_F(AuxPopupTest, FactorEntryScreenShowsEveryItemWhole) {
  AuxKey(6);
  s.keys().When(6, 1, "Current anisotropy factors:", "y");
  s.keys().When(22, 1, "Number of factors ? ", "0\r");
  s.keys().When(6, 1, "Current anisotropy factors:", "n");
  AtAux(CtrlQ());
  const std::string pafa_before = FileBytes("PAFA.SAV");
  EXPECT_EQ(RunArvik(), 0);

  const Frame& entry = FirstFrameWith(22, 1, "Number of factors ? ");
  // Items 1-21 from row 1 down; items 22-39 beside 4-21, clear of the long formulas 1-3.
  EXPECT_TRUE(entry.Shows(1, 1, "[ 1] ")) << entry.Row(1);
  EXPECT_TRUE(entry.Shows(2, 1, "[ 2] exp{sqr[2((n1-n)^2+(n2-n)^2+(n3-n)^2)]}")) << entry.Row(2);
  EXPECT_TRUE(entry.Shows(4, 1, "[ 4] ")) << entry.Row(4);
  EXPECT_TRUE(entry.Shows(4, 30, "[22] ")) << entry.Row(4);
  EXPECT_TRUE(entry.Shows(20, 1, "[20] ")) << entry.Row(20);
  EXPECT_TRUE(entry.Shows(21, 1, "[21] ")) << entry.Row(21);
  EXPECT_TRUE(entry.Shows(21, 30, "[ 0] Return to new input of parameters !")) << entry.Row(21);
  EXPECT_TRUE(entry.Shows(1, 65, "k=(k1+k2+k3)/3")) << entry.Row(1);

  // Answered 0: nothing saved; page 1 and the work area's viewport are back.
  EXPECT_EQ(FileBytes("PAFA.SAV"), pafa_before);
  EXPECT_EQ(s.screen().ShownPage(), 1);
  EXPECT_TRUE(LastFrameWith(25, 1, "1 Bulk ").Shows(1, 31, "AUX"));
}

TEST_F(AuxPopupTest, OrientationDialogLeavesTheAuxScreenUnchanged) {
  AuxKey(5);
  s.keys().When(3, 1, "Orientation parameters", "n");
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const Frame& dialog = FirstFrameWith(3, 1, "Orientation parameters");
  EXPECT_TRUE(dialog.Shows(5, 20, "P1 = 12")) << dialog.Row(5);
  EXPECT_TRUE(dialog.Shows(11, 1, "Any changes [Y/N] ? ")) << dialog.Row(11);
  const Frame& aux = LastFrameWith(25, 1, "1 Bulk ");
  EXPECT_TRUE(aux.Shows(1, 31, "AUX"));
  EXPECT_TRUE(aux.Shows(3, 1, std::string(80, ' ')));
}

}  // namespace
}  // namespace arvik_test
