// MANVI's AUX and SERV screens against the simulated bridge, and without a bridge.

#include <gtest/gtest.h>

#include <set>

#include "arvik/bulk_list.h"
#include "lib/sample_block.h"
#include "lib/settings.h"
#include "manvi/variant.h"
#include "manvi_fixture.h"
#include "sim/faults.h"

namespace manvi_test {
namespace {

// Runs the whole program on scripted keys. Some keys are tied to a text appearing on the screen,
// others to a clock time, and the results are read from the settings file, the commands the bridge
// received and the screens drawn.
class Aux : public ManviScenario {
 protected:
  // Record n of MANVI.SAV as it is on disk.
  std::string Record(int n) { return ReadBytes("MANVI.SAV").substr(50 * (n - 1), 50); }
  float Item(int n) { return lib::ParseSettingsRecord(Record(n)).value; }
  std::vector<std::string> CommandsFrom(std::size_t first) const {
    const auto& all = bridge.Commands();
    // Clamping the start gives an empty list when fewer commands were sent, where an unclamped
    // start would lie past the end.
    return {all.begin() + static_cast<long>(std::min(first, all.size())), all.end()};
  }
  void ToAux() { AtMain(F(10)); }
  // `key` once everything before has had time to end (the AUX title alone stays through the
  // routines, so it cannot tell that AUX waits again).
  void Later(platform::Key key) {
    // The time adds up over calls, so the first key comes at 300 s and the second at 600 s. The
    // order of the calls is thus the order of the keys, and keys tied to screen texts fall in
    // between.
    later_ += 300.0;
    s.keys().At(later_, key);
  }
  double later_ = 0;
};

// Remembers the key labels shown while row 1 shows `title` at column 31.
class LabelProbe : public platform::Renderer {
 public:
  LabelProbe(platform::Renderer& inner, std::string title) : inner_(inner), title_(title) {}
  void Render(const platform::Screen& screen) override {
    // Column 31 is index 30. Labels are overwritten on every matching frame, so after the run they
    // hold those of the last time the title was shown.
    if (screen.RowText(1, 1).substr(30, title_.size()) == title_)
      for (int k = 1; k <= platform::KEY_COUNT; ++k) labels[k - 1] = screen.KeyLabel(k);
    // Frames are passed on so that the renderer behind this one still sees the whole run.
    inner_.Render(screen);
  }
  std::array<std::string, platform::KEY_COUNT> labels;

 private:
  platform::Renderer& inner_;
  std::string title_;
};

TEST_F(Aux, CalibrationFromThreeReadingsWritesOnlyTheGain) {
  WriteSettings(ManviSettingsWith({{1.0f, "GAIN"}}));
  const std::string before = ReadBytes("MANVI.SAV");
  ToAux();
  Later(F(3));
  s.keys().When(4, 1, "CALIBRATION is repeated 3 times", " ");
  s.keys().When(23, 1, "--> Press <CR> to save calibration data", "\r");
  Later(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  // The bridge reads 1 / 1.04 of the truth: the new gain puts it right.
  EXPECT_NEAR(Item(3), 1.04, 0.002);
  const std::string after = ReadBytes("MANVI.SAV");
  ASSERT_EQ(after.size(), before.size());
  // Record 3 holds the gain and occupies bytes 100 to 149. Comparing the bytes on both sides
  // proves that no other record was touched.
  EXPECT_EQ(after.substr(0, 100), before.substr(0, 100));
  EXPECT_EQ(after.substr(150), before.substr(150));
  const std::vector<std::string> tail = CommandsFrom(4);
  // One B is sent for each of the three readings, and R follows when the routine ends.
  EXPECT_EQ(tail, (std::vector<std::string>{"4", "B", "B", "B", "R"}));
  EXPECT_TRUE(RowWith(s.screen(), "New gain") == 0) << "AUX cleared the work area";
}

TEST_F(Aux, CalibrationOutsideTheWindowIsRefusedUntilEsc) {
  // The standard reads 0.025 / 1.04 = 0.024, more than 1.2 x 0.015.
  WriteSettings(ManviSettingsWith({{1.5e-2f, "ETAL"}, {1.2f, "GAIN"}}));
  const std::string before = ReadBytes("MANVI.SAV");
  ToAux();
  Later(F(3));
  s.keys().When(4, 1, "CALIBRATION is repeated 3 times", " ");
  // Neither x nor Enter may leave this prompt or save the data; the Esc sent later does.
  s.keys().When(22, 1, "--> Press <ESC> key to abort calibration", "x\r");
  Later(Esc());
  Later(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_EQ(ReadBytes("MANVI.SAV"), before);
  EXPECT_FLOAT_EQ(program.shell.common.bulk_gain, 1.2f) << "memory back to the file";
}

TEST_F(Aux, HolderInsideTheWindowIsSavedAfterEnter) {
  ToAux();
  Later(F(4));
  s.keys().When(4, 1, "HOLDER measurement is repeated 3 times", " ");
  s.keys().When(23, 1, "--> Press <CR> to save the data and complete this routine ", "\r");
  Later(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  // The simulated holder reads -7.97e-6 once calibrated.
  EXPECT_NEAR(Item(4), -7.97e-6, 0.05e-6);
  EXPECT_EQ(CommandsFrom(4), (std::vector<std::string>{"B", "B", "B", "R"}));
}

TEST_F(Aux, SuspiciousHolderWaitsForYOrN) {
  // A small positive holder value, unlike the normal negative one near -7.97e-6, brings up the
  // question instead of the plain save prompt.
  bridge.bench().holder = {0.1e-6, 0.1e-6, 0.1e-6, 0, 0, 0};
  ToAux();
  Later(F(4));
  s.keys().When(4, 1, "HOLDER measurement is repeated 3 times", " ");
  // Enter and x are not accepted as answers, so the prompt stays until y saves the data.
  s.keys().When(22, 1, "--> Save the data and complete this routine [y/n] ?", "\rxy");
  Later(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_GT(Item(4), 0.0f);
  EXPECT_NEAR(Item(4), 0.1e-6, 0.05e-6);
}

TEST_F(Aux, KillDuringCalibrationRestoresTheSettingsAndDrawsAuxAfresh) {
  WriteSettings(ManviSettingsWith({{1.1f, "GAIN"}}));
  const std::string before = ReadBytes("MANVI.SAV");
  LabelProbe probe(watching, "AUX   ");
  s.runtime().SetRenderer(&probe);
  ToAux();
  Later(F(3));
  s.keys().When(4, 1, "CALIBRATION is repeated 3 times", " ");
  // F9 is pressed once a 2 stands at this place, so the routine is interrupted while it is
  // running.
  s.keys().When(13, 14, "2", F(9));
  Later(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_EQ(ReadBytes("MANVI.SAV"), before);
  EXPECT_FLOAT_EQ(program.shell.common.bulk_gain, 1.1f);
  const auto tail = CommandsFrom(4);
  // How many readings were sent before the interruption is left open, so just the last two
  // commands are compared. This check keeps the index below from going under zero.
  ASSERT_GE(tail.size(), 4u);
  EXPECT_EQ(tail[tail.size() - 2], "S");
  EXPECT_EQ(tail.back(), "R");
  // The probe keeps the latest labels, so these show that the AUX keys were drawn again after the
  // interruption.
  EXPECT_EQ(probe.labels[0], " Bulk ");
  EXPECT_EQ(probe.labels[7], " Zero ");
}

TEST_F(Aux, ZeroSendsZAndEtalResetsGainAndHolder) {
  ToAux();
  Later(F(8));
  Later(F(2));
  s.keys().When(11, 1, "Any changes [Y/N] ", "y");
  s.keys().When(11, 27, "? ", "0.0312\r");
  Later(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  // Entering a new standard value sends nothing to the bridge; the single command comes from F8.
  EXPECT_EQ(CommandsFrom(4), (std::vector<std::string>{"Z"}));
  EXPECT_NEAR(Item(2), 0.0312, 1e-7);
  // The value takes the first 25 bytes, so comparing from there checks the name, bar and line end,
  // whatever number is passed to the formatter.
  EXPECT_EQ(Record(2).substr(25, 25), lib::FormatSettingsRecord(1, "ETAL").substr(25));
  // A new standard makes the old calibration meaningless, so the gain returns to 1 and the holder
  // to 0.
  EXPECT_EQ(Item(3), 1.0f);
  EXPECT_EQ(Item(4), 0.0f);
}

TEST_F(Aux, EtalAnsweredNoKeepsTheFileAndStillPauses) {
  const std::string before = ReadBytes("MANVI.SAV");
  ToAux();
  Later(F(2));
  s.keys().When(11, 1, "Any changes [Y/N] ", "n");
  Later(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  // Answering n must also leave gain and holder as they were, which comparing the whole file
  // covers.
  EXPECT_EQ(ReadBytes("MANVI.SAV"), before);
}

TEST_F(Aux, ServiceScreenHasNoAnisotropyTest) {
  LabelProbe probe(watching, "SERV");
  s.runtime().SetRenderer(&probe);
  AtMain(platform::Key::Service());
  s.keys().When(1, 31, "SERV", F(4));
  Later(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  // Labels are indexed from 0, so this is F4.
  EXPECT_EQ(probe.labels[3], " ");
  EXPECT_EQ(probe.labels[2], " Tbulk ");
  EXPECT_EQ(probe.labels[4], "Dircom");
  EXPECT_EQ(probe.labels[0], "Range ");
  EXPECT_EQ(CommandsFrom(4).size(), 0u) << "F4 sends nothing";
}

TEST_F(Aux, TerminalSendsLowerCaseQAndEndsOnUpperCaseQ) {
  AtMain(platform::Key::Service());
  s.keys().When(1, 31, "SERV", F(5));
  s.keys().When(10, 1, "Select mode", "D\r");
  s.keys().When(12, 1, "Select control command:", "q");
  Later(platform::Key::Char('Q'));
  Later(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  // The raw bytes are searched because case matters here, and they cover the whole run, including
  // what was sent before the terminal opened.
  const std::string written = port->Written();
  EXPECT_NE(written.find('q'), std::string::npos) << "q goes to the bridge";
  EXPECT_EQ(written.find('Q'), std::string::npos) << "Q ends the terminal";
}

TEST_F(Aux, BulkSeriesListsValidReadingsAndShowsOutOfRange) {
  SeenRenderer shown(watching);
  // Frames pass from once to shown and then to watching, so all three see the same screens.
  OnceRenderer once(shown);
  s.runtime().SetRenderer(&once);
  ToAux();
  Later(F(1));
  s.keys().When(6, 1, "New measurement of holder  [Y/N] ? ", "n");
  // Names are typed in lower case and listed in upper case. A q in place of the fourth name ends
  // the series.
  s.keys().When(14, 21, "  1", "a1\r");
  s.keys().When(15, 21, "  2", "a2\r");
  s.keys().When(16, 21, "  3", "a3\r");
  s.keys().When(17, 21, "  4", "q\r");
  Later(platform::Key::Char('n'));
  Later(CtrlQ());
  // The fault is added when the line for the second sample appears, so the first reading is
  // already done. The third is valid again and keeps number 3 in the list, leaving a gap at 2.
  once.When(15, 21, "  2",
            [this] { bridge.faults().Add(sim::InBandFault(lib::CODE_OUT_OF_RANGE, 2, "B")); });
  EXPECT_EQ(RunManvi(), 0);
  const std::string list = ReadBytes("BULK.TMP");
  EXPECT_EQ(list.find(arvik::BulkListHeader()), 0u);
  EXPECT_NE(list.find("  1       A1"), std::string::npos) << list;
  EXPECT_EQ(list.find("  2       A2"), std::string::npos) << list;
  EXPECT_NE(list.find("  3       A3"), std::string::npos) << list;
  EXPECT_TRUE(shown.Saw("OUT OF RANGE"));
  EXPECT_TRUE(shown.Saw("-----------------------------------------"));
}

TEST_F(Aux, BulkSeriesMeasuresTheHolderWithManvisRoutine) {
  SeenRenderer shown(watching);
  s.runtime().SetRenderer(&shown);
  ToAux();
  Later(F(1));
  s.keys().When(6, 1, "New measurement of holder  [Y/N] ? ", "y");
  s.keys().When(4, 1, "HOLDER measurement is repeated 3 times", " ");
  s.keys().When(23, 1, "--> Press <CR> to save the data and complete this routine ", "\r");
  s.keys().When(3, 1, "The holder susceptibility is ", "");
  Later(platform::Key::Char('q'));
  Later(platform::Key::Char('\r'));
  Later(platform::Key::Char('n'));
  Later(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_NEAR(Item(4), -7.97e-6, 0.05e-6);
  EXPECT_TRUE(shown.Saw("The holder susceptibility is "));
  // The searched text includes the start of the new value, so this rules out a title showing the
  // fresh result, not one showing an earlier value.
  EXPECT_FALSE(shown.Saw("The current holder susceptibility : -7.9")) << "no second title";
}

class AuxWithoutBridge : public Aux {
 protected:
  void SetUp() override {
    Aux::SetUp();
    // The settings written with -1 make the program run without a bridge. They are written after
    // the common set-up so that they are the ones in force.
    WriteSettings(ManviSettingsItems(-1));
  }
};

// Counts the times the refusal appears.
class RefusalCounter : public platform::Renderer {
 public:
  explicit RefusalCounter(platform::Renderer& inner) : inner_(inner) {}
  void Render(const platform::Screen& screen) override {
    const bool shows = screen.RowText(1, 5).rfind("No bridge is connected", 0) == 0;
    // Counts the change from not shown to shown, so a refusal that stays over several frames
    // counts once. Two refusals with no other frame between them would also count as one.
    if (shows && !showing_) ++count;
    showing_ = shows;
    inner_.Render(screen);
  }
  int count = 0;

 private:
  platform::Renderer& inner_;
  bool showing_ = false;
};

TEST_F(AuxWithoutBridge, BridgeFunctionsAreRefusedAndNothingIsWritten) {
  RefusalCounter refusals(watching);
  s.runtime().SetRenderer(&refusals);
  const std::string before = ReadBytes("MANVI.SAV");
  ToAux();
  // With no bridge there are no replies to wait for, so the keys are simply spaced 300 s apart.
  for (int key : {1, 3, 4, 8, 9}) Later(F(key));
  Later(platform::Key::Service());
  Later(F(1));
  Later(F(3));
  Later(F(5));
  Later(F(9));
  Later(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  // The port must not even be opened, which is stronger than sending no commands.
  EXPECT_TRUE(opened_port.empty());
  EXPECT_EQ(port, nullptr);
  EXPECT_EQ(ReadBytes("MANVI.SAV"), before);
  // F1 on the service screen is the range key; when it is refused, the range setting in memory
  // must stay unchanged too.
  EXPECT_EQ(program.shell.manual_range, 0);
  // Nine function keys are pressed on the two screens, and the check sets a lower bound, not an
  // exact count.
  EXPECT_GE(refusals.count, 7);
}

}  // namespace
}  // namespace manvi_test
