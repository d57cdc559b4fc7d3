// The heater commands on the line and on the screen: switching the heating off with its notice,
// the cryostat's power sent with its display, and an error reply to either.

#include <gtest/gtest.h>

#include "screen_history.h"
#include "temperature/heater.h"
#include "temperature_fixture.h"

namespace temperature_test {
namespace {

using temperature::TemperatureProgram;
using temperature::TEVIK_VARIANT;
using temperature::TEVIKL_VARIANT;

class HeaterExchange : public TemperatureTest, public ::testing::WithParamInterface<bool> {
 protected:
  HeaterExchange() : TemperatureTest(GetParam() ? TEVIKL_VARIANT : TEVIK_VARIANT) {}
  bool Tevikl() const { return GetParam(); }
  std::vector<std::string> SentSince(std::size_t before) const {
    return {Commands().begin() + static_cast<std::ptrdiff_t>(before), Commands().end()};
  }

  ScreenHistory history{s.screen()};
};

INSTANTIATE_TEST_SUITE_P(Programs, HeaterExchange, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tevikl" : "Tevik"; });

// The notice at row 1, column 55 (TEVIKL's with two blanks), 1 s, "H", 0.5 s, "0000"; then
// the notice blanked with 24 blanks. TEVIK forgets that the change temperature was passed.
TEST_P(HeaterExchange, SwitchingOffShowsItsNoticeAndSendsZeroPower) {
  bridge.Answer("0000", {{Line("** HEAT 0000"), 0.3}});
  float passed_after = 1;
  ASSERT_EQ(RunLayer([&](TemperatureProgram& p) {
              p.rate_change_passed = -1;
              // A full row 1 shows how far the notice and its blanking reach.
              p.screen.Locate(1, 1);
              p.screen.Print(std::string(80, 'x'));
              temperature::SwitchHeatingOff(p);
              passed_after = p.rate_change_passed;
            }),
            0)
      << s.Dump();
  EXPECT_EQ(SentSince(0), (std::vector<std::string>{"H", "0000"}));
  const auto& t = bridge.times();
  EXPECT_NEAR(t[1] - t[0], 0.5, 0.02) << "the digits half a second after \"H\"";
  const std::string rest = Tevikl() ? "  " : "xx";
  EXPECT_TRUE(history.ShowsInOrder({
      {1, 55, "Heating is switching off" + rest},
      {1, 55, std::string(24, ' ') + rest},
  }));
  if (!Tevikl()) {
    EXPECT_EQ(passed_after, 0);
  }
}

TEST_P(HeaterExchange, ErrorReplyToAHeaterCommandIsFatal) {
  struct Case {
    std::string name;
    std::string digits;  // the command's second write, as the device sees it
    std::function<void(TemperatureProgram&)> exchange;
  };
  std::vector<Case> cases = {
      {"off", "0000", [](TemperatureProgram& p) { temperature::SwitchHeatingOff(p); }},
  };
  if (Tevikl()) {
    cases.push_back({"power", "0030", [](TemperatureProgram& p) {
                       p.current_temperature = -100;
                       p.wait_state = temperature::STATE_MEASURING;
                       temperature::SendHeaterPower(p);
                     }});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bridge.Answer(c.digits, {{Line("E3 HEATER"), 0.3}});
    s.keys().At(s.clock().Now() + 100, platform::Key::Char(13));
    EXPECT_EQ(RunLayer(c.exchange), 1);
    EXPECT_SCREEN_ROW(s.screen(), 1, 1, "E3 HEATER        ");
    EXPECT_SCREEN_ROW(s.screen(), 2, 1, Tevikl() ? "F A T A L  E R R O R " : "Execution Error");
    EXPECT_SCREEN_ROW(s.screen(), 1, 55, "< CR > abort program");
  }
}

// The cryostat's power: shown as "Heat: " and its last three digits at row 2, column 48, sent
// as four digits half a second after "H"; all ten keys come back outside a run.
TEST_P(HeaterExchange, CryostatPowerIsShownAndSent) {
  if (!Tevikl()) GTEST_SKIP() << "TEVIK sends the furnace programme's power";
  bridge.Answer("0068", {{Line("** HEAT 0068"), 0.3}});
  bool all_armed = false;
  ASSERT_EQ(RunLayer([&](TemperatureProgram& p) {
              p.current_temperature = -180;
              p.wait_state = temperature::STATE_COOLING;
              temperature::SendHeaterPower(p);
              all_armed = true;
              for (int k = 1; k <= platform::KEY_COUNT; ++k)
                all_armed = all_armed && s.events().State(k) == platform::KeyState::Enabled;
            }),
            0)
      << s.Dump();
  EXPECT_EQ(SentSince(0), (std::vector<std::string>{"H", "0068"}));
  EXPECT_NEAR(bridge.times()[1] - bridge.times()[0], 0.5, 0.02);
  EXPECT_SCREEN_ROW(s.screen(), 2, 48, "Heat: 068");
  EXPECT_TRUE(all_armed);
}

}  // namespace
}  // namespace temperature_test
