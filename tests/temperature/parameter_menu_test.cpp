/*
 * Drives ParameterMenu with scripted keys for the TEVIK and TEVIKL variants and checks what the
 * operator sees and what the menu leaves behind. A test queues its answers first, each tied to a
 * screen row, a column and the text expected there, because Menu() then plays the whole dialogue
 * through in one call. Afterwards the test compares the program state in result, the stored
 * settings records, the screen and the count of beeps. Tests that need another starting state set
 * prepare before that call.
 */
#include "temperature/parameter_menu.h"

#include <gtest/gtest.h>

#include "lib/settings.h"
#include "tests/temperature/stage_fixture.h"

namespace temperature_test {
namespace {

using platform::Key;
using temperature::ParameterMenu;

// GoogleTest builds a fixture without arguments, so the variant is fixed in the constructor and
// each variant has a fixture of its own.
class TevikMenu : public StageTest {
 protected:
  TevikMenu() : StageTest(temperature::TEVIK_VARIANT) {}
  int Menu() {
    return RunStage([](auto& p) { ParameterMenu(p); });
  }
};

class TeviklMenu : public StageTest {
 protected:
  TeviklMenu() : StageTest(temperature::TEVIKL_VARIANT) {}
  int Menu() {
    return RunStage([](auto& p) { ParameterMenu(p); });
  }
};

// The prompt sits below a page of different length in each variant: row 15 here, row 13 for
// TEVIKL. With a run active it moves to row 1.
constexpr const char* TEVIK_PROMPT = " Select Key F1...F5  ";
constexpr const char* TEVIKL_PROMPT = " Select Key  F1 , F2  or  F5  ";

TEST_F(TevikMenu, FullPage) {
  s.keys().When(15, 1, TEVIK_PROMPT, Key::Function(5));
  EXPECT_EQ(Menu(), 0);
  const char* rows[] = {
      " *** Program  TEVIK  ***",
      "",
      " Purpose :",
      " Measurement  of temperature dependence",
      " of susceptibility using BXM-5 and TQ-5",
      "",
      " F1  MAX. temperature [50 to 700 deg Celsius]      700",
      " F1  min. temperature [40 to 100 deg Celsius]      40",
      " F2  y axis min. susceptibility [SI]               0",
      " F2  y axis MAX. susceptibility [SI]               0",
      " F3  heating rate [1=slow 2=medium 3=fast 4=extra] 2",
      " F4  linger at tempmax [0 to 20 minutes]           0",
      " F5  CONTINUE",
      "",
      " Select Key F1...F5",
  };
  // Screen rows count from 1 and the array from 0. Padding to 80 columns makes leftover characters
  // to the right of a text fail the check. A row text must not exceed 80 characters, or the
  // unsigned subtraction wraps.
  for (int row = 1; row <= 15; ++row) {
    std::string text = rows[row - 1];
    EXPECT_SCREEN_ROW(screen(), row, 1, text + std::string(80 - text.size(), ' '));
  }
  EXPECT_SCREEN_ROW(screen(), 25, 1, "F1:temp  F2:susc  F3:heat  F4:ling  F5:CONT ");
  EXPECT_EQ(screen().ViewTop(), 1);
  // The view ends at row 23, which leaves the key labels on row 25 outside it.
  EXPECT_EQ(screen().ViewBottom(), 23);
}

TEST_F(TeviklMenu, FullPageAndItsTmax) {
  // 41 is refused and the line then shows 0, which Enter accepts; Tmax is not written.
  const std::string before = SettingsBytes();
  s.keys().When(13, 1, TEVIKL_PROMPT, Key::Function(1));
  s.keys().When(13, 6, "MAX. temperature", "41\r");
  s.keys().When(13, 51, " 0 ", "\r");
  // "?" stands for F5: the characters ";" to "?" (codes 59 to 63) serve as F1 to F5.
  s.keys().When(13, 1, TEVIKL_PROMPT, "?");
  EXPECT_EQ(Menu(), 0);
  EXPECT_TRUE(seen.Saw(" #### Illegal value "));
  EXPECT_EQ(result.settings.tmax, 0);
  EXPECT_EQ(SettingsBytes(), before);
  EXPECT_SCREEN_ROW(screen(), 1, 1, " *** Program  TEVIKL  *** ");
  EXPECT_SCREEN_ROW(screen(), 7, 1, " F1  MAX. temperature [ -10 C to ambient temp.] :  0 ");
  EXPECT_SCREEN_ROW(screen(), 8, 1, " F1  min. temperature is not selectable         : -190 ");
  EXPECT_SCREEN_ROW(screen(), 11, 1, " F5  CONTINUE ");
  EXPECT_SCREEN_ROW(screen(), 25, 1, "F1:temp  F2:susc                    F5:CONT ");
  // Two beeps for the refusal.
  EXPECT_EQ(s.sound().events().size(), 2u);
}

TEST_F(TevikMenu, TmaxThenTminWithFallBacksAndWrites) {
  s.keys().When(15, 1, TEVIK_PROMPT, ";");  // ";" is F1
  s.keys().When(15, 6, "MAX. temperature", "750\r");
  // 750 is above the limit of 700, so the entry field at column 51 shows 700 again and takes a
  // second answer.
  s.keys().When(15, 51, " 700 ", "100\r");
  s.keys().When(16, 6, "min. temperature", "100\r");  // not below Tmax
  s.keys().When(16, 51, " 40 ", "\r");
  s.keys().When(15, 1, TEVIK_PROMPT, Key::Char(27));  // Esc draws the page again
  s.keys().When(15, 1, TEVIK_PROMPT, "?");
  EXPECT_EQ(Menu(), 0);
  EXPECT_EQ(result.settings.tmax, 100);
  EXPECT_EQ(result.settings.tmin, 40);
  EXPECT_EQ(Record(4), lib::FormatSettingsRecord(100, "TEMPMAX"));
  EXPECT_EQ(Record(5), lib::FormatSettingsRecord(40, "TEMPMIN"));
  EXPECT_EQ(result.rate_change_temperature, 80);  // 40 + 0.7 x 60 = 82 -> 8.2 -> 8
  EXPECT_SCREEN_ROW(screen(), 7, 1, " F1  MAX. temperature [50 to 700 deg Celsius]      100 ");
}

TEST_F(TevikMenu, EnterAloneKeepsEveryValue) {
  const std::string before = SettingsBytes();
  s.keys().When(15, 1, TEVIK_PROMPT, Key::Function(1));
  s.keys().When(15, 6, "MAX.", "\r");
  s.keys().When(16, 6, "min.", "\r");
  s.keys().When(15, 1, TEVIK_PROMPT, Key::Function(2));
  s.keys().When(15, 6, "y axis min.", "\r");
  s.keys().When(16, 6, "y axis MAX.", "\r");
  s.keys().When(15, 1, TEVIK_PROMPT, Key::Function(4));
  s.keys().When(15, 6, "linger", "\r");
  s.keys().When(15, 1, TEVIK_PROMPT, Key::Function(5));
  EXPECT_EQ(Menu(), 0);
  EXPECT_EQ(result.settings.tmax, 700);
  EXPECT_EQ(result.settings.tmin, 40);
  EXPECT_EQ(result.y_axis_max, 0);
  EXPECT_EQ(SettingsBytes(), before);  // the same values written over themselves
  // Keeping a value with Enter does not count as a refusal, so nothing beeps.
  EXPECT_TRUE(s.sound().events().empty());
}

struct AxisCase {
  const char* min;
  const char* max;
  bool legal;
  // Read for legal pairs only; a refused pair is checked against the values of its second entry.
  float y_min, y_max;
};

class TevikAxisPair : public TevikMenu, public ::testing::WithParamInterface<AxisCase> {};

// The limits are judged as a pair, so a bad minimum is noticed only after the maximum is in. The
// second round therefore starts at the minimum's field.
TEST_P(TevikAxisPair, TestedAfterBothEntries) {
  const AxisCase& c = GetParam();
  s.keys().When(15, 1, TEVIK_PROMPT, Key::Function(2));
  s.keys().When(15, 6, "y axis min.", std::string(c.min) + "\r");
  s.keys().When(16, 6, "y axis MAX.", std::string(c.max) + "\r");
  if (!c.legal) {
    // Both fall back to 0 and are asked again from the first.
    s.keys().When(15, 51, " 0 ", "5E-05\r");
    s.keys().When(16, 6, "y axis MAX.", "2E-04\r");
  }
  s.keys().When(15, 1, TEVIK_PROMPT, Key::Function(5));
  EXPECT_EQ(Menu(), 0);
  EXPECT_EQ(seen.Saw(" #### Invalid y axis parameters"), !c.legal);
  EXPECT_FLOAT_EQ(result.y_axis_min, c.legal ? c.y_min : 5e-5f);
  EXPECT_FLOAT_EQ(result.y_axis_max, c.legal ? c.y_max : 2e-4f);
  // A refused pair gives three beeps, where a refused single value gives two.
  EXPECT_EQ(s.sound().events().size(), c.legal ? 0u : 3u);
}

// 0 and 0 is legal although the limits are equal. In the last case "2E-05 SI" reads as 2E-05 and
// "junk" as 0, so the minimum lies above the maximum.
INSTANTIATE_TEST_SUITE_P(Cases, TevikAxisPair,
                         ::testing::Values(AxisCase{"5E-05", "2E-04", true, 5e-5f, 2e-4f},
                                           AxisCase{"-2E-05", "2E-05", true, -2e-5f, 2e-5f},
                                           AxisCase{"0", "0", true, 0, 0},
                                           AxisCase{"2E-05", "-2E-05", false, 0, 0},
                                           // the number at the start of the text, else 0
                                           AxisCase{"2E-05 SI", "junk", false, 0, 0}));

TEST_F(TevikMenu, RefusedPairFallsBackToZero) {
  s.keys().When(15, 1, TEVIK_PROMPT, Key::Function(2));
  s.keys().When(15, 6, "y axis min.", "2E-04\r");
  s.keys().When(16, 6, "y axis MAX.", "5E-05\r");
  // Enter accepts both zeros, and since 0 with 0 is a legal pair the menu goes on.
  s.keys().When(15, 51, " 0 ", "\r");
  s.keys().When(16, 51, " 0 ", "\r");
  s.keys().When(15, 1, TEVIK_PROMPT, Key::Function(5));
  EXPECT_EQ(Menu(), 0);
  EXPECT_EQ(result.y_axis_min, 0);
  EXPECT_EQ(result.y_axis_max, 0);
  EXPECT_SCREEN_ROW(screen(), 9, 1, " F2  y axis min. susceptibility [SI]               0 ");
}

TEST_F(TevikMenu, RateFourHasItsEditorAndIsNotWritten) {
  const std::string item6 = Record(6);
  s.keys().When(15, 1, TEVIK_PROMPT, Key::Function(3));
  s.keys().When(15, 6, "heating rate", "4\r");
  // The limit is Tmax less 20: 700 - 20 = 680. The offered value is 40 + 0.7 x 660 = 502, taken to
  // the nearest ten: 500. 681 is just over the limit, and 40 equals Tmin.
  s.keys().When(16, 51, "( max. 680 ) 500 ", "681\r");
  s.keys().When(16, 51, "( max. 680 ) 500 ", "40\r");
  s.keys().When(16, 51, "( max. 680 ) 500 ", "600\r");
  s.keys().When(15, 1, TEVIK_PROMPT, Key::Function(5));
  EXPECT_EQ(Menu(), 0);
  EXPECT_EQ(result.settings.heat_rate, 4);
  EXPECT_EQ(result.rate_change_temperature, 600);
  // Rate 4 stays in the program state only; the stored record keeps its former rate.
  EXPECT_EQ(Record(6), item6);
  EXPECT_SCREEN_ROW(screen(), 11, 1, " F3  heating rate [1=slow 2=medium 3=fast 4=extra] 4 / 600 ");
  EXPECT_EQ(s.sound().events().size(), 4u);  // two refusals
}

// With Tmax 100 the limit would be 80, below Tmin 90, so no entry is possible. The menu reports
// this and returns to its prompt without opening the editor on row 16.
TEST_F(TevikMenu, NoRateChangeTemperatureWithinTwentyDegrees) {
  prepare = [](temperature::TemperatureProgram& p) {
    p.settings.tmax = 100;
    p.settings.tmin = 90;
    // Starting from 0 shows that the 100 expected below was computed, not left over.
    p.rate_change_temperature = 0;
  };
  s.keys().When(15, 1, TEVIK_PROMPT, Key::Function(3));
  s.keys().When(15, 6, "heating rate", "4\r");
  s.keys().When(15, 1, TEVIK_PROMPT, Key::Function(5));
  EXPECT_EQ(Menu(), 0);
  EXPECT_TRUE(seen.Saw(" #### No legal value"));
  EXPECT_EQ(result.rate_change_temperature, 100);  // computed: 90 + 7 = 97 -> 10 x 10
}

// The low ceiling leaves no value from 50 upwards, so F1 asks for nothing and the next key is read
// at the main prompt. Tmax keeps its 700 and no record changes.
TEST_F(TevikMenu, NoTmaxBelowTheLowerBound) {
  prepare = [](temperature::TemperatureProgram& p) { p.settings.temp_ceiling = 0.4f; };
  const std::string before = SettingsBytes();
  s.keys().When(15, 1, TEVIK_PROMPT, Key::Function(1));
  s.keys().When(15, 1, TEVIK_PROMPT, Key::Function(5));
  EXPECT_EQ(Menu(), 0);
  EXPECT_TRUE(seen.Saw(" #### No legal value"));
  EXPECT_EQ(result.settings.tmax, 700);
  EXPECT_EQ(SettingsBytes(), before);
}

// The TEVIKL prompt names only F1, F2 and F5, yet F3 and F4 still open their editors and store
// records 6 and 7.
TEST_F(TeviklMenu, UnofferedKeysWriteTheirItems) {
  s.keys().When(13, 1, TEVIKL_PROMPT, Key::Function(3));
  s.keys().When(13, 51, " 3 ", "2\r");
  s.keys().When(13, 1, TEVIKL_PROMPT, ">");  // F4
  // 0 is a legal linger time, so a value wrapped to 16 bits would pass unnoticed. 21 then tests
  // the first value past the limit of 20.
  s.keys().When(13, 51, " 0 ", "65536\r");   // refused, never wrapped to 0
  s.keys().When(13, 51, " 0 ", "21\r");
  s.keys().When(13, 51, " 0 ", "20\r");
  s.keys().When(13, 1, TEVIKL_PROMPT, Key::Function(5));
  EXPECT_EQ(Menu(), 0);
  EXPECT_EQ(Record(6), lib::FormatSettingsRecord(2, "HEAT RATE"));
  EXPECT_EQ(Record(7), lib::FormatSettingsRecord(20, "LINGER"));
  EXPECT_EQ(s.sound().events().size(), 4u);
}

class TevikKeyBar : public TevikMenu, public ::testing::WithParamInterface<float> {};

// With a run active the menu works in rows 1 and 2 and returns after one edit, without F5. A
// redraw is requested only above one point: 0 and 1 give 0, 2 gives 1.
TEST_P(TevikKeyBar, OneEditAndTheRedrawRequest) {
  const float points = GetParam();
  prepare = [points](temperature::TemperatureProgram& p) {
    p.run_active = 1;
    p.point_count = points;
  };
  s.keys().When(1, 1, TEVIK_PROMPT, Key::Function(2));
  s.keys().When(1, 6, "y axis min.", "5E-05\r");
  s.keys().When(2, 6, "y axis MAX.", "2E-04\r");
  EXPECT_EQ(Menu(), 0);  // one edit, then back
  EXPECT_EQ(result.redraw_request, points > 1 ? 1 : 0);
  EXPECT_TRUE(seen.Saw("F1:temp  F2:susc  F3:heat  F4:ling  F5:CONT"));
  EXPECT_EQ(screen().ViewTop(), 1);
  EXPECT_EQ(screen().ViewBottom(), 2);
}

INSTANTIATE_TEST_SUITE_P(Points, TevikKeyBar, ::testing::Values(0.0f, 1.0f, 2.0f));

}  // namespace
}  // namespace temperature_test
