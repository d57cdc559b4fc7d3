/*
 * Runs the orientation and factor dialogs against a real parameter file, with scripted keys and a
 * simulated screen. A test writes the file bytes, opens file_, runs a dialog inside the scenario
 * and then checks the structure it filled, the beeps and often the bytes on disk. The file is a
 * row of 8-byte records counted from 1, with markers at records 7, 16 and 25 closing the
 * parameters, the factor numbers and the factor names. A missing marker makes a dialog ask for
 * input even when it was told to load silently.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/pafa_dialogs.h"
#include "lib/pafa_file.h"
#include "platform/files.h"
#include "tests/harness/scenario.h"
#include "tests/harness/screen_assert.h"
#include "tests/harness/temp_dir.h"

namespace lib {
namespace {

namespace fs = std::filesystem;

// A valid file: P = 6, 0, 6, 0, 1, 10; factors 4 "P", 6 "Pj"; as the programs write it.
std::string ValidFile() {
  // Record n starts at byte (n - 1) * 8, which the tests use to damage or edit one field: record
  // 7, the first marker, is at 48 and record 8, the first factor number, at 56. Unused factor
  // slots hold the number 0 and the name "0".
  std::string f;
  for (float v : {6.0f, 0.0f, 6.0f, 0.0f, 1.0f}) f += FormatPafaWhole(v);
  f += FormatPafaVolume(10);
  f += PAFA_MARKER;
  for (int n : {4, 6, 0, 0, 0, 0, 0, 0}) f += FormatPafaWhole(static_cast<float>(n));
  f += PAFA_MARKER;
  for (const char* name : {"P", "Pj", "0", "0", "0", "0", "0", "0"}) f += FormatPafaName(name);
  f += PAFA_MARKER;
  return f;
}

class PafaTest : public ::testing::Test {
 protected:
  void WriteFile(const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // OpenFile runs. Binary mode keeps the \r\n of the markers at two bytes on any platform.
    std::ofstream(std::string(PAFA_FILE_NAME), std::ios::binary) << bytes;
  }
  std::string FileBytes() {
    return platform::ReadWholeFile(std::string(PAFA_FILE_NAME)).value_or("<missing>");
  }
  void OpenFile() { ASSERT_TRUE(file_.Open(std::string(PAFA_FILE_NAME), true)); }
  size_t Beeps() {
    size_t n = 0;
    // A beep is recorded as a sound event of frequency 0; real tones carry their pitch.
    for (const auto& e : s_.sound().events()) n += e.hz == 0;
    return n;
  }

  // Members are destroyed in reverse order, so the directory outlives both the scenario and the
  // open file.
  harness::ScopedTempDir dir_;
  harness::Scenario s_;
  PafaFile file_;
};

TEST_F(PafaTest, RecordsAndTheThreeLineListing) {
  EXPECT_EQ(FormatPafaWhole(6), "       6");
  EXPECT_EQ(FormatPafaWhole(89.6f), "      90");
  EXPECT_EQ(FormatPafaWhole(-3), "      -3");
  EXPECT_EQ(FormatPafaVolume(10), "   10.00");
  // 8.125 is exact in binary and so a true tie. It goes up to 8.13, not to the even digit as
  // RoundHalfEven would take it.
  EXPECT_EQ(FormatPafaVolume(8.125f), "    8.13");
  EXPECT_EQ(FormatPafaName("AVERYLONGNAME"), "AVERYLON");
  EXPECT_EQ(FormatPafaName("P"), "P       ");
  EXPECT_EQ(PAFA_MARKER, "|     \r\n");

  WriteFile(ValidFile());
  const auto lines = platform::ReadTextLines(std::string(PAFA_FILE_NAME));
  ASSERT_TRUE(lines.has_value());
  // The \r\n inside each marker is what splits the records into lines; the records have no
  // separators of their own.
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[0], "       6       0       6       0       1   10.00|     ");
  EXPECT_EQ((*lines)[1], "       4       6       0       0       0       0       0       0|     ");
  EXPECT_EQ((*lines)[2], "P       Pj      0       0       0       0       0       0       |     ");

  OpenFile();
  EXPECT_TRUE(file_.IsMarker(7));
  EXPECT_TRUE(file_.IsMarker(16));
  EXPECT_TRUE(file_.IsMarker(25));
  EXPECT_FALSE(file_.IsMarker(24));
  EXPECT_EQ(file_.Number(6), 10.0f);
  EXPECT_EQ(file_.Number(17), 0.0f);  // a name is not a number
  EXPECT_EQ(file_.Number(26), 0.0f);  // a record the file does not hold
}

TEST_F(PafaTest, SilentLoad) {
  WriteFile(ValidFile());
  OpenFile();
  OrientationParameters p;
  FactorSelection sel;
  s_.screen().SetViewport(3, 24);
  s_.screen().Locate(12, 40);
  s_.screen().Print("OLD TEXT");
  // No keys are scripted: with the markers in place both dialogs must finish without input, clear
  // the viewport and leave the cursor at its top left corner.
  ASSERT_EQ(s_.Run([&](platform::Runtime& rt) {
    EditOrientationParameters(rt, file_, p, ORIENTATION_LOAD_SILENTLY);
    EXPECT_EQ(rt.screen().CursorRow(), 3);
    EXPECT_EQ(rt.screen().CursorCol(), 1);
    EditAnisotropyFactors(rt, file_, sel, 0);
    EXPECT_EQ(rt.screen().CursorRow(), 3);
    EXPECT_EQ(rt.screen().CursorCol(), 1);
  }),
            0);
  EXPECT_EQ(p, (OrientationParameters{6, 0, 6, 0, 1, 10}));
  EXPECT_EQ(sel.count, 2);
  EXPECT_EQ(sel.number(1), 4);
  EXPECT_EQ(sel.number(2), 6);
  // Names keep their padding to eight characters in memory, just as they stand in the file.
  EXPECT_EQ(sel.name(1), "P       ");
  EXPECT_EQ(sel.name(2), "Pj      ");
  EXPECT_SCREEN_ROW(s_.screen(), 12, 40, "        ");  // the viewport was cleared
  EXPECT_EQ(FileBytes(), ValidFile());
}

TEST_F(PafaTest, AnyChangesAnsweredWithEnterOrOtherKeysChangesNothing) {
  WriteFile(ValidFile());
  OpenFile();
  OrientationParameters p;
  s_.screen().SetViewport(3, 24);
  s_.keys().Type(0.1, "\r");
  s_.keys().Type(0.5, "x");
  ASSERT_EQ(s_.Run([&](platform::Runtime& rt) {
    // The first call gets Enter and the second gets x. Both count as no, so neither reaches the
    // entry screen.
    EditOrientationParameters(rt, file_, p, ORIENTATION_OFFER_CHANGE);
    EditOrientationParameters(rt, file_, p, ORIENTATION_OFFER_CHANGE);
  }),
            0);
  EXPECT_EQ(p, (OrientationParameters{6, 0, 6, 0, 1, 10}));
  EXPECT_EQ(FileBytes(), ValidFile());
}

TEST_F(PafaTest, ChangingTheOrientationParameters) {
  WriteFile(ValidFile());
  OpenFile();
  OrientationParameters p;
  s_.screen().SetViewport(3, 24);
  auto& k = s_.keys();
  k.Type(0.1, "y");
  // P1 = 4 is refused, then 12; P2 = 90; P3 = 7 refused, then 3; P4 = 90.
  k.Type(0.2, "4\r").Type(0.5, "12\r").Type(0.2, "90\r").Type(0.2, "7\r").Type(0.5, "3\r");
  k.Type(0.2, "90\r");
  k.Type(0.5, "n");
  ASSERT_EQ(s_.Run([&](platform::Runtime& rt) {
    EditOrientationParameters(rt, file_, p, ORIENTATION_OFFER_CHANGE);
  }),
            0);
  EXPECT_EQ(p, (OrientationParameters{12, 90, 3, 90, 1, 10}));
  // One beep for each refused value, the 4 and the 7. A refusal asks for the same parameter again
  // and keeps those already entered.
  EXPECT_EQ(Beeps(), 2u);
  // The first 56 bytes are records 1 to 7. P5 and P6 are not asked for, so 1 and 10.00 are written
  // back as loaded.
  EXPECT_EQ(FileBytes().substr(0, 56),
            "      12      90       3      90       1   10.00|     \r\n");
  EXPECT_EQ(FileBytes().substr(56), ValidFile().substr(56));
}

TEST_F(PafaTest, ShowAndEntryScreensOfTheOrientationDialog) {
  WriteFile(ValidFile());
  OpenFile();
  OrientationParameters p;
  s_.screen().SetViewport(3, 24);
  auto& k = s_.keys();
  // When sends its keys once the text stands at the given row and column, so this script checks
  // the screen layout as well. The order is show screen, entry with a refused 4, the four good
  // values after the message, then the show screen again.
  k.When(10, 20, "P4 =  0", "y");
  k.When(15, 1, "Set orientation parameters", "4\r");
  k.When(18, 1, "Illegal parameter", "6\r0\r6\r0\r");
  k.When(10, 20, "P4 =  0", "N");
  ASSERT_EQ(s_.Run([&](platform::Runtime& rt) {
    EditOrientationParameters(rt, file_, p, ORIENTATION_OFFER_CHANGE);
  }),
            0);
  // An empty key queue proves that each awaited text really appeared; a step whose text never came
  // would still be waiting here.
  EXPECT_EQ(s_.keys().Remaining(), 0u);
  EXPECT_EQ(p, (OrientationParameters{6, 0, 6, 0, 1, 10}));
}

TEST_F(PafaTest, MissingMarkerEntersParametersEvenWhenSilent) {
  std::string damaged = ValidFile();
  damaged.replace(48, 8, "garbage!");  // record 7
  WriteFile(damaged);
  OpenFile();
  // P5 and P6 differ from the 1 and 10 in the file, so a load that took place in spite of the bad
  // marker would show.
  OrientationParameters p{0, 0, 0, 0, 0, 2.5f};
  s_.screen().SetViewport(3, 24);
  s_.keys().Type(0.1, "9\r0\r9\r0\r").Type(0.5, "n");
  ASSERT_EQ(s_.Run([&](platform::Runtime& rt) {
    EditOrientationParameters(rt, file_, p, ORIENTATION_LOAD_SILENTLY);
  }),
            0);
  // Nothing was loaded: P5 and P6 are saved as the caller held them.
  EXPECT_EQ(p, (OrientationParameters{9, 0, 9, 0, 0, 2.5f}));
  EXPECT_EQ(FileBytes().substr(0, 56),
            "       9       0       9       0       0    2.50|     \r\n");
}

TEST_F(PafaTest, FactorEntryWithRestartRefusalsAndCut) {
  std::string damaged = ValidFile();
  // Cuts off just the last marker. The numbers and names are still whole, yet the dialog must not
  // use them and goes straight to entry.
  damaged.resize(24 * 8);  // no record 25
  WriteFile(damaged);
  OpenFile();
  FactorSelection sel;
  s_.screen().SetViewport(3, 24);
  auto& k = s_.keys();
  // 12 factors are taken as 8; a 0 restarts the entry screen.
  k.When(22, 1, "Number of factors ?", "2\r");
  k.Type(0.2, "4,P\r").Type(0.2, "0,X\r");
  k.When(22, 1, "Number of factors ?", "12\r");
  // 39 and 45 are refused without using up a slot, while 38 below is accepted. The eight slots
  // therefore fill with 4, 6, 1, 2, 3, 5, 7 and 38.
  k.Type(0.2, "39,A\r").Type(0.5, "45,B\r").Type(0.5, "4,P\r").Type(0.2, "6,LONGNAME12\r");
  k.Type(0.2, "1,a\r").Type(0.2, "2,b\r").Type(0.2, "3,c\r").Type(0.2, "5,d\r");
  k.Type(0.2, "7,e\r").Type(0.2, "38,f\r");
  // The question stands at row 9 + count: row 17 for 8 factors here, row 11 for 2, row 15 for 6
  // and row 9 for none.
  k.When(17, 1, "Any changes [Y/N] ?", "n");
  ASSERT_EQ(s_.Run([&](platform::Runtime& rt) { EditAnisotropyFactors(rt, file_, sel, 0); }), 0);
  EXPECT_EQ(Beeps(), 3u);  // the 0, then 39 and 45
  EXPECT_EQ(sel.count, 8);
  const int16_t numbers[] = {4, 6, 1, 2, 3, 5, 7, 38};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(sel.number(i), numbers[i - 1]) << i;
  EXPECT_EQ(sel.name(2), "LONGNAME");
  const auto lines = platform::ReadTextLines(std::string(PAFA_FILE_NAME));
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[1], "       4       6       1       2       3       5       7      38|     ");
  // LONGNAME fills its record completely, so the next name follows without a blank. Fields must be
  // read by position, not split at spaces.
  EXPECT_EQ((*lines)[2], "P       LONGNAMEa       b       c       d       e       f       |     ");
}

TEST_F(PafaTest, FactorCountZeroKeepsAndNegativeEmpties) {
  WriteFile(ValidFile());
  OpenFile();
  FactorSelection sel;
  s_.screen().SetViewport(3, 24);
  auto& k = s_.keys();
  k.When(11, 1, "Any changes [Y/N] ?", "y");
  k.When(22, 1, "Number of factors ?", "0\r");  // back to the question, nothing saved
  k.When(11, 1, "Any changes [Y/N] ?", "y");
  // A negative count is taken as 0 and saved, which resets the eight numbers to 0 and the eight
  // names to "0". A typed 0 leaves the selection and the file as they are.
  k.When(22, 1, "Number of factors ?", "-1\r");
  k.When(9, 1, "Any changes [Y/N] ?", "n");
  // On the entry screen the chosen items (4 and 6) are bright white, the others white.
  struct ListWatch : platform::Renderer {
    void Render(const platform::Screen& screen) override {
      // Only the first entry screen is captured. By the second one the attributes are no longer
      // empty, so a later repaint cannot overwrite them.
      if (screen.RowText(1, 22).starts_with("Number of factors ?") && attrs.empty()) {
        // Item n stands in row n + 2, so rows 3 to 9 are items 1 to 7 and the bright entries at
        // index 3 and 5 are items 4 and 6.
        for (int row = 3; row <= 9; ++row) attrs.push_back(screen.At(1, row, 2).attr);
        item_text = screen.RowText(1, 6).substr(0, 10);
        right_column = screen.RowText(1, 21).substr(29, 40);
      }
    }
    std::vector<uint8_t> attrs;
    std::string item_text, right_column;
  } watch;
  s_.runtime().SetRenderer(&watch);
  // The last argument 1 shows the list and asks about changes even though the file is valid; with
  // 0 a valid file is loaded without a question.
  ASSERT_EQ(s_.Run([&](platform::Runtime& rt) { EditAnisotropyFactors(rt, file_, sel, 1); }), 0);
  EXPECT_EQ(s_.keys().Remaining(), 0u);
  EXPECT_EQ(watch.attrs, (std::vector<uint8_t>{0x07, 0x07, 0x07, 0x0f, 0x07, 0x0f, 0x07}));
  EXPECT_EQ(watch.item_text, "[ 4] k1/k3");
  EXPECT_EQ(watch.right_column, "[ 0] Return to new input of parameters !");
  EXPECT_EQ(sel.count, 0);
  const auto lines = platform::ReadTextLines(std::string(PAFA_FILE_NAME));
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ((*lines)[1], "       0       0       0       0       0       0       0       0|     ");
  EXPECT_EQ((*lines)[2], "0       0       0       0       0       0       0       0       |     ");
}

TEST_F(PafaTest, UnknownFactorNumbersAndLongEntryRows) {
  std::string edited = ValidFile();
  edited.replace(56, 8, "      77");  // factor 1 = 77, by hand
  edited.replace(64, 8, "      39");  // factor 2 = 39
  WriteFile(edited);
  OpenFile();
  FactorSelection sel;
  s_.screen().SetViewport(3, 24);
  auto& k = s_.keys();
  k.When(11, 1, "Any changes [Y/N] ?", "y");
  k.When(22, 1, "Number of factors ?", "6\r");
  // Names of 12: entries at columns 1, 20, 39, 58; the fifth would pass column 80.
  for (int i = 1; i <= 4; ++i) {
    // Each entry takes 16 characters with its prompt and the columns are 19 apart. A fifth at
    // column 77 would end at 92, so it moves to the next row.
    k.Type(0.2, std::to_string(i) + ",NAME" + std::to_string(i) + "XXXXXXX\r");
  }
  k.When(24, 1, "? ", "5,NAME5XXXXXXX\r");
  // The entry on the last row scrolled the work area by one line.
  k.When(23, 1, "? 5,NAME5XXXXXXX", "6,NAME6XXXXXXX\r");
  k.When(15, 1, "Any changes [Y/N] ?", "n");
  ASSERT_EQ(s_.Run([&](platform::Runtime& rt) { EditAnisotropyFactors(rt, file_, sel, 1); }), 0);
  EXPECT_EQ(s_.keys().Remaining(), 0u);
  EXPECT_EQ(sel.count, 6);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(sel.number(i), i);
    EXPECT_EQ(sel.name(i), "NAME" + std::to_string(i) + "XXX");
  }
}

TEST_F(PafaTest, AFileThatCannotBeWrittenKeepsTheEntryAndLetsTheOperatorOut) {
  PafaFile unwritable;  // never opened: every record is missing, every write fails
  OrientationParameters p{0, 0, 0, 0, 1, 10};
  FactorSelection sel;
  s_.screen().SetViewport(3, 24);
  auto& k = s_.keys();
  k.When(15, 1, "Set orientation parameters", "9\r0\r9\r0\r");
  k.When(10, 20, "P4 =  0", "n");
  k.When(22, 1, "Number of factors ?", "2\r");
  k.Type(0.2, "4,P\r").Type(0.2, "6,LONGNAME12\r");
  k.When(8, 1, "[ 4]P        = k1/k3", "");
  k.When(11, 1, "Any changes [Y/N] ?", "n");
  ASSERT_EQ(s_.Run([&](platform::Runtime& rt) {
    // With no records to read, the marker test fails and even a silent load goes to the entry
    // screen. The script answers no at the next question, which must end the dialog although
    // nothing could be saved.
    EditOrientationParameters(rt, unwritable, p, ORIENTATION_LOAD_SILENTLY);
    EXPECT_EQ(rt.screen().CursorRow(), 3);
    EditAnisotropyFactors(rt, unwritable, sel, 0);
    EXPECT_EQ(rt.screen().CursorRow(), 3);
  }),
            0);
  EXPECT_EQ(s_.keys().Remaining(), 0u);
  // The values typed, not zeros read back from a file that holds nothing.
  EXPECT_EQ(p, (OrientationParameters{9, 0, 9, 0, 1, 10}));
  EXPECT_EQ(sel.count, 2);
  EXPECT_EQ(sel.number(1), 4);
  EXPECT_EQ(sel.number(2), 6);
  // Slots past the count read as 0, so nothing is left over from an earlier selection.
  EXPECT_EQ(sel.number(3), 0);
  EXPECT_EQ(sel.name(1), "P       ");
  EXPECT_EQ(sel.name(2), "LONGNAME");
}

TEST_F(PafaTest, ShowScreenOfTheFactorDialog) {
  std::string edited = ValidFile();
  edited.replace(56, 8, "      77");
  edited.replace(64, 8, "      39");
  WriteFile(edited);
  OpenFile();
  FactorSelection sel;
  s_.screen().SetViewport(3, 24);
  // The answer is typed only once the list shows what the file holds.
  s_.keys().When(8, 1, "[77]P        = (no such factor)", "");
  s_.keys().When(9, 1, "[39]Pj       = Return to new input of parameters !", "");
  // Row 1 lies above the viewport of rows 3 to 24, so this text has to be drawn outside the work
  // area.
  s_.keys().When(1, 65, "k=(k1+k2+k3)/3", "");
  s_.keys().When(11, 1, "Any changes [Y/N] ? ", "n");
  ASSERT_EQ(s_.Run([&](platform::Runtime& rt) { EditAnisotropyFactors(rt, file_, sel, 1); }), 0);
  EXPECT_EQ(s_.keys().Remaining(), 0u);
  // Numbers from the file are not checked against the list as typed ones are: 77 and 39 both count
  // and are kept, and 77 is only shown as unknown.
  EXPECT_EQ(sel.count, 2);
  EXPECT_EQ(sel.number(1), 77);
}

}  // namespace
}  // namespace lib
