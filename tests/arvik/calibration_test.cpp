/*
 * Drives the calibration and the change of standard from the AUX screen, and checks the table
 * shown, the commands sent and the records of ARVIK.SAV. A calibration resets the gains and phase
 * in memory, measures the standard, and then either saves new values after Enter or puts the old
 * ones back. Most tests therefore compare the file before and after the run as well as the values
 * left in memory. The last test calls the table printing directly to check the limits of each
 * window.
 */
#include "arvik/calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "arvik/settings.h"
#include "platform/number_text.h"
#include "sim/faults.h"
#include "tests/arvik/aux_fixture.h"

namespace arvik_test {
namespace {

using CalibrationTest = AuxScenario;

// Row of the table by its first word.
int TableRow(const Frame& f, std::string_view word) {
  for (int row = 3; row <= 24; ++row)
    if (f.Shows(row, 1, word)) return row;
  return 0;
}

TEST_F(CalibrationTest, AcceptedAfterEnterChangesOnlyGainsAndPhase) {
  const std::string before = FileBytes("ARVIK.SAV");
  AuxKey(3);
  // The x and y must leave the prompt standing; only the Enter sent half a second later saves the
  // data.
  s.keys().When(18, 1, "--> Press <CR> to save calibration data", "xy");
  s.keys().At(0.5, Enter());
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);

  const Frame& table = LastFrameWith(18, 1, "--> Press <CR>");
  EXPECT_TRUE(table.Shows(5, 1, "CALIBRATION"));
  EXPECT_TRUE(table.Shows(7, 13, "Bulk          Cos            Sin      Delta     GainB     GainA"))
      << table.Row(7);
  const int old_row = TableRow(table, "OLD"), meas_row = TableRow(table, "MEAS"),
            new_row = TableRow(table, "NEW");
  EXPECT_EQ(old_row, 9);
  EXPECT_EQ(meas_row, 11);
  EXPECT_EQ(new_row, 13);
  // The nominal values with the stored calibration.
  EXPECT_TRUE(table.Shows(old_row, 9, " 25.00E-03")) << table.Row(old_row);
  // The nominal cosine term is half the difference between the standard's two bulk values: with
  // 25.00E-03 and 20.00E-03 that is 2.500E-03.
  EXPECT_TRUE(table.Shows(old_row, 23, " 2.500E-03     0.000E+00    -17.5    1.0400    0.9700"))
      << table.Row(old_row);
  // Raw readings: the reset phase 0 and gains 1.
  EXPECT_TRUE(table.Shows(meas_row, 50, "   0.0    1.0000    1.0000")) << table.Row(meas_row);
  // The new row: the standard put right.
  EXPECT_TRUE(table.Shows(new_row, 9, " 25.00E-03")) << table.Row(new_row);
  // The new phase turns the whole spin signal onto the cosine, so the corrected sine has to be
  // exactly zero.
  EXPECT_TRUE(table.Shows(new_row, 37, " 0.000E+00")) << table.Row(new_row);

  const std::string after = FileBytes("ARVIK.SAV");
  ASSERT_EQ(after.size(), before.size());
  // Items 3, 5 and 6 are the bulk gain, the spin gain and the phase. Every other record must stay
  // the same byte for byte.
  for (int item = 1; item <= 11; ++item) {
    if (item == 3 || item == 5 || item == 6) continue;
    EXPECT_EQ(Record(after, item), Record(before, item)) << item;
  }
  // The simulated instrument's own errors match the stored calibration, so a correct measurement
  // finds nearly the same numbers again.
  EXPECT_NEAR(Value(after, 3), 1.04f, 2e-4);
  EXPECT_NEAR(Value(after, 5), 0.97f, 2e-3);
  EXPECT_NEAR(Value(after, 6), -17.5f, 0.1f);
  // The first 25 characters of a record hold the value and the name follows, so formatting any
  // number gives the expected tail.
  EXPECT_EQ(Record(after, 3).substr(25), lib::FormatSettingsRecord(1, "GAINB").substr(25));
  EXPECT_EQ(Record(after, 6).substr(25), lib::FormatSettingsRecord(1, "DELTA").substr(25));
  // Fixed range 4 for the standard, automatic range afterwards.
  EXPECT_NE(CommandsFrom(0).find("4 B A R"), std::string::npos) << CommandsFrom(0);
  // Memory follows the file again.
  EXPECT_FLOAT_EQ(shell.common.bulk_gain, Value(after, 3));
}

// One standard that the calibration must refuse, with the table cells expected to blink.
struct RefusedCase {
  const char* name;
  double standard_max, standard_min;  // the standard the bridge holds
  double phase_deg;
  bool bulk_blinks, phase_blinks;
};
// Lets gtest show the case by its name in failure messages instead of as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class RefusedCalibration : public CalibrationTest,
                           public ::testing::WithParamInterface<RefusedCase> {
 protected:
  void SetUp() override {
    CalibrationTest::SetUp();
    // Only the sample changes; the file still says 0.025. In the high case the bench holds 0.0325,
    // which an instrument needing a gain of 1.04 reads as 0.03125, or 1.25 times nominal. That is
    // over the 1.2 limit, while the resulting gain of 0.8 just passes. The minimum moves along
    // with the maximum, so the spin signal keeps its size.
    bridge.bench().standard.bulk_max = GetParam().standard_max;
    bridge.bench().standard.bulk_min = GetParam().standard_min;
  }
};

TEST_P(RefusedCalibration, OnlyEscLeavesAndNothingIsWritten) {
  const std::string before = FileBytes("ARVIK.SAV");
  AuxKey(3);
  // Enter, space, y and F3 must all be ignored here; Enter would save the data at the prompt of an
  // accepted calibration.
  s.keys().When(22, 1, "--> Press <ESC> key to abort calibration", "\r y");
  s.keys().At(0.5, F(3));
  s.keys().At(0.5, Esc());
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_EQ(FileBytes("ARVIK.SAV"), before);
  const Frame& warning = LastFrameWith(22, 1, "--> Press <ESC>");
  EXPECT_TRUE(warning.Shows(18, 1,
                            "Warning : Calibration data are suspicious, old parameters "
                            "remain valid !"));
  EXPECT_TRUE(warning.Blinks(18, 1));
  // Only the word "Warning" blinks; column 11 is where the message text begins.
  EXPECT_FALSE(warning.Blinks(18, 11));
  EXPECT_TRUE(warning.Shows(19, 1, "          Check position of calibration standard and/or"));
  // Row 11 holds the raw reading, where the bulk is judged, and row 13 the new values, where the
  // phase is judged.
  EXPECT_EQ(warning.Blinks(11, 9), GetParam().bulk_blinks);
  EXPECT_EQ(warning.Blinks(13, 50), GetParam().phase_blinks);
  // The corrected bulk of the NEW row never blinks.
  EXPECT_FALSE(warning.Blinks(13, 9));
  // The gain was 1 during the raw readings, so memory must have been put back to the stored value.
  EXPECT_FLOAT_EQ(shell.common.bulk_gain, 1.04f);
}

// The instrument reads the standard 1.25 x ETALB (its gain 0.8 is still inside the window).
INSTANTIATE_TEST_SUITE_P(Calibration, RefusedCalibration,
                         ::testing::Values(RefusedCase{"BulkTooHigh", 1.25 * 1.04 * 2.5e-2,
                                                       1.25 * 1.04 * 2.5e-2 - 0.5e-2, -17.5, true,
                                                       false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalibrationTest, NewStandardResetsCalibrationAndHolder) {
  AuxKey(2);
  TypeNewStandard("3.0e-2", "2.4e-2");
  AtAux(10);
  // With a new standard but no calibration yet, a measurement asked for at MAIN must stop at the
  // warning.
  PressAtMain(1);
  s.keys().When(5, 1, "Execute CALIBRATION before measurement", " ");
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const std::string after = FileBytes("ARVIK.SAV");
  EXPECT_FLOAT_EQ(Value(after, 2), 3.0e-2f);
  EXPECT_FLOAT_EQ(Value(after, 4), 2.4e-2f);
  // A gain of 1 and a phase of 0 leave readings uncorrected, so nothing found with the former
  // standard is applied any longer. HOLDER is cleared with them.
  for (int item : {3, 5}) EXPECT_EQ(Value(after, item), 1.0f) << item;
  for (int item : {6, 7, 8, 9}) EXPECT_EQ(Value(after, item), 0.0f) << item;
  EXPECT_EQ(Record(after, 2), lib::FormatSettingsRecord(3.0e-2f, "ETALB"));
  EXPECT_EQ(Record(after, 7), lib::FormatSettingsRecord(0, "HOLDER"));
  EXPECT_EQ(Record(after, 10), lib::FormatSettingsRecord(10, "ACT VOL"));
  const Frame& shown = LastFrameWith(13, 30, " 30.00E-03");
  EXPECT_TRUE(shown.Shows(13, 48, " 24.00E-03"));
  EXPECT_TRUE(shown.Shows(7, 1, "Etalon"));
  EXPECT_TRUE(shown.Shows(7, 32, "Bulk-max"));
  EXPECT_TRUE(shown.Shows(7, 50, "Bulk-min"));
  EXPECT_TRUE(shown.Shows(9, 30, " 25.00E-03"));
  // No measurement was made: the warning sends the operator to AUX.
  EXPECT_EQ(CommandsFrom(0).find('A'), std::string::npos);
}

TEST_F(CalibrationTest, StandardKeptWhenNoChangeIsWanted) {
  const std::string before = FileBytes("ARVIK.SAV");
  AuxKey(2);
  // Enter alone counts as no.
  s.keys().When(11, 1, "Any changes [Y/N] ", Enter());
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_EQ(FileBytes("ARVIK.SAV"), before);
}

TEST_F(CalibrationTest, KillDuringTheMeasurementRestoresTheSettings) {
  const std::string before = FileBytes("ARVIK.SAV");
  AuxKey(3);
  // During the spin reading, after the raw bulk was shown.
  s.keys().When(11, 9, " 24.", F(9));
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_EQ(FileBytes("ARVIK.SAV"), before);
  EXPECT_FLOAT_EQ(shell.common.bulk_gain, 1.04f);
  EXPECT_FLOAT_EQ(shell.settings.gaina, 0.97f);
  EXPECT_FLOAT_EQ(shell.settings.holder, -8.0e-6f);
  // The phase is kept in radians in memory but in degrees in the file and on the screen.
  EXPECT_NEAR(shell.settings.delta * arvik::DegreesPerRadian(), -17.5f, 1e-4);
  EXPECT_EQ(shell.manual_range, 0);
  const std::string commands = CommandsFrom(0);
  // The R that follows an accepted calibration must also be sent after F9, or the bridge would
  // stay in the fixed range 4.
  EXPECT_NE(commands.find("4 B S R u"), std::string::npos) << commands;
  const Frame& aux = LastFrameWith(25, 1, "1 Bulk ");
  EXPECT_TRUE(aux.Shows(5, 1, std::string(80, ' ')));
  // These twelve blanks cover the place where the "U/D DISABLED" note would stand.
  EXPECT_TRUE(aux.Shows(1, 42, "            "));
}

// The standard in the coil for every reading; the `failing`-th spin block is cut off by an
// instrument error.
class StandardWithFailingSpin : public sim::BenchPolicy {
 public:
  StandardWithFailingSpin(sim::Bridge& bridge, int failing) : bridge_(bridge), failing_(failing) {}
  void BeforeMeasurement(sim::Bench& bench, char command) override {
    bench.LoadStandard();
    // Only A commands are counted, since the increment is skipped for others. The fault is added
    // once, when the count reaches the chosen number.
    if (command == 'A' && ++spins_ == failing_)
      bridge_.faults().Add(sim::InBandFault(-32555, 40, "A"));
  }

 private:
  sim::Bridge& bridge_;
  int failing_;
  int spins_ = 0;
};

// A spin block that fails leaves no terms of an earlier measurement behind: the second
// calibration, whose spin block breaks off, is refused and writes nothing.
TEST_F(CalibrationTest, FailedSpinBlockIsNotJudgedWithEarlierTerms) {
  // The bridge is given a pointer to this object, so it has to live until RunArvik has returned.
  StandardWithFailingSpin bench(bridge, 2);
  bridge.SetPolicy(&bench);
  AuxKey(3);
  s.keys().When(18, 1, "--> Press <CR> to save calibration data", Enter());
  AtAux(3);
  // The spin gain that no signal gives is too wide for its field and takes one more row.
  s.keys().When(23, 1, "--> Press <ESC> key to abort calibration", Esc());
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const Frame& refused = LastFrameWith(23, 1, "--> Press <ESC>");
  // Both spin terms must read zero; terms left over from the first calibration would make this row
  // look like a good measurement.
  EXPECT_TRUE(refused.Shows(11, 23, " 0.000E+00     0.000E+00")) << refused.Row(11);
  EXPECT_TRUE(refused.Blinks(13, 66)) << refused.Row(13);
}

sim::BridgeConfig WithPhase(double phase_deg) {
  sim::BridgeConfig config;
  config.phase_deg = phase_deg;
  return config;
}

class PhaseCalibration : public AuxScenario, public ::testing::WithParamInterface<double> {
 protected:
  // The phase has to be known when the base class is constructed, too early for SetUp. gtest sets
  // the parameter before it creates the fixture, so GetParam() already works here.
  PhaseCalibration() : AuxScenario(WithPhase(GetParam())) {}
};

// The instrument's phase decides: -36 degrees is refused, just inside -35 accepted.
TEST_P(PhaseCalibration, PhaseWindow) {
  const bool inside = GetParam() > -35.0;
  AuxKey(3);
  if (inside) {
    s.keys().When(18, 1, "--> Press <CR> to save calibration data", Enter());
  } else {
    s.keys().When(22, 1, "--> Press <ESC> key to abort calibration", Esc());
  }
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const Frame& table = LastFrameWith(13, 1, "NEW");
  EXPECT_EQ(table.Blinks(13, 50), !inside);
  // The table shows the phase that was found even when it is refused; the file, read below, then
  // still has -17.5.
  EXPECT_NEAR(platform::ParseNumber(table.Row(13).substr(49, 6)), GetParam(), 0.1);
  float delta = 0;
  std::string name;
  ASSERT_TRUE(lib::ReadSettingsItem(shell.common, 6, delta, name));
  EXPECT_NEAR(delta, inside ? GetParam() : -17.5, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Calibration, PhaseCalibration, ::testing::Values(-36.0, -34.95));

// The bounds belong to the windows.
TEST_F(CalibrationTest, TableRowWindowsIncludeTheirBounds) {
  auto& screen = s.screen();
  shell.settings.etalb = 2.5e-2f;
  const float deg = arvik::DegreesPerRadian();
  // One printed row, with the phase in degrees for reading ease; it is converted to radians for
  // the call.
  struct Row {
    float bulk, delta_deg, gain_b, gain_a;
    bool accepted;
  } rows[] = {
      {0.8f * 2.5e-2f, -35, 0.8f, 1.2f, true},
      {1.2f * 2.5e-2f, -5, 1.2f, 0.8f, true},
      {2.5e-2f, 0, 1, 1, true},
      {1.21f * 2.5e-2f, -20, 1, 1, false},
      {2.5e-2f, -35.1f, 1, 1, false},
      {2.5e-2f, -4.9f, 1, 1, false},
      {2.5e-2f, -20, 0.799f, 1, false},
      {2.5e-2f, -20, 1, 1.201f, false},
  };
  int row = 5;
  for (const Row& r : rows) {
    // Set to true before each row, because a refused row has to clear it and an accepted one has
    // to leave it alone.
    bool accepted = true;
    screen.SetViewport(3, 24);
    screen.Locate(row, 1);
    arvik::PrintCalibrationRow(shell, r.bulk, 1e-3f, 0, r.delta_deg / deg, r.gain_b, r.gain_a,
                               accepted);
    EXPECT_EQ(accepted, r.accepted) << row;
    // Each row moves the cursor down two lines, so case i stands on row 5 + 2i: the bulk of 1.21
    // times nominal, case 3, is on row 11.
    EXPECT_EQ(screen.CursorRow(), row + 2);
    bool any_blink = false;
    // Bit 7 of a text attribute is the blink bit.
    for (int col = 1; col <= 80; ++col) any_blink |= (screen.At(1, row, col).attr & 0x80) != 0;
    EXPECT_EQ(any_blink, !r.accepted) << row;
    row += 2;
  }
  // A bulk outside its window blinks at column 9, the phase at 50, the gains after it.
  EXPECT_TRUE(screen.At(1, 11, 9).attr & 0x80);
  EXPECT_TRUE(screen.At(1, 13, 51).attr & 0x80);
  EXPECT_TRUE(screen.At(1, 17, 60).attr & 0x80);
  EXPECT_TRUE(screen.At(1, 19, 70).attr & 0x80);
  // On this row only the spin gain is out of its window, so the bulk gain beside it must stay
  // steady.
  EXPECT_FALSE(screen.At(1, 19, 60).attr & 0x80);
}

}  // namespace
}  // namespace arvik_test
