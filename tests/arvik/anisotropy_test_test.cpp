/*
 * Runs ARVIK against the simulated bridge through the anisotropy test on the SERV screen and
 * checks the printed table, the bridge commands and the settings afterwards. The fixture first
 * writes a settings file with a non-zero holder term. The scripted keys wait for screen texts, and
 * the recorded frames are examined once the run has ended.
 */
#include "arvik/anisotropy_test.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/number_text.h"
#include "tests/arvik/aux_fixture.h"

namespace arvik_test {
namespace {

class AnisotropyTestTest : public AuxScenario {
 protected:
  void SetUp() override {
    auto settings = CalibratedSettings();
    settings[7].value = 5e-6f;  // HOLDERC: not applied during the test
    WriteSettingsFile(settings);
    WritePafaFile();
  }
};

TEST_F(AnisotropyTestTest, TwoExperimentsListThreeMeasurements) {
  BenchAsSet();
  bridge.bench().LoadSpecimenAxis(3);
  s.keys().When(1, 31, "MAIN  ", platform::Key::Service());
  AtService(F(4));
  // An answer of 1 is not accepted: the question comes again two rows lower, where 2 is.
  s.keys().When(5, 1, "Number of experiments ? ", "1\r");
  s.keys().When(7, 1, "Number of experiments ? ", "2\r");
  s.keys().When(11, 1, "--> Press any key to terminate this routine", " ");
  AtService(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);

  const Frame& f = LastFrameWith(11, 1, "--> Press any key to terminate this routine");
  EXPECT_TRUE(
      f.Shows(3, 4, "N    Range       Cos           Sin          ErrCos       ErrSin       Err"))
      << f.Row(3);
  double sum_c = 0, sum_s = 0;
  for (int i = 0; i <= 2; ++i) {
    const std::string row = f.Row(5 + i);
    EXPECT_EQ(row.substr(0, 4), platform::FormatUsing("####", i)) << row;
    EXPECT_EQ(row.substr(9, 2), " 2") << row;
    EXPECT_EQ(row.substr(22, 1), "E") << row;
    EXPECT_EQ(row.substr(75, 1), "E") << row;
    // Measurement 0 is listed but left out of the mean, so the sums take rows 6 and 7 and are
    // halved below.
    if (i >= 1) {
      sum_c += platform::ParseNumber(row.substr(17, 9));
      sum_s += platform::ParseNumber(row.substr(31, 9));
    }
  }
  EXPECT_TRUE(f.Shows(8, 1, std::string(80, ' ')));
  const std::string result = f.Row(9);
  EXPECT_EQ(result.substr(0, 9), "Resulting");
  const double mc = platform::ParseNumber(result.substr(17, 9));
  const double ms = platform::ParseNumber(result.substr(31, 9));
  // The mean is recomputed from rounded printed values, so 1% of it is allowed (5e-3 of the sum of
  // two). The sine's extra 1e-9 covers a sum near zero.
  EXPECT_NEAR(mc, sum_c / 2, std::fabs(sum_c) * 5e-3);
  EXPECT_NEAR(ms, sum_s / 2, std::fabs(sum_s) * 5e-3 + 1e-9);
  // No holder correction: the specimen's terms as the bridge gives them, not 5e-6 less.
  EXPECT_GT(mc, 1e-6);
  const std::string commands = CommandsFrom(0);
  EXPECT_NE(commands.find("d h A A A i u"), std::string::npos) << commands;
  // The holder term must still be in the settings after the test has run without it.
  EXPECT_FLOAT_EQ(shell.settings.holderc, 5e-6f);
}

}  // namespace
}  // namespace arvik_test
