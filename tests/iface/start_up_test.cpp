// Start-up of the four older programs against the simulated interface unit: banner, set-up,
// initialisation and cooling test, the parameter menu, the dialog and the curve screen.

#include <gtest/gtest.h>

#include "older_fixture.h"
#include "sim/faults.h"

namespace iface_test {
namespace {

class StartUp : public OlderTest, public ::testing::WithParamInterface<Program> {
 protected:
  StartUp() : OlderTest(GetParam()) {}
};

TEST_P(StartUp, ReachesTheCurveScreenAndLeavesWithF10) {
  struct Expect {
    const char* banner;
    int column;
    const char* menu_title;
  };
  const std::string name = GetParam().name;
  const Expect e =
      name == "Tevik45l"
          ? Expect{"P R O G R A M   T E V I K  4 5 L", 23, " *** Program  TEVIK45L  ***"}
      : name == "Tevik44l"
          ? Expect{"P R O G R A M   T E V I K  4 4 L", 23, " *** Program  TEVIK44L  ***"}
      : name == "Tevik44"
          ? Expect{"P R O G R A M   T E V I K  4 4", 24, " *** Program  TEVIK44 ***"}
          : Expect{"P R O G R A M   T E V I K  4 5", 24, " *** Program  TEVIK45  ***"};
  bool banner = false, menu = false;
  eyes.watch = [&](const platform::Screen& screen) {
    if (screen.RowText(screen.ShownPage(), 10).find(e.banner) == std::size_t(e.column - 1))
      banner = true;
    if (screen.RowText(screen.ShownPage(), 1).rfind(e.menu_title, 0) == 0) menu = true;
  };
  AnswerDialog("run1", 'F');
  PressWhenLabel(10, " EXIT ");
  EXPECT_EQ(Run(), 0) << s.Dump();
  EXPECT_TRUE(banner);
  EXPECT_TRUE(menu);
  EXPECT_EQ(opened_line.baud, 300);
  EXPECT_EQ(opened_line.parity, 'E');
  EXPECT_EQ(opened_line.data_bits, 7);
  const auto lines = CurveLines("run1");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 16), "  TEMP    TSUSC ");
  const auto& c = unit.Commands();
  const bool tq4 = name == "Tevik44l" || name == "Tevik44";
  EXPECT_EQ(c.front(), tq4 ? "=S" : "t");
  EXPECT_EQ(Count("C") > 0, name != "Tevik44l") << "TEVIK44L tests the cooling only after E8";
  EXPECT_EQ(Count("Y") > 0, name == "Tevik45l") << "only TEVIK45L checks for the cryostat";
  EXPECT_EQ(Count("B"), 0);
  EXPECT_EQ(Count("Z"), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, StartUp, ::testing::ValuesIn(PROGRAMS),
                         [](const auto& info) { return std::string(info.param.name); });

// Each reads the newer program's settings file of its unit; without it the program ends before
// the port opens, and standard error says where it looked.
TEST_P(StartUp, MissingSharedSettingsFileIsNamedOnStandardError) {
  const std::string file(Variant().settings_file_name);
  EXPECT_EQ(file, Cryostat() ? "TEVIKL.SAV" : "TEVIK.SAV");
  std::filesystem::remove(file);
  s.keys().At(100, platform::Key::Char(13));
  EXPECT_EQ(Run(), 1);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "####  MISSING FILE  " + file);
  EXPECT_TRUE(unit.Commands().empty());
  EXPECT_EQ(s.ExitNote(), file + " not found in " + std::filesystem::current_path().string() +
                              " (" + std::string(Variant().program_name) +
                              " runs in a laboratory directory holding " + file +
                              " and tmsre.fon)");
}

}  // namespace
}  // namespace iface_test

namespace iface_test {
namespace {

class Tq4StartUp : public OlderTest {
 protected:
  explicit Tq4StartUp(std::string_view name)
      : OlderTest(name == "Tevik44l" ? PROGRAMS[1] : PROGRAMS[2]) {}
  std::vector<std::string> Dialogue() const {
    std::vector<std::string> d;
    for (const auto& c : unit.Commands())
      if (c.rfind("=C", 0) == 0) d.push_back(c);
    return d;
  }
  // Runs to the menu and ends there with Ctrl+Q, or answers a fatal screen.
  int RunToMenu() {
    s.keys().When(25, 1, "F1:temp", platform::Key::Char(17));
    return Run();
  }
};

struct SettingCase {
  const char* program;
  bool on_at_start;
  bool stuck;
  std::vector<std::string> dialogue;
  int exit_code;
  const char* text;
  const char* first_answer = nullptr;  // a garbled answer to the first "=C"
};

class CoolingSetting : public Tq4StartUp, public ::testing::WithParamInterface<SettingCase> {
 protected:
  CoolingSetting() : Tq4StartUp(GetParam().program) {}
};

// The "=C" dialogue: already right ("N"), needs switching ("Y"), refuses to switch (fatal).
TEST_P(CoolingSetting, DialogueWithTheTq4) {
  const SettingCase& c = GetParam();
  unit.bench().cooling_test_on = c.on_at_start;
  unit.bench().cooling_test_stuck = c.stuck;
  if (c.first_answer) unit.faults().Add(sim::ReplyFault(c.first_answer, "=C"));
  bool seen = false;
  eyes.watch = [&](const platform::Screen& screen) {
    for (int row = 1; row <= 25; ++row)
      if (screen.RowText(screen.ShownPage(), row).find(c.text) != std::string::npos) seen = true;
  };
  if (c.exit_code != 0) s.keys().When(1, 55, "< CR > abort program", "\r");
  EXPECT_EQ(RunToMenu(), c.exit_code) << s.Dump();
  EXPECT_EQ(Dialogue(), c.dialogue);
  EXPECT_TRUE(seen) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoolingSetting,
    ::testing::Values(
        SettingCase{
            "Tevik44l", true, false, {"=C", "=C Y", "=C", "=C N"}, 0, "Cooling test is OFF"},
        SettingCase{
            "Tevik44l", false, false, {"=C", "=C N", "=C", "=C N"}, 0, "Cooling test is OFF"},
        SettingCase{"Tevik44l", true, true, {"=C", "=C Y", "=C"}, 1, "F A T A L  E R R O R"},
        SettingCase{"Tevik44", true, false, {"=C", "=C N", "=C", "=C N"}, 0, "Cooling test is ON"},
        SettingCase{"Tevik44", false, false, {"=C", "=C Y", "=C", "=C N"}, 0, "Cooling test is ON"},
        // Only the other setting is answered "Y": a garbled first answer leaves it with "N".
        SettingCase{
            "Tevik44l", false, false, {"=C", "=C N", "=C", "=C N"}, 0, "Cooling test is OFF", "XX"},
        SettingCase{
            "Tevik44", true, false, {"=C", "=C N", "=C", "=C N"}, 0, "Cooling test is ON", "XX"}));

class Tq4Rows : public Tq4StartUp, public ::testing::WithParamInterface<const char*> {
 protected:
  Tq4Rows() : Tq4StartUp(GetParam()) {}
};

// The cooling-test text ends its line: the initialisation text stands on the row below it, and
// the READY text is written over the initialisation text.
TEST_P(Tq4Rows, SettingTextEndsItsLineAndReadyCoversTheInitialisation) {
  const std::string setting =
      std::string(GetParam()) == "Tevik44l" ? "Cooling test is OFF" : "Cooling test is ON";
  int setting_row = 0, init_row = 0, ready_row = 0;
  eyes.watch = [&](const platform::Screen& screen) {
    for (int row = 1; row <= 24; ++row) {
      const std::string text = screen.RowText(screen.ShownPage(), row);
      if (text.rfind(setting, 0) == 0) {
        setting_row = row;
        EXPECT_EQ(text.find_first_not_of(' ', setting.size()), std::string::npos) << text;
      }
      if (text.rfind("Initialization of TQ-4 in progress ...   (timeout 20 sec)", 0) == 0)
        init_row = row;
      if (text.rfind("** TQ-4 READY", 0) == 0) ready_row = row;
    }
  };
  EXPECT_EQ(RunToMenu(), 0) << s.Dump();
  EXPECT_EQ(setting_row, 4);
  EXPECT_EQ(init_row, setting_row + 1);
  EXPECT_EQ(ready_row, init_row);
}

INSTANTIATE_TEST_SUITE_P(Programs, Tq4Rows, ::testing::Values("Tevik44l", "Tevik44"),
                         [](const auto& info) { return std::string(info.param); });

class Tevik44lStartUp : public Tq4StartUp {
 protected:
  Tevik44lStartUp() : Tq4StartUp("Tevik44l") {}
};

// An "E8" to the interface test starts TEVIK44L's cooling test: five OKs in a row, a beep at
// each, then the parameter menu without the initialisation steps not yet done.
TEST_F(Tevik44lStartUp, BadCoolingToTheInterfaceTestRunsTheCoolingTest) {
  unit.faults().Add(sim::MakeFault(sim::FaultKind::BadCooling, "-"));
  bool shown = false;
  eyes.watch = [&](const platform::Screen& screen) {
    if (screen.RowText(screen.ShownPage(), 2).find("You can switch OFF cooling system") == 39)
      shown = true;
  };
  EXPECT_EQ(RunToMenu(), 0) << s.Dump();
  EXPECT_EQ(Count("C"), 5);
  EXPECT_EQ(Count("*"), 0) << "the initialisation is skipped";
  EXPECT_TRUE(shown);
  long beeps = 0;
  for (const auto& e : s.sound().events()) beeps += e.hz == 0;
  EXPECT_GE(beeps, 6) << "one for the bad reply, one for each OK";
}

}  // namespace
}  // namespace iface_test
