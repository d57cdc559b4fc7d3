// The cryostat's wait before START: thresholds, and the prompts, calls and keys of the wait
// against the simulated cryostat with the demo operator's nitrogen and argon.

#include "temperature/pre_run_wait.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "run_fixture.h"
#include "stage_fixture.h"
#include "temperature/heater_power.h"
#include "temperature/run_cycle_variant.h"
#include "temperature/variant.h"

namespace temperature_test {
namespace {

using platform::Key;
using temperature::StartNowCalled;
using temperature::StartOffered;
using temperature::TEVIKL_RUN_CYCLE;

TEST(PreRunWaitThresholds, StartAndStartNow) {
  const auto& v = TEVIKL_RUN_CYCLE.wait;
  EXPECT_TRUE(StartOffered(-192.5f, -190, v)) << "exactly Tmin - 2.5 offers START";
  EXPECT_TRUE(StartOffered(-195, -190, v));
  EXPECT_FALSE(StartOffered(-192.4f, -190, v));
  EXPECT_FALSE(StartNowCalled(-192, -190, v)) << "exactly Tmin - 2 is not yet warm";
  EXPECT_TRUE(StartNowCalled(-191.9f, -190, v));
  EXPECT_FALSE(StartNowCalled(-192.2f, -190, v));
}

class PreRunWait : public RunTest {
 protected:
  PreRunWait() : RunTest(temperature::TEVIKL_VARIANT) {}
  bool Row1Has(std::string_view text) {
    return s.screen().RowText(s.screen().ShownPage(), 1).find(text) != std::string::npos;
  }
  int Tones(double hz, double ticks) {
    int n = 0;
    for (const auto& e : s.sound().events()) n += e.hz == hz && e.ticks == ticks;
    return n;
  }
};

TEST_F(PreRunWait, LeadsTheOperatorToStartAndCallsAgainWhenWarm) {
  std::vector<std::string> prompts;
  float t_at_offer = 0, t_at_start_now = 0;
  std::string labels_at_offer, labels_at_first_screen;
  eyes.on_screen = [&] {
    if (!program_) return;
    const std::string row1 = s.screen().RowText(s.screen().ShownPage(), 1);
    for (std::string_view p :
         {"-->> Wait for required temperature", "-->> Be ready to Apply Argon",
          "-->> Apply Argon and Start Measurement", "-->> Start Measurement"}) {
      if (row1.rfind(p, 0) == 0 && row1.find(p) == 0 && (prompts.empty() || prompts.back() != p) &&
          row1.substr(p.size(), 1) == " ")
        prompts.emplace_back(p);
    }
    const std::string labels = platform::KeyLabelRowText(s.screen());
    if (labels_at_first_screen.empty() && labels.find("EXIT") != std::string::npos)
      labels_at_first_screen = labels;
    if (t_at_offer == 0 && s.screen().KeyLabel(5) == "START ") {
      t_at_offer = program_->current_temperature;
      labels_at_offer = labels;
    }
    if (t_at_start_now == 0 && row1.rfind("-->> Start Measurement ", 0) == 0)
      t_at_start_now = program_->current_temperature;
  };
  AnswerDialog("w1", 'F');
  // START is not taken at the first offer: the cryostat warms under argon, the start-now call
  // comes, the operator cools again, and START is pressed at the next offer.
  s.keys().When(1, 1, "-->> Start Measurement ", Key::Function(9));
  s.keys().When(1, 1, "-->> Apply Argon and Start Measurement", Key::Function(9));
  Start();
  s.keys().When(2, 1, "003: susc", Key::Char(platform::CHAR_CTRL_Q));
  EXPECT_EQ(RunProgram(), 0) << s.Dump();

  ASSERT_GE(prompts.size(), 4u);
  EXPECT_EQ(prompts[0], "-->> Wait for required temperature");
  EXPECT_EQ(prompts[1], "-->> Be ready to Apply Argon");
  EXPECT_EQ(prompts[2], "-->> Apply Argon and Start Measurement");
  EXPECT_NE(std::find(prompts.begin(), prompts.end(), "-->> Start Measurement"), prompts.end());
  EXPECT_LE(t_at_offer, -192.5f);
  EXPECT_GT(t_at_start_now, -192.0f);
  EXPECT_NE(labels_at_first_screen.find(" ETAL "), std::string::npos) << labels_at_first_screen;
  EXPECT_NE(labels_at_first_screen.find("CALIB"), std::string::npos);
  EXPECT_EQ(labels_at_offer.find("ETAL"), std::string::npos) << "withdrawn at or below 0";
  EXPECT_EQ(labels_at_offer.find("CALIB"), std::string::npos);
  EXPECT_GE(Tones(1200, 2), 3) << "the be-ready call";
  EXPECT_GE(Tones(1700, 2), 5) << "the argon call";
  EXPECT_GE(Tones(1200, 15), 1) << "the start-now call";
  EXPECT_EQ(CurveLines("w1").size(), 4u) << "the header and three points";
}

// The wait on its own against scripted readings: cold, then warm twice.
class PreRunWaitStates : public StageTest {
 protected:
  PreRunWaitStates() : StageTest(temperature::TEVIKL_VARIANT) {}
  int Tones(double hz, double ticks) {
    int n = 0;
    for (const auto& e : s.sound().events()) n += e.hz == hz && e.ticks == ticks;
    return n;
  }
};

TEST_F(PreRunWaitStates, StartStaysOfferedWhenTheCryostatWarmsAgain) {
  // Tmin is -190: -195 offers START, -188 (above Tmin + 1) calls to start and goes back to
  // cooling, so the next pass at -188 only asks to wait; START is pressed in the pass after.
  bridge.AnswerEach("T", {{{TemperatureReply(-195), 0.3}},
                          {{TemperatureReply(-188), 0.3}},
                          {{TemperatureReply(-188), 0.3}},
                          {{TemperatureReply(-170), 0.3}}});
  for (int power = 0; power <= 9999; ++power)
    bridge.Answer(temperature::PowerText(power), {{Line("** HEAT"), 0.1}});
  prepare = [](temperature::TemperatureProgram& p) { p.wait_state = temperature::STATE_COOLING; };
  s.keys().When(2, 35, "Temp:-17", Key::Function(5));
  s.keys().When(1, 1, "Zeroing in progress ...", Key::Char(platform::CHAR_CTRL_Q));
  EXPECT_EQ(RunCurveScreen(), 0);

  EXPECT_EQ(Tones(1200, 2), 3) << "the be-ready call, once, while cooling";
  EXPECT_EQ(Tones(1700, 2), 5) << "one argon call: warm passes offer nothing";
  EXPECT_EQ(Tones(1200, 15), 1) << "back in the cooling state, the start-now call stops";
  // START, offered at the first pass, still starts the run after the wait went back: the pass
  // is at its bulk reading when Ctrl+Q ends the program.
  EXPECT_SCREEN_ROW(screen(), 1, 1, "Zeroing in progress ...");
  EXPECT_EQ(std::count(Commands().begin(), Commands().end(), "T"), 4);
}

}  // namespace
}  // namespace temperature_test
