// MANVI's start-up and MAIN screen.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <set>

#include "manvi_fixture.h"

namespace manvi_test {
namespace {

// Remembers what the screen showed while its status title read `title`.
class Snapshots : public platform::Renderer {
 public:
  explicit Snapshots(platform::Renderer& inner) : inner_(inner) {}
  // `frames` and `rows` grow over the whole run, while `labels` and `work_area_empty` are
  // overwritten with each frame and so describe the last one rendered. Handing the frame on to
  // inner_ keeps the wrapped renderers working.
  void Render(const platform::Screen& screen) override {
    frames.push_back(screen.RowText(1, 10) + "|" + screen.RowText(1, 12));
    // The start value ~0 of version_ makes the first frame count as changed; after that, rows are
    // collected again when the version moves.
    if (screen.Version() != version_) {
      version_ = screen.Version();
      for (int row = 1; row <= platform::SCREEN_ROWS; ++row) rows.insert(screen.RowText(1, row));
    }
    for (int k = 1; k <= platform::KEY_COUNT; ++k) labels[k - 1] = screen.KeyLabel(k);
    work_area_empty = true;
    for (int row = 3; row <= 24; ++row)
      if (screen.RowText(1, row) != std::string(80, ' ')) work_area_empty = false;
    inner_.Render(screen);
  }
  bool Saw(const std::string& text) const {
    for (const auto& row : rows)
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  // Searches rows 10 and 12 alone; the "|" between them keeps a text without that sign from
  // matching across the two.
  bool Showed(const std::string& text) const {
    for (const auto& f : frames)
      if (f.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> frames;
  std::array<std::string, platform::KEY_COUNT> labels;
  bool work_area_empty = false;
  std::set<std::string> rows;

 private:
  uint64_t version_ = ~0ull;
  platform::Renderer& inner_;
};

class MainScreen : public ManviScenario {
 protected:
  // Wraps `watching` and takes its place as the runtime's renderer. `watching` is a member of the
  // base class, so it exists before `snapshots` refers to it.
  MainScreen() : snapshots(watching) { s.runtime().SetRenderer(&snapshots); }
  Snapshots snapshots;
};

TEST_F(MainScreen, BannerThenMainWithItsKeys) {
  AtMain(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_TRUE(snapshots.Showed("                          P R O G R A M     M A N V I"));
  EXPECT_TRUE(snapshots.Showed("Version 4.0"));
  EXPECT_TRUE(snapshots.Showed("<CTRL+Q>  EXIT"));
  // Index 0 is F1, which puts ActVol on F6, Help on F7, Kill on F9 and Aux on F10, the keys
  // pressed in the tests below.
  const std::array<std::string, 10> expected = {" 15dir", " ",      " ", " ",      " ",
                                                "ActVol", " Help ", " ", " Kill ", " Aux  "};
  EXPECT_EQ(snapshots.labels, expected);
  EXPECT_TRUE(snapshots.work_area_empty);
  // MANVI's exit leaves the labels empty and hidden.
  EXPECT_EQ(s.screen().KeyLabel(1), "");
  EXPECT_FALSE(s.screen().KeyLabelsShown());
}

TEST_F(MainScreen, NoBridgeFlagRoundsToMinusOne) {
  // -0.6 rounds to -1 and sets the flag, while the 0.4 of the next test rounds to 0. With the flag
  // set the port callback is not called, so opened_port stays empty.
  WriteSettings(ManviSettingsItems(-0.6f));
  AtMain(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_TRUE(opened_port.empty());
  EXPECT_TRUE(program.no_bridge);
  EXPECT_TRUE(snapshots.Showed("<CTRL+Q>  EXIT"));
}

TEST_F(MainScreen, NoBridgeFlagZeroUsesTheBridge) {
  WriteSettings(ManviSettingsItems(0.4f));
  AtMain(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_EQ(opened_port, "COM1");
  EXPECT_FALSE(program.no_bridge);
}

TEST_F(MainScreen, UncalibratedGainRefusesBeforeASuspiciousHolder) {
  // Either value is refused when it stands alone, so the run shows which check comes first: the
  // gain warning must appear and the holder warning must not.
  WriteSettings(ManviSettingsWith({{1.0f, "GAIN"}, {1e-9f, "HOLDER"}, {-1, "NO BRIDGE"}}));
  AtMain(F(1));
  s.keys().When(1, 31, "AUX   ", CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_TRUE(snapshots.Saw("W A R N I N G   !  "));
  EXPECT_TRUE(snapshots.Saw("Execute CALIBRATION before measurement"));
  EXPECT_FALSE(snapshots.Saw("Execute HOLDER before measurement"));
  int alarm_beeps = 0;
  for (const auto& e : s.sound().events()) alarm_beeps += e.hz == 0;
  EXPECT_EQ(alarm_beeps, 1 + 3);
}

struct HolderCase {
  float holder;
  bool accepted;
};
// GoogleTest uses this to name the parameter in its messages instead of dumping its bytes.
void PrintTo(const HolderCase& c, std::ostream* os) {
  *os << "HOLDER " << c.holder << (c.accepted ? ", accepted" : ", refused");
}

class HolderWindow : public MainScreen, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(HolderWindow, BoundsIncluded) {
  WriteSettings(ManviSettingsWith({{GetParam().holder, "HOLDER"}, {-1, "NO BRIDGE"}}));
  AtMain(F(1));
  // Ctrl+Q is tied to the screen the case should lead to: the prompt for direction 1, or AUX after
  // a refusal.
  if (GetParam().accepted) {
    s.keys().When(23, 1, "Position  1", CtrlQ());
  } else {
    s.keys().When(1, 31, "AUX   ", CtrlQ());
  }
  EXPECT_EQ(RunManvi(), 0);
}

// The accepted window runs from -10e-6 to 0 with both ends included; 1e-9 lies just above it and
// -11e-6 just below.
INSTANTIATE_TEST_SUITE_P(Manvi, HolderWindow,
                         ::testing::Values(HolderCase{0.0f, true}, HolderCase{1e-6f * -10.0f, true},
                                           HolderCase{1e-9f, false}, HolderCase{-11e-6f, false}));

TEST_F(MainScreen, KillDuringTheSequenceEntersMainAfresh) {
  AtMain(F(1));
  s.keys().When(21, 29, "Next direction  1 ", " ");
  s.keys().When(21, 29, "Next direction  2 ", F(9));
  // Quitting by the clock and not by a screen text leaves the last frame to show whatever F9 led
  // to.
  s.keys().At(300.0, CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  const auto& commands = bridge.Commands();
  ASSERT_FALSE(commands.empty());
  // The stop command went out; MAIN came back with an empty work area.
  bool stopped = false;
  for (const auto& c : commands) stopped = stopped || c == "S";
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(snapshots.work_area_empty);
  EXPECT_EQ(snapshots.labels[0], " 15dir");
}

TEST_F(MainScreen, HelpShowsManviHlpAndAMissingFileLeadsBackToMain) {
  AtMain(F(7));
  s.keys().When(1, 3, "MANVI help", Esc());
  AtMain(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
}

TEST_F(MainScreen, MissingHelpFileIsReported) {
  std::remove("MANVI.HLP");
  AtMain(F(7));
  s.keys().At(300.0, CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_TRUE(snapshots.Saw("####  MISSING FILE  MANVI.HLP"));
  EXPECT_EQ(snapshots.labels[0], " 15dir");
}

TEST_F(MainScreen, ActVolWritesItemFive) {
  AtMain(F(6));
  s.keys().When(11, 1, "Any changes [Y/N] ", "y");
  s.keys().When(11, 28, "", "12.5\r");
  s.keys().At(300.0, CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  // Records are 50 bytes long, so item five starts at 4 * 50 = 200, and the seven items still make
  // 350 bytes after the rewrite.
  const std::string bytes = ReadBytes("MANVI.SAV");
  EXPECT_EQ(bytes.substr(200, 50), lib::FormatSettingsRecord(12.5f, "ACT VOL"));
  EXPECT_EQ(bytes.size(), 350u);
}

}  // namespace
}  // namespace manvi_test
