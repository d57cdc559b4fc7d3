// The older programs' parameter menus: their pages, the furnace's fixed Tmax ceiling and its
// three heating rates, the cryostat's legal Tmax against the text of its slot.

#include <gtest/gtest.h>

#include "iface/variant.h"
#include "lib/settings.h"
#include "temperature/parameter_menu.h"
#include "tests/temperature/stage_fixture.h"

namespace iface_test {
namespace {

using platform::Key;

// Runs the shared parameter menu as a stage on its own, with the temperature settings of one older
// program, and answers it from scripted keys. The keys have to be queued before Menu() is called,
// since each waits for its text at a given row and column while the menu runs. Afterwards the
// tests compare the resulting settings, the settings file and the page left on the screen.
class OlderMenu : public temperature_test::StageTest {
 protected:
  explicit OlderMenu(const iface::OlderProgramVariant& v) : StageTest(v.temperature) {}
  int Menu() {
    return RunStage([](auto& p) { temperature::ParameterMenu(p); });
  }
};

// The scripted keys wait for these texts with their blanks, at row 15 on the furnace page and row
// 13 on the shorter cryostat page.
constexpr const char* FURNACE_PROMPT = " Select Key F1...F5  ";
constexpr const char* CRYOSTAT_PROMPT = " Select Key  F1 , F2  or  F5  ";

class Tevik44Menu : public OlderMenu {
 protected:
  Tevik44Menu() : OlderMenu(iface::TEVIK44) {}
};
class Tevik44lMenu : public OlderMenu {
 protected:
  Tevik44lMenu() : OlderMenu(iface::TEVIK44L) {}
};
class Tevik45lMenu : public OlderMenu {
 protected:
  Tevik45lMenu() : OlderMenu(iface::TEVIK45L) {}
};

// Tmax 750 falls back to 700, rate 4 to 3, and both are written.
TEST_F(Tevik44Menu, FixedCeilingAndThreeRates) {
  s.keys().When(15, 1, FURNACE_PROMPT, Key::Function(1));
  s.keys().When(15, 6, "MAX. temperature", "750\r");
  // The corrected value has to appear at column 51 before Enter is sent, so this step also proves
  // that 750 became 700 on the screen.
  s.keys().When(15, 51, " 700 ", "\r");
  s.keys().When(16, 6, "min. temperature", "\r");
  s.keys().When(15, 1, FURNACE_PROMPT, Key::Function(3));
  s.keys().When(15, 6, "heating rate", "4\r");
  s.keys().When(15, 51, " 3 ", "\r");
  s.keys().When(15, 1, FURNACE_PROMPT, Key::Char(27));
  s.keys().When(15, 1, FURNACE_PROMPT, "?");
  EXPECT_EQ(Menu(), 0) << s.Dump();
  EXPECT_EQ(result.settings.tmax, 700);
  EXPECT_EQ(result.settings.heat_rate, 3);
  // Items 4 and 6 must hold the corrected numbers, not the typed 750 and 4.
  EXPECT_EQ(Record(4), lib::FormatSettingsRecord(700, "TEMPMAX"));
  EXPECT_EQ(Record(6), lib::FormatSettingsRecord(3, "HEAT RATE"));
  const char* rows[] = {
      " *** Program  TEVIK44 ***",
      "",
      " Purpose :",
      " Measurement  of  high  temperature  dependence",
      " of susceptibility using BXM-4 and TQ-4 furnace",
      "",
      " F1  MAX. temperature [50 to 700 deg Celsius] :    700",
      " F1  min. temperature [40 to 100 deg Celsius] :    40",
      " F2  y axis min. susceptibility [SI]          :    0",
      " F2  y axis MAX. susceptibility [SI]          :    0",
      " F3  heating rate [slow=1 medium=2 fast=3]    :    3",
      " F4  linger at tempmax [0 to 20 minutes]      :    0",
      " F5  CONTINUE",
  };
  // Padding to 80 columns makes the comparison cover the whole row, so leftovers of the questions
  // would show. A text in the table must not exceed 80 characters, or the unsigned subtraction
  // wraps round.
  for (int row = 1; row <= 13; ++row) {
    const std::string text = rows[row - 1];
    EXPECT_SCREEN_ROW(screen(), row, 1, text + std::string(80 - text.size(), ' '));
  }
}

// -100 is refused although the slot names -192; the line then shows 0. Tmax is not written.
TEST_F(Tevik44lMenu, TmaxRangeStaysMinusTenToForty) {
  // Taken before the menu runs, so that the comparison at the end covers the whole file and not
  // just the Tmax record.
  const std::string before = SettingsBytes();
  s.keys().When(13, 1, CRYOSTAT_PROMPT, Key::Function(1));
  s.keys().When(13, 6, "MAX. temperature", "-100\r");
  s.keys().When(13, 51, " 0 ", "\r");
  s.keys().When(13, 1, CRYOSTAT_PROMPT, "?");
  EXPECT_EQ(Menu(), 0) << s.Dump();
  EXPECT_TRUE(seen.Saw(" #### Illegal value "));
  EXPECT_EQ(result.settings.tmax, 0);
  EXPECT_EQ(SettingsBytes(), before);
  // The slot texts are cut to the 50 characters of a slot.
  EXPECT_SCREEN_ROW(screen(), 7, 1, " F1  MAX. temperature [-192 to ambient temperature 0 ");
  EXPECT_SCREEN_ROW(screen(), 1, 1, " *** Program  TEVIK44L  *** ");
}

// No item is changed here, so the limits shown are those the menu started with.
TEST_F(Tevik45lMenu, PageTexts) {
  s.keys().When(13, 1, CRYOSTAT_PROMPT, "?");
  EXPECT_EQ(Menu(), 0) << s.Dump();
  EXPECT_SCREEN_ROW(screen(), 4, 1, " Measurement  of low temperature dependence ");
  EXPECT_SCREEN_ROW(screen(), 5, 1, " of susceptibility  using  BXM-4  and  TQ-5 ");
  // With -10 in place of -192 the text is one character shorter: the closing bracket is character
  // 50 and still fits. The value follows from column 51, where 20 has a blank in the sign place
  // and -190 its minus.
  EXPECT_SCREEN_ROW(screen(), 7, 1, " F1  MAX. temperature [-10 to ambient temperature] 20 ");
  EXPECT_SCREEN_ROW(screen(), 8, 1, " F1  min. temperature  is not selectable          -190 ");
}

}  // namespace
}  // namespace iface_test
