// The service chord leaves whatever shows (banner, command terminal, settings listing, a PAFA
// dialog) for the SERV screen on page 1, in the normal palette.

#include <gtest/gtest.h>

#include "tests/arvik/aux_fixture.h"

namespace arvik_test {
namespace {

using ServiceChordTest = AuxScenario;

// Read after Ctrl+Q, which leaves pages and palette as they were.
void ExpectMainPageShown(const platform::Screen& screen) {
  EXPECT_EQ(screen.ShownPage(), 1);
  EXPECT_EQ(screen.WrittenPage(), 1);
  EXPECT_EQ(screen.Palette(0), 0);
  EXPECT_EQ(screen.Palette(7), 7);
}

TEST_F(ServiceChordTest, DuringTheBannerTheServScreenShowsInNormalColours) {
  s.keys().At(0.5, platform::Key::Service());
  AtService(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  ExpectMainPageShown(s.screen());
  EXPECT_TRUE(LastFrameWith(25, 17, "3 Tbulk").Shows(1, 31, "SERV"));
}

TEST_F(ServiceChordTest, FromTheCommandTerminalBackToPageOne) {
  s.keys().When(1, 31, "MAIN  ", platform::Key::Service());
  AtService(F(5));
  s.keys().When(10, 1, "Select mode [C/H/D/ /] : ? ", "\r");
  s.keys().When(12, 1, "Select control command:", platform::Key::Service());
  AtService(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  ExpectMainPageShown(s.screen());
  const Frame& serv = LastFrameWith(25, 17, "3 Tbulk");
  EXPECT_TRUE(serv.Shows(1, 31, "SERV"));
  // Nothing of the terminal's page shows on the SERV screen.
  EXPECT_FALSE(serv.Shows(1, 1, "Warning")) << serv.Row(1);
  EXPECT_TRUE(serv.Shows(12, 1, std::string(80, ' '))) << serv.Row(12);
}

TEST_F(ServiceChordTest, FromTheSettingsListingBackToPageOne) {
  s.keys().When(1, 31, "MAIN  ", platform::Key::Service());
  AtService(F(6));
  s.keys().When(1, 1, "PAFA.SAV", platform::Key::Service());
  AtService(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  ExpectMainPageShown(s.screen());
  EXPECT_FALSE(LastFrameWith(25, 17, "3 Tbulk").Shows(1, 1, "PAFA.SAV"));
}

TEST_F(ServiceChordTest, FromTheOrientationDialogBackToPageOne) {
  AuxKey(5);
  s.keys().When(3, 1, "Orientation parameters", platform::Key::Service());
  AtService(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  ExpectMainPageShown(s.screen());
}

}  // namespace
}  // namespace arvik_test
