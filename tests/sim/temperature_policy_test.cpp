// The temperature programs' demo operator acts only on what the screen shows.

#include "sim/temperature_policy.h"

#include <gtest/gtest.h>

#include "sim/replies.h"
#include "tests/sim/temperature_fixture.h"

namespace sim {
namespace {

using testing::TemperatureOnLine;

void Show(platform::Screen& screen, int row, int col, const std::string& text) {
  screen.ClearScreen();
  screen.Locate(row, col);
  screen.Print(text);
}

// The instruments on a line, the screen and the operator who watches it for them.
struct OperatorAtScreen {
  explicit OperatorAtScreen(Attachment attached) : line(attached), policy(screen, line.device()) {
    line.device().SetPolicy(&policy);
  }
  TemperatureOnLine line;
  platform::Screen screen;
  TemperatureDemoPolicy policy;
};

TEST(TemperatureDemoPolicy, CryostatRunFromConnectToArgon) {
  OperatorAtScreen op(Attachment::None);
  auto& [line, screen, policy] = op;

  // The cryostat check: the operator connects it when asked, before the next "Y" arrives.
  EXPECT_EQ(line.Exchange("Y").bytes, ReplyLine("** NO CRYOSTAT"));
  Show(screen, 5, 1, "--> Connect Cryostat");
  EXPECT_EQ(line.Exchange("Y").bytes, ReplyLine("** CRYOSTAT READY"));

  Show(screen, 9, 1, "Do you measure free cryostat or specimen [F/S] ? F");
  policy.Watch();
  EXPECT_EQ(line.device().bench().load, CoilLoad::EmptyUnit);

  // Nothing yet about nitrogen on the screen: the cryostat stays as it is.
  Show(screen, 1, 1, "-->> Be ready to Apply Argon");
  policy.Watch();
  EXPECT_FALSE(line.device().Cryostat()->NitrogenFilled());

  Show(screen, 1, 1, "-->> Wait for required temperature");
  policy.Watch();
  EXPECT_TRUE(line.device().Cryostat()->NitrogenFilled());
  line.RunUntil(line.clock().Now() + 1800);
  EXPECT_LT(line.device().Temperature(), -190);

  Show(screen, 1, 1, "-->> Apply Argon and Start Measurement");
  policy.Watch();
  EXPECT_TRUE(line.device().Cryostat()->ArgonApplied());

  // The prompt left over from the wait once the run has started changes nothing.
  screen.SetKeyLabel(5, " STOP ");
  Show(screen, 1, 1, "-->> Wait for required temperature");
  policy.Watch();
  EXPECT_TRUE(line.device().Cryostat()->ArgonApplied());
  screen.SetKeyLabel(5, "");

  // Asked to cool again (the next run): fresh nitrogen, the argon closed.
  Show(screen, 1, 1, "-->> Wait for required temperature");
  policy.Watch();
  EXPECT_FALSE(line.device().Cryostat()->ArgonApplied());
  EXPECT_TRUE(line.device().Cryostat()->NitrogenFilled());
}

// START pressed while the wait had the operator refill (argon closed): the run that follows
// still gets its argon and warms instead of sitting on the nitrogen.
TEST(TemperatureDemoPolicy, ArgonForARunStartedBeforeTheArgonCall) {
  OperatorAtScreen op(Attachment::Cryostat);
  auto& [line, screen, policy] = op;
  Show(screen, 1, 1, "-->> Wait for required temperature");
  policy.Watch();
  line.RunUntil(line.clock().Now() + 1800);
  const double cold = line.device().Temperature();
  ASSERT_LT(cold, -190);
  ASSERT_FALSE(line.device().Cryostat()->ArgonApplied());

  screen.SetKeyLabel(5, " STOP ");
  Show(screen, 1, 1, "** BULK   Transferred    0  %");
  policy.Watch();
  EXPECT_TRUE(line.device().Cryostat()->ArgonApplied());
  line.RunUntil(line.clock().Now() + 1800);
  EXPECT_GT(line.device().Temperature(), cold + 20);

  // Nitrogen let in later in the same run stays: the argon comes once, as the run begins.
  line.device().FillNitrogen();
  Show(screen, 1, 1, "** BULK   Transferred   50  %");
  policy.Watch();
  EXPECT_FALSE(line.device().Cryostat()->ArgonApplied());
}

TEST(TemperatureDemoPolicy, StandardForTheCalibrationThenTheRunsItem) {
  OperatorAtScreen op(Attachment::Furnace);
  auto& [line, screen, policy] = op;

  Show(screen, 7, 1, "Do you measure free furnace or specimen [F/S] ? S");
  policy.Watch();
  EXPECT_EQ(line.device().bench().load, CoilLoad::Specimen);

  Show(screen, 4, 14, "C A L I B R A T I O N");
  line.Exchange("B", 2.5, 30);  // the policy looks before the reading
  EXPECT_EQ(line.device().bench().load, CoilLoad::Standard);
  screen.Locate(23, 1);
  screen.Print("--> Do not forget to remove calibration standard ! ");
  policy.Watch();
  EXPECT_EQ(line.device().bench().load, CoilLoad::Standard);

  screen.ClearScreen();
  policy.Watch();
  EXPECT_EQ(line.device().bench().load, CoilLoad::Specimen);

  Show(screen, 4, 1, "C A L I B R A T I O N");  // not the calibration screen's place
  policy.Watch();
  EXPECT_EQ(line.device().bench().load, CoilLoad::Specimen);
  // The question still unanswered, or answered with another key, changes nothing.
  Show(screen, 7, 1, "Do you measure free furnace or specimen [F/S] ? ");
  policy.Watch();
  EXPECT_EQ(line.device().bench().load, CoilLoad::Specimen);
  Show(screen, 7, 1, "Do you measure free furnace or specimen [F/S] ? X");
  policy.Watch();
  EXPECT_EQ(line.device().bench().load, CoilLoad::Specimen);
}

// The program clears the screen right after the answer "F", so the operator never sees it:
// the question gone without the name prompt of "S" means the empty unit.
TEST(TemperatureDemoPolicy, FreeUnitAnswerToldByWhatFollowsTheQuestion) {
  struct Case {
    const char* after_question;
    CoilLoad first, second;
  };
  const Case cases[] = {
      {"", CoilLoad::EmptyUnit, CoilLoad::EmptyUnit},
      {"Enter name of free furnace for later correction ? ", CoilLoad::Specimen,
       CoilLoad::Specimen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after_question);
    OperatorAtScreen op(Attachment::Furnace);
    auto& [line, screen, policy] = op;
    line.device().Load(CoilLoad::Nothing);
    Show(screen, 7, 1, "Do you measure free furnace or specimen [F/S] ? ");
    policy.Watch();
    EXPECT_EQ(line.device().bench().load, CoilLoad::Nothing) << "not answered yet";
    Show(screen, 9, 1, c.after_question);
    policy.Watch();
    EXPECT_EQ(line.device().bench().load, c.first);
    // The curve screen: nothing more to tell.
    Show(screen, 2, 35, "Temp:  22.1");
    policy.Watch();
    EXPECT_EQ(line.device().bench().load, c.second);
  }
}

}  // namespace
}  // namespace sim
