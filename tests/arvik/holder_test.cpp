/*
 * Runs the holder routines of AUX on a simulated bridge and compares three places: the frame shown
 * at the closing question, the records in ARVIK.SAV and the settings in memory. Each scenario
 * scripts its keys first, then RunArvik plays them, and frames and file are examined afterwards. A
 * mean inside the holder window is saved after Enter; one outside it blinks and needs a yes. The
 * triple test replaces the noisy bridge by an exact one and feeds it chosen readings, so that the
 * printed statistics can be compared digit by digit.
 */
#include "arvik/holder.h"

#include <gtest/gtest.h>

#include "arvik/bulk_list.h"
#include "tests/arvik/aux_fixture.h"

namespace arvik_test {
namespace {

using HolderTest = AuxScenario;

TEST_F(HolderTest, AcceptedMeansSavedAfterEnter) {
  // Read before the run, because the routine rewrites the file in place.
  const std::string before = FileBytes("ARVIK.SAV");
  AuxKey(4);
  // The keys y and n come before Enter to show that this prompt is no yes/no question: n does not
  // drop the data.
  s.keys().When(20, 1, "--> Press <CR> to save the data and complete this routine", "yn");
  s.keys().At(0.5, Enter());
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);

  // By the end of the run the screen has gone back to AUX, so the checks use the recorded frame
  // that last showed the prompt.
  const Frame& f = LastFrameWith(20, 1, "--> Press <CR>");
  EXPECT_TRUE(f.Shows(3, 1, "HOLDER"));
  EXPECT_TRUE(f.Shows(3, 23, "Bulk"));
  EXPECT_TRUE(f.Shows(3, 45, "Cos"));
  EXPECT_TRUE(f.Shows(3, 63, "Sin"));
  EXPECT_TRUE(f.Shows(5, 1, "Old values         -8.000E-06             0.0E+00           0.0E+00"))
      << f.Row(5);
  // Rows 8 to 10 hold the three readings. The bulk lies near the old -8E-06, while cosine and sine
  // show only noise of the order of 1E-09.
  for (int row = 8; row <= 10; ++row) {
    EXPECT_TRUE(f.Shows(row, 20, "-7.9")) << f.Row(row);
    EXPECT_TRUE(f.Shows(row, 46, "E-09")) << f.Row(row);
    EXPECT_TRUE(f.Shows(row, 64, "E-09")) << f.Row(row);
  }
  EXPECT_TRUE(f.Shows(13, 1, "New values         -7.9")) << f.Row(13);
  EXPECT_TRUE(f.Shows(15, 1, "Std. error")) << f.Row(15);
  for (int col = 1; col <= 80; ++col) EXPECT_FALSE(f.Blinks(13, col)) << col;

  const std::string after = FileBytes("ARVIK.SAV");
  // Only items 7 to 9 may change; the other records must stay the same byte for byte.
  for (int item : {1, 2, 3, 4, 5, 6, 10, 11}) EXPECT_EQ(Record(after, item), Record(before, item));
  EXPECT_NEAR(Value(after, 7), -7.97e-6f, 0.01e-6);
  EXPECT_LT(std::fabs(Value(after, 8)), 0.1e-6);
  EXPECT_LT(std::fabs(Value(after, 9)), 0.1e-6);
  // The old value was exactly 0, so a nonzero one proves that the measured cosine was written.
  EXPECT_NE(Value(after, 8), 0.0f);
  // From byte 25 on the record does not depend on the value, so it must equal that of a record
  // formatted with 0.
  EXPECT_EQ(Record(after, 8).substr(25), lib::FormatSettingsRecord(0, "HOLDERC").substr(25));
  EXPECT_FLOAT_EQ(shell.settings.holder, Value(after, 7));
  const std::string commands = CommandsFrom(0);
  EXPECT_NE(commands.find("B B B d h A A A i i"), std::string::npos) << commands;
}

// The window of the holder's mean includes its bounds.
TEST(HolderWindow, BoundsAccepted) {
  struct Case {
    float holder;
    bool accepted;
  } cases[] = {{-20e-6f, true}, {5e-6f, true}, {0, true}, {-20.01e-6f, false}, {5.01e-6f, false}};
  for (const Case& c : cases)
    EXPECT_EQ(arvik::HolderBulkAccepted(c.holder), c.accepted) << c.holder;
}

class SuspiciousHolder : public HolderTest, public ::testing::WithParamInterface<char> {};

TEST_P(SuspiciousHolder, WarningAndTheYesNoQuestion) {
  // The first three numbers are the bulk values. -25e-6 lies below the lower bound of -20e-6,
  // which brings up the warning.
  bridge.bench().holder = {-25e-6, -25e-6, -25e-6, 0, 0, 0};
  const std::string before = FileBytes("ARVIK.SAV");
  AuxKey(4);
  // Enter, x and a blank are no answers here. The question stays until the key of the test
  // parameter arrives.
  s.keys().When(20, 1, "--> Save the data and complete this routine [y/n] ?", "\rx ");
  s.keys().At(0.5, Char(GetParam()));
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const Frame& f = LastFrameWith(20, 1, "--> Save the data");
  EXPECT_TRUE(f.Shows(17, 1, "Warning : Holder data are suspicious !"));
  EXPECT_TRUE(f.Blinks(17, 1));
  EXPECT_FALSE(f.Blinks(17, 11));
  EXPECT_TRUE(f.Shows(18, 1, "          Check if holder is empty, if necessary clean it."));
  EXPECT_TRUE(f.Shows(13, 20, "-25.0")) << f.Row(13);
  // Only the bulk value blinks, since it is the one outside the window; the columns of the cosine
  // stay steady.
  EXPECT_TRUE(f.Blinks(13, 21));
  EXPECT_FALSE(f.Blinks(13, 43));
  const std::string after = FileBytes("ARVIK.SAV");
  const bool saved = GetParam() == 'Y' || GetParam() == 'y';
  if (saved) {
    EXPECT_NEAR(Value(after, 7), -25e-6f, 0.01e-6);
  } else {
    EXPECT_EQ(after, before);
  }
  // Memory follows the file.
  EXPECT_FLOAT_EQ(shell.settings.holder, Value(after, 7));
}

INSTANTIATE_TEST_SUITE_P(Holder, SuspiciousHolder, ::testing::Values('n', 'Y'));

// Readings that the bench sets one after the other (the holder's bulk value each time).
class SequenceOfReadings : public sim::BenchPolicy {
 public:
  explicit SequenceOfReadings(std::vector<double> values) : values_(std::move(values)) {}
  // Only a B command takes the next value, so other commands between the readings do not shift the
  // sequence. Once the list is used up, the holder reads 0.
  void BeforeMeasurement(sim::Bench& bench, char command) override {
    if (command != 'B') return;
    bench.LoadHolder();
    const double v = next_ < values_.size() ? values_[next_++] : 0;
    bench.holder = {v, v, v, 0, 0, 0};
  }

 private:
  std::vector<double> values_;
  std::size_t next_ = 0;
};

// An exact instrument: no noise, no drift, gain 1, and a range scale of 1e-8 per count on
// range 1, so that a reading of 1e-6 is exactly 100 counts.
sim::BridgeConfig ExactBridge() {
  sim::BridgeConfig config;
  config.bulk_gain = 1.0;
  config.noise_si = 0;
  config.noise_counts = 0;
  config.drift_si_per_s = 0;
  config.unzeroed_offset_si = 0;
  config.range_scale_constant = 0.7;
  return config;
}

class TripleTest : public AuxScenario {
 protected:
  TripleTest() : AuxScenario(ExactBridge()) {}
  // Takes the place of the fixture's own SetUp, so it has to write both files itself. They must
  // exist before the program starts.
  void SetUp() override {
    auto settings = CalibratedSettings();
    settings[2].value = 1.0f;   // GAINB
    // Must equal range_scale_constant in ExactBridge; otherwise the program would scale the counts
    // differently from the instrument and 1e-6 would not come back as 1e-6.
    settings[10].value = 0.7f;  // range-scale constant
    WriteSettingsFile(settings);
    WritePafaFile();
  }
};

TEST_F(TripleTest, ReadingsOneTwoThreeMicro) {
  // The bridge gets a pointer to this object, which must therefore live until RunArvik has
  // returned.
  SequenceOfReadings readings({1e-6, 2e-6, 3e-6});
  bridge.SetPolicy(&readings);
  AuxKey(1);
  HolderOnlyBulkSeries();
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const Frame& f = LastFrameWith(22, 1, "--> Press <CR> to save the data");
  EXPECT_TRUE(f.Shows(4, 14, "H O L D E R"));
  EXPECT_TRUE(f.Shows(7, 14, "Old value : -8.000E-06")) << f.Row(7);
  EXPECT_TRUE(f.Shows(8, 14, "New value :  2.000E-06")) << f.Row(8);
  EXPECT_TRUE(f.Shows(10, 29, "Susc            Error         Drift")) << f.Row(10);
  const char* values[] = {" 1.000E-06", " 2.000E-06", " 3.000E-06"};
  // The mean is (1 + 2 + 3) / 3 = 2, so the deviations are -1, 0 and 1. The resulting error is the
  // root of (1 + 0 + 1) / 2 = 1, that is, divided by n - 1 and not reduced further by the root of
  // 3.
  const char* deviations[] = {"-1.0E-06", " 0.0E+00", " 1.0E-06"};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(f.Shows(11 + i, 14, std::to_string(i))) << f.Row(11 + i);
    EXPECT_TRUE(f.Shows(11 + i, 25, values[i - 1])) << f.Row(11 + i);
    EXPECT_TRUE(f.Shows(11 + i, 43, deviations[i - 1])) << f.Row(11 + i);
  }
  EXPECT_TRUE(f.Shows(16, 5, "Resulting")) << f.Row(16);
  EXPECT_TRUE(f.Shows(16, 25, " 2.000E-06")) << f.Row(16);
  EXPECT_TRUE(f.Shows(16, 43, " 1.0E-06")) << f.Row(16);
  // 2e-6 lies inside the window, so the new value does not blink and the prompt asks only for
  // Enter.
  EXPECT_FALSE(f.Blinks(8, 27));
  // Two short tones after the readings.
  int tones = 0;
  for (const auto& e : s.sound().events()) tones += e.hz == 1000 && e.ticks == 2;
  EXPECT_EQ(tones, 2);
  EXPECT_FLOAT_EQ(Value(FileBytes("ARVIK.SAV"), 7), 2e-6f);
}

}  // namespace
}  // namespace arvik_test
