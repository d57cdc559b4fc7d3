/*
 * Drives measurements from the MAIN keys through the simulated bridge to the screen, and checks
 * the reduction of a spin block on computed signals. A key first passes the checks of calibration
 * and holder; then a command goes out, the returned block is reduced to cosine and sine, and the
 * axis gets its row and the key its star. The tests break this path at different points, by
 * warnings, Stop, Kill, the service chord and faults on the line, and check what remains. Settings
 * must be written before RunArvik, because the program reads them at its start.
 */
#include "arvik/measurement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ostream>
#include <regex>

#include "lib/sample_block.h"
#include "sim/faults.h"
#include "tests/arvik/shell_fixture.h"
#include "tests/harness/screen_assert.h"

namespace arvik_test {
namespace {

using LabelRow = std::vector<std::string>;

// An engineering number of `digits` significant digits in its 10 + (digits - 4) columns.
::testing::AssertionResult IsEngineering(const std::string& text, int digits) {
  // The number of decimals falls as the integer part grows, so the width stays the same: "
  // 1.234E-06" and " 12.34E-06" both take 10 columns, " 1.2E-06" and " 12.E-06" both take 8. The
  // first column is a blank or the minus sign. The patterns are static because building a regex is
  // costly.
  static const std::regex four(R"([ -](\d\.\d{3}|\d\d\.\d\d|\d\d\d\.\d)E[+-]\d\d)");
  static const std::regex two(R"([ -](\d\.\d|\d\d\.|\d\d\d)E[+-]\d\d)");
  if (std::regex_match(text, digits == 4 ? four : two)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "\"" << text << "\" is not engineering with " << digits << " digits";
}

// Reads the page being written, which need not be the one displayed. Columns count from 1, so
// column 12 is index 11 of the row text.
std::string Cells(const platform::Screen& screen, int row, int col, int len) {
  return screen.RowText(screen.WrittenPage(), row).substr(col - 1, len);
}

using MeasurementTest = ShellScenario;

TEST_F(MeasurementTest, FullSpecimenThreeAxesAndBulk) {
  LabelRow labels;
  float settle = 0;
  PressAtMain(1);
  AfterMeasurement(1, F(2));
  AfterMeasurement(2, F(3));
  AfterMeasurement(3, F(7));
  Probe([&] {
    // The age of the last spin data when the help key is accepted. It must exceed 3 s, since the
    // program lets the reading settle before it goes on.
    settle = platform::ElapsedSeconds(shell.spin.data_time, s.clock().Timer());
    labels = ShownLabels();
  });
  PressAtMain(4);
  AfterMeasurement(4, F(7));
  Probe([&] { labels = ShownLabels(); });
  s.keys().When(1, 31, "MAIN  ", CtrlQ());

  const auto wall_start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunArvik(), 0);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  // The waits of several seconds run on the simulated clock; real time must stay under a second.
  EXPECT_LT(wall, 1.0);

  auto& screen = s.screen();
  EXPECT_SCREEN_ROW(screen, 3, 1,
                    "  Ax      Range         Cosine            Sine             Error       "
                    "Error %");
  for (int axis = 1; axis <= 3; ++axis) {
    // Axes 1, 2 and 3 are printed in rows 5, 7 and 9.
    const int row = 2 * axis + 3;
    EXPECT_SCREEN_ROW(screen, row, 1, "   " + std::to_string(axis));
    const std::string range = Cells(screen, row, 12, 3);
    EXPECT_TRUE(std::regex_match(range, std::regex(" [1-4] "))) << range;
    EXPECT_TRUE(IsEngineering(Cells(screen, row, 23, 10), 4));
    EXPECT_TRUE(IsEngineering(Cells(screen, row, 40, 10), 4));
    EXPECT_TRUE(IsEngineering(Cells(screen, row, 58, 8), 2));
    const std::string percent = Cells(screen, row, 70, 7);
    EXPECT_TRUE(std::regex_match(percent, std::regex(R"( *\d+\.\d\d)"))) << percent;
  }
  EXPECT_SCREEN_ROW(screen, 13, 11, "Range");
  EXPECT_SCREEN_ROW(screen, 13, 34, "Bulk");
  EXPECT_TRUE(std::regex_match(Cells(screen, 15, 12, 3), std::regex(" [1-4] ")));
  EXPECT_TRUE(IsEngineering(Cells(screen, 15, 31, 10), 4));
  EXPECT_GT(settle, 3.0f);
  EXPECT_EQ(labels, (LabelRow{" *Ax1", " *Ax2", " *Ax3", "*Bulk3", " Eval ", "ActVol", " Help ",
                              " ", " Kill ", " Aux "}));

  // The readings behind the screen: the bulk with the holder taken off, spin values by axis.
  const float k11 = static_cast<float>(bridge.bench().specimen.k11);
  EXPECT_NEAR(shell.bulk.value, k11, 0.01 * std::fabs(k11));
  // Each of the twelve values must have been filled by one of the three axes.
  for (int i = 1; i <= 12; ++i) EXPECT_NE(shell.SpinValue(i), 0.0f) << i;
  // Places 5 and 12 both belong to axis 3, so the values are not stored as one run of four for
  // each axis. Code that reads them must go by the proper index.
  EXPECT_EQ(shell.SpinValue(5), shell.spin.cos1);  // axis 3 was the last spin reading
  EXPECT_EQ(shell.SpinValue(12), shell.spin.sin2);
}

TEST_F(MeasurementTest, StopDuringAxisThreeKeepsAxesOneAndTwo) {
  LabelRow labels;
  PressAtMain(1);
  AfterMeasurement(1, F(2));
  AfterMeasurement(2, F(3));
  // The star in row 24 marks the key being measured, in column 8k - 4: 4 for Ax1, 12 for Ax2, 20
  // for Ax3 and 28 for Bulk3. F8 is pressed while it shows, and the next key waits until it has
  // gone.
  s.keys().When(24, 20, "*", F(8));
  s.keys().When(24, 20, " ", F(7));  // the recovery has run
  Probe([&] { labels = ShownLabels(); });
  s.keys().When(1, 31, "MAIN  ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_EQ(labels, (LabelRow{" *Ax1", " *Ax2", "  Ax3", " Bulk3", " ", "ActVol", " Help ", " ",
                              " Kill ", " Aux "}));
  EXPECT_SCREEN_ROW(s.screen(), 5, 1, "   1");
  EXPECT_SCREEN_ROW(s.screen(), 7, 1, "   2");
  EXPECT_SCREEN_ROW(s.screen(), 9, 1, std::string(80, ' '));
  EXPECT_SCREEN_ROW(s.screen(), 24, 1, std::string(80, ' '));
  // Stop is a bare S, the last byte sent to the port.
  EXPECT_EQ(port->Written().back(), 'S');
}

TEST_F(MeasurementTest, StopDuringARepeatLeavesTheAxisNotDone) {
  LabelRow labels;
  PressAtMain(1);
  AfterMeasurement(1, F(1));
  // The first measurement of axis 1 succeeded. Starting it again gives up that result, so a stop
  // during the repeat must not bring the star back.
  s.keys().When(24, 4, "*", F(8));
  s.keys().When(24, 4, " ", F(7));
  Probe([&] { labels = ShownLabels(); });
  s.keys().When(1, 31, "MAIN  ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_EQ(labels[0], "  Ax1");
}

TEST_F(MeasurementTest, KillClearsEverything) {
  LabelRow labels;
  PressAtMain(1);
  AfterMeasurement(1, F(4));
  // F9 is pressed after two finished readings, so Kill has results, stars and rows to clear.
  AfterMeasurement(4, F(9));
  s.keys().When(5, 1, "    ", F(7));
  Probe([&] { labels = ShownLabels(); });
  s.keys().When(1, 31, "MAIN  ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_EQ(labels, (LabelRow{"  Ax1", "  Ax2", "  Ax3", " Bulk3", " ", "ActVol", " Help ", " ",
                              " Kill ", " Aux "}));
  for (int row = 3; row <= 24; ++row) EXPECT_SCREEN_ROW(s.screen(), row, 1, std::string(80, ' '));
  EXPECT_EQ(port->Written().back(), 'S');
}

TEST_F(MeasurementTest, ServiceChordDuringASpinMeasurementOpensServ) {
  PressAtMain(2);
  // This text shows while the block is being received. The chord leaves the measurement at that
  // point, and the last byte sent stays the A that started it.
  s.keys().When(23, 1, "Transferred", platform::Key::Service());
  s.keys().When(1, 31, "SERV", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_EQ(bridge.Commands().back(), "A");
  EXPECT_EQ(port->Written().back(), 'A');  // no stop command
}

TEST_F(MeasurementTest, NotCalibratedBlocksTheAxesButNotTheBulk) {
  auto settings = CalibratedSettings();
  // Settings are indexed from 0, so index 2 is item 3. The value 1 is taken as not calibrated.
  settings[2].value = 1.0f;  // GAINB
  WriteSettingsFile(settings);
  LabelRow labels;
  PressAtMain(1);
  s.keys().When(1, 31, "AUX ", F(10));
  // After the detour through AUX the bulk is measured without a calibration, so only the spin axes
  // depend on it.
  PressAtMain(4);
  AfterMeasurement(4, CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const auto& commands = bridge.Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "A"), 0);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "B"), 1);
  EXPECT_TRUE(IsEngineering(Cells(s.screen(), 15, 31, 10), 4));
}

TEST_F(MeasurementTest, CalibrationWarningLeadsToAux) {
  auto settings = CalibratedSettings();
  settings[2].value = 1.0f;
  WriteSettingsFile(settings);
  PressAtMain(1);
  // No key answers the warning: the program goes on to AUX by itself after its tones and a wait of
  // at least 3 s on the simulated clock.
  s.keys().When(1, 31, "AUX ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  // AUX is entered without clearing the work area: the warning stays readable.
  EXPECT_SCREEN_ROW(s.screen(), 3, 1, "W A R N I N G   !  ");
  EXPECT_SCREEN_ROW(s.screen(), 5, 1, "Execute CALIBRATION before measurement");
  EXPECT_SCREEN_ROW(s.screen(), 1, 31, "AUX ");
  EXPECT_GE(s.sound().events().size(), 3u);
  EXPECT_GE(s.clock().Now(), 3.0);
}

struct HolderCase {
  float holder;
  bool warned;
};
// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// HolderCase. Without it a failed case would be printed as raw bytes.
void PrintTo(const HolderCase& c, std::ostream* os) {
  *os << "HOLDER " << c.holder << (c.warned ? ", warned" : ", measured");
}

class HolderWindowTest : public ShellScenario, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(HolderWindowTest, WindowIncludesItsBounds) {
  auto settings = CalibratedSettings();
  // Index 6 is item 7, the holder's bulk value.
  settings[6].value = GetParam().holder;
  WriteSettingsFile(settings);
  PressAtMain(1);
  if (GetParam().warned) {
    s.keys().When(5, 1, "The current holder", " ");
    s.keys().When(1, 31, "AUX ", CtrlQ());
  } else {
    AfterMeasurement(1, CtrlQ());
  }
  EXPECT_EQ(RunArvik(), 0);
  const auto& commands = bridge.Commands();
  // The holder is checked before anything is sent: a warned case has no A at all, an accepted one
  // exactly one.
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "A"), GetParam().warned ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Measurement, HolderWindowTest,
                         ::testing::Values(HolderCase{-19e-6f, false}, HolderCase{4e-6f, false},
                                           HolderCase{-20e-6f, false}, HolderCase{-21e-6f, true},
                                           HolderCase{6e-6f, true}));

TEST_F(MeasurementTest, HolderWarningShowsTheValue) {
  auto settings = CalibratedSettings();
  // Just outside the lower bound of -20e-6. The warning shows it with two decimals, as -21.00E-06.
  settings[6].value = -21e-6f;
  WriteSettingsFile(settings);
  PressAtMain(1);
  s.keys().When(1, 31, "AUX ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_SCREEN_ROW(s.screen(), 3, 1, "W A R N I N G   !  ");
  EXPECT_SCREEN_ROW(s.screen(), 5, 1, "The current holder susceptibility -21.00E-06 is suspicious");
  EXPECT_SCREEN_ROW(s.screen(), 7, 1, "Execute HOLDER before measurement");
}

TEST_F(MeasurementTest, AcknowledgementInsteadOfABlockIsNoReading) {
  LabelRow labels;
  PressAtMain(1);
  // A good reading of axis 1 comes first and leaves its range in shell.spin. If axis 2 did not
  // reset that range, its failed reading would pass for a valid one.
  AfterMeasurement(1, F(7));
  Probe([&] {
    // From here on "A" and "B" are answered by an acknowledgement and no block.
    for (const char* command : {"A", "B"}) {
      sim::Fault fault = sim::MakeFault(sim::FaultKind::UnknownReply, command);
      // The text is a normal acknowledgement, so the program cannot tell from the reply line that
      // no block will follow.
      fault.text = "** READY         ";
      bridge.faults().Add(fault);
    }
  });
  PressAtMain(2);
  s.keys().When(24, 12, "*", " ");
  s.keys().When(24, 12, " ", F(4));
  s.keys().When(24, 28, "*", " ");
  s.keys().When(24, 28, " ", F(7));
  Probe([&] { labels = ShownLabels(); });
  s.keys().When(1, 31, "MAIN  ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  // Range 0 means no reading. It keeps the row of axis 2 blank and its key without a star, while
  // the finished axis 1 keeps both.
  EXPECT_EQ(shell.spin.range, 0);
  EXPECT_EQ(labels[0], " *Ax1");
  EXPECT_EQ(labels[1], "  Ax2");  // not taken for a reading with the range of axis 1
  EXPECT_EQ(labels[3], " Bulk3");
  EXPECT_SCREEN_ROW(s.screen(), 5, 1, "   1");
  EXPECT_SCREEN_ROW(s.screen(), 7, 1, std::string(80, ' '));
  EXPECT_SCREEN_ROW(s.screen(), 15, 1, std::string(80, ' '));
}

TEST_F(MeasurementTest, DamagedByteInsideABlockEndsTheProgramWithAMessage) {
  sim::Fault fault = sim::MakeFault(sim::FaultKind::ReceiveError, "A");
  fault.position = 100;  // inside the block, after the reply line
  bridge.faults().Add(fault);
  PressAtMain(1);
  // Answers the prompt to press any key, which the program shows before it ends with exit code 1.
  s.keys().At(200, platform::Key::Char(13));
  EXPECT_EQ(RunArvik(), 1);
  EXPECT_GT(RowWith(s.screen(), "Receive error"), 0) << s.Dump();
  EXPECT_GT(RowWith(s.screen(), "Press any key to abort program"), 0);
}

TEST(ReduceSpinBlock, CosineAndSineTermsOfAKnownSignal) {
  // Range 4: 10 revolutions of a pure signal a cos + b sin, 328 samples.
  const int range = 4;
  // 32 samples a revolution for 10 revolutions, and 8 more, a quarter of a revolution.
  const int total = 32 * 10 + 8;
  lib::Vector samples(total);
  const double step = 2 * M_PI / 32;
  // Samples count from 1 and each stands for the middle of its interval, hence i - 0.5. The
  // reduction must use the same phase, or part of the cosine would leak into the sine.
  for (int i = 1; i <= total; ++i)
    samples(i) =
        static_cast<float>(300 * std::cos((i - 0.5) * step) - 200 * std::sin((i - 0.5) * step));
  lib::FitOperators fits;
  arvik::SpinResult r;
  // The four numbers are the gain, the phase and the cosine and sine of the holder. The sine
  // becomes 2 x -200 - 0 = -400, and the amplitude is the root of 500² + 400², about 640.3.
  arvik::ReduceSpinBlock(fits, samples, range, {2.0f, 0.0f, 100.0f, 0.0f}, r);
  EXPECT_NEAR(r.cos1, 500, 0.05);  // 2 x 300 - 100
  EXPECT_NEAR(r.cos2, 500, 0.05);
  EXPECT_NEAR(r.sin1, -400, 0.05);
  EXPECT_NEAR(r.mc, 500, 0.05);
  EXPECT_NEAR(r.ms, -400, 0.05);
  EXPECT_NEAR(r.amplitude, std::sqrt(500.0 * 500 + 400 * 400), 0.1);
  // The signal has no noise, so the two partial results agree and the error vanishes.
  EXPECT_NEAR(r.error, 0, 0.05);
  EXPECT_TRUE(r.error_percent_valid);

  // The phase correction turns the pair.
  arvik::ReduceSpinBlock(fits, samples, range, {1.0f, static_cast<float>(M_PI / 2), 0, 0}, r);
  EXPECT_NEAR(r.mc, 200, 0.05);
  EXPECT_NEAR(r.ms, 300, 0.05);
}

TEST(ReduceSpinBlock, NoAmplitudeGivesNoErrorPercent) {
  // 520 = 32 x 16 + 8 samples for range 1, all of them zero.
  lib::Vector samples(520);
  lib::FitOperators fits;
  arvik::SpinResult r;
  arvik::ReduceSpinBlock(fits, samples, 1, {1.0f, 0.0f, 0.0f, 0.0f}, r);
  EXPECT_EQ(r.amplitude, 0.0f);
  EXPECT_FALSE(r.error_percent_valid);
  // The percentage would divide by an amplitude of 0. It must stay finite, and the flag tells the
  // printing code to leave it out.
  EXPECT_TRUE(std::isfinite(r.error_percent));
}

TEST_F(MeasurementTest, ErrorPercentOfZeroAmplitudeIsBlank) {
  shell.spin = {};
  shell.spin.range = 2;
  shell.spin.error_percent_valid = false;
  // Runs only this body on the simulated runtime, without the initialisation or MAIN.
  EXPECT_EQ(s.Run([&](platform::Runtime& rt) {
    // The data time is set to the present, so the settle wait inside PrintSpinResult has to run in
    // full.
    shell.spin.data_time = rt.clock().Timer();
    // The row is printed at the cursor, so the caller has to place it first.
    shell.screen.Locate(5, 1);
    arvik::PrintSpinResult(shell, 1);
  }),
            0);
  EXPECT_SCREEN_ROW(s.screen(), 5, 1, "   1        2");
  EXPECT_SCREEN_ROW(s.screen(), 5, 70, "           ");
  EXPECT_GT(s.clock().Now(), 3.0);  // the settle wait
}

}  // namespace
}  // namespace arvik_test
