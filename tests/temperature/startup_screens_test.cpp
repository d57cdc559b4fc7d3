// What both programs show from the banner to the cooling test, where and in which colours, and
// the pauses between the steps; the cryostat check's prompt; the texts of a re-zeroing.

#include <gtest/gtest.h>

#include <algorithm>

#include "screen_history.h"
#include "temperature_fixture.h"

namespace temperature_test {
namespace {

using platform::MakeAttr;
using temperature::TemperatureProgram;
using temperature::TEVIK_VARIANT;
using temperature::TEVIKL_VARIANT;

const std::string BLANKS_50(50, ' ');

class StartUpScreens : public TemperatureTest, public ::testing::WithParamInterface<bool> {
 protected:
  StartUpScreens() : TemperatureTest(GetParam() ? TEVIKL_VARIANT : TEVIK_VARIANT) {}
  bool Tevikl() const { return GetParam(); }
  // When the n-th (from 0) arrival of `command` reached the instruments.
  double TimeOf(const std::string& command, int n = 0) const {
    const auto& c = bridge.received();
    for (std::size_t i = 0; i < c.size(); ++i)
      if (c[i] == command && n-- == 0) return bridge.times()[i];
    ADD_FAILURE() << "\"" << command << "\" not sent";
    return 0;
  }

  ScreenHistory history{s.screen()};
};

INSTANTIATE_TEST_SUITE_P(Programs, StartUpScreens, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tevikl" : "Tevik"; });

// The example settings have ColourFlag 1: the cooling replies in colours 10 and 13, the
// temperature outside a run in 14.
TEST_P(StartUpScreens, FromTheBannerToTheCoolingTest) {
  const auto ok = std::vector<ReplyPiece>{{Line("** COOLING IS OK"), 0.5}};
  const auto bad = std::vector<ReplyPiece>{{Line("E8 BAD COOLING"), 0.5}};
  bridge.AnswerEach("C", {ok, bad, ok, ok});
  ASSERT_EQ(Run(), 0);
  ASSERT_TRUE(reached_menu) << s.Dump();

  const uint8_t banner = MakeAttr(0, 7);
  std::vector<ShownText> shown;
  if (Tevikl()) {
    shown = {
        {10, 25, "P R O G R A M    T E V I K L", banner},
        {12, 34, "Version 7.0", banner},
        {3, 1, "** BELT DISABLE  "},
        {4, 1, "** AUTO RANGE    "},
        {5, 1, "** Cool test OFF "},
        {6, 1, "Zeroing of BXM-5 in progress ...         (timeout 20 s)"},
        {6, 1, "** END OF ZEROING" + BLANKS_50},
        {7, 1, "Initialization of TQ-5 in progress ...   (timeout 20 sec)"},
        // At the row below the zeroing line, over the initialisation text.
        {7, 1, "** TQ-5 READY" + BLANKS_50},
    };
  } else {
    shown = {
        {10, 27, "P R O G R A M     T E V I K", banner},
        {12, 34, "Version 7.0", banner},
        {3, 1, "** BELT DISABLE  "},
        {4, 1, "** AUTO RANGE    "},
        {5, 1, "Zeroing of BXM-5 in progress ...         (timeout 20 s)"},
        {5, 1, "** END OF ZEROING" + BLANKS_50},
        {6, 1, "Initialization of TQ-5 in progress ...   (timeout 20 sec)"},
        // The reply itself over the initialisation text.
        {6, 1, "** TQ-5 READY    " + BLANKS_50},
    };
  }
  const std::vector<ShownText> later = {
      {2, 1, "Temperature sensor test"},
      {2, 35, "Temp:  20.0", MakeAttr(14, 0)},
      {2, 1, Tevikl() ? std::string(49, ' ') : "COOLING TEST LOOP  (timeout 10 min)  "},
      {2, 50, "** COOLING IS OK ", MakeAttr(10, 0)},
      {2, 50, std::string(30, ' ')},
      {2, 50, "E8 BAD COOLING   ", MakeAttr(13, 0)},
      {2, 50, std::string(30, ' ')},
      {2, 50, "** COOLING IS OK ", MakeAttr(10, 0)},
      {2, 50, std::string(30, ' ')},
      {2, 50, "** COOLING IS OK ", MakeAttr(10, 0)},
  };
  shown.insert(shown.end(), later.begin(), later.end());
  EXPECT_TRUE(history.ShowsInOrder(shown));
  EXPECT_FALSE(history.ShownAnywhere("Cool test ON")) << "TEVIK's \"XC1\" reply is not shown";
  EXPECT_EQ(std::count(Commands().begin(), Commands().end(), "C"), 4);

  // The pauses between the steps: the READY text stands 2 s (TEVIKL) or 3 s (TEVIK) after the
  // 15-tick tone, the sensor test's reading 2 s or 3 s before the cooling test's 1 s (within
  // the reply line's time on the wire and the waits' margins).
  const double tone = 15 / 18.2;
  const double drain = 0.1;
  const double margin = 0.1;
  if (Tevikl()) {
    EXPECT_NEAR(TimeOf("T") - TimeOf("0000"), 0.3 + tone + 2 + drain, margin);
  } else {
    EXPECT_NEAR(TimeOf("T") - TimeOf("#"), 3.0 + tone + 3 + drain, margin);
  }
  EXPECT_NEAR(TimeOf("C") - TimeOf("T"), 0.3 + (Tevikl() ? 2 : 3) + 1 + drain, margin);
  // The set-up: 1 s after the greeting, 1 s before the unit's set-up (TEVIKL), 1 s before and
  // 1 s after the zeroing line, 1 s more after TEVIKL's zeroing; "Y" is written at once.
  EXPECT_NEAR(TimeOf("u") - TimeOf("t"), 0.1 + 1 + drain, margin);
  if (Tevikl()) {
    EXPECT_NEAR(TimeOf("XC0") - TimeOf("R"), 0.2 + 1 + drain, margin);
    EXPECT_NEAR(TimeOf("Z") - TimeOf("XC0"), 0.3 + 2 + drain, margin);
    EXPECT_NEAR(TimeOf("Y") - TimeOf("Z"), 2.5 + 1 + 1, margin);
  } else {
    EXPECT_NEAR(TimeOf("Z") - TimeOf("R"), 0.2 + 2 + drain, margin);
    EXPECT_NEAR(TimeOf("XC1") - TimeOf("Z"), 2.5 + 1 + drain, margin);
    EXPECT_NEAR(TimeOf("Y") - TimeOf("XC1"), 0.3, margin);
  }
}

TEST_P(StartUpScreens, CryostatCheckAsksUntilACryostatAnswers) {
  if (!Tevikl()) GTEST_SKIP() << "TEVIK ends the program on a cryostat";
  bridge.AnswerEach("Y", {{{Line("** NO CRYOSTAT"), 0.3}}, {{Line("** CRYOSTAT READY"), 0.3}}});
  s.keys().When(10, 1, "Press < CR > to continue", "\r");
  ASSERT_EQ(Run(), 0);
  ASSERT_TRUE(reached_menu) << s.Dump();
  // Below the zeroing line; after the key the screen is cleared and "Y" sent again.
  EXPECT_TRUE(history.ShowsInOrder({
      {8, 1, "--> Connect Cryostat", MakeAttr(13, 0)},
      {10, 1, "Press < CR > to continue", MakeAttr(7, 0)},
      {1, 1, "Initialization of TQ-5 in progress ...   (timeout 20 sec)"},
      {7, 1, "** TQ-5 READY" + BLANKS_50},
  }));
  EXPECT_EQ(std::count(Commands().begin(), Commands().end(), "Y"), 2);
  EXPECT_GT(TimeOf("Y", 1) - TimeOf("Y", 0), 1.3) << "the second \"Y\" waits for the key";
}

// TEVIK: "#" answered by another acknowledged status: no READY text, no tone and no pause, the
// sensor test follows.
TEST_P(StartUpScreens, OtherStatusToTheFurnaceInitialisationSkipsTheReadyText) {
  if (Tevikl()) GTEST_SKIP() << "TEVIKL initialises the unit with \"XP1\"";
  bridge.Answer("#", {{Line("** LEVEL SET"), 0.2}});
  ASSERT_EQ(Run(), 0);
  ASSERT_TRUE(reached_menu) << s.Dump();
  EXPECT_FALSE(history.ShownAnywhere("TQ-5 READY"));
  EXPECT_FALSE(history.ShownAnywhere("LEVEL SET"));
  for (const auto& e : s.sound().events()) EXPECT_NE(e.hz, 1200);
  EXPECT_NEAR(TimeOf("T") - TimeOf("#"), 0.2 + 0.1, 0.1);
}

// TEVIKL's silent attempt shows its own line; the warned attempt the reply and the warning.
TEST_P(StartUpScreens, ReZeroingTexts) {
  const auto e7 = std::vector<ReplyPiece>{{Line("E7 ZEROING ERROR"), 0.5}};
  const auto end = std::vector<ReplyPiece>{{Line("** END OF ZEROING"), 2.0}};
  // TEVIKL: the command, the silent attempt, the warned one; TEVIK: no silent attempt.
  if (Tevikl()) {
    bridge.AnswerEach("Z", {e7, e7, end});
  } else {
    bridge.AnswerEach("Z", {e7, end});
  }
  bool returned = false;
  RunLayer([&](TemperatureProgram& p) {
    p.link.SendCommand("Z");
    returned = true;
  });
  ASSERT_TRUE(returned) << s.Dump();
  std::vector<ShownText> shown;
  if (Tevikl()) shown.push_back({1, 1, "Zeroing in progress ...."});
  shown.push_back({1, 1, "E7 ZEROING ERROR   --> Some Disturbing", MakeAttr(13, 0)});
  shown.push_back({1, 1, "** END OF ZEROING" + std::string(60, ' ')});
  shown.push_back({1, 1, std::string(Tevikl() ? 80 : 70, ' ')});
  EXPECT_TRUE(history.ShowsInOrder(shown));
  EXPECT_EQ(std::count(Commands().begin(), Commands().end(), "Z"), Tevikl() ? 3 : 2);
}

}  // namespace
}  // namespace temperature_test
