// The specimen input screen: the source menu, the geological file with its checks, and the
// manual input from the field notebook.

#include "arvik/specimen_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/arvik/evaluation_fixture.h"
#include "tests/harness/screen_assert.h"

namespace arvik::testing {
namespace {

namespace fs = std::filesystem;
using platform::Key;

// Pads with spaces or cuts to exactly `width` bytes, since the file's fields are found by
// position: "Quarry north" at width 16 gets four spaces.
std::string Field(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A geological file: header with P1-P4, then one record per (key, azimuth, dip, systems).
std::string GedHeader(const std::string& params) {
  // With the 12 characters of `params` this makes 4 + 16 + 7 + 7 + 4 * 4 + 12 + 2 = 64 bytes, the
  // length of a record as well. A `params` of another length would shift every record after it.
  return "GEDH" + Field("Quarry north", 16) + Field("16.61", 7) + Field("49.19", 7) + "GRAN" +
         "CARB" + "LITH" + "MOLD" + params + "  ";
}
std::string GedRecord(const std::string& key, const std::string& az, const std::string& dip,
                      const std::string& system1, const std::string& system2) {
  // 12 + 4 + 4 + 20 + 20 + 4 = 64 bytes, with no line end between records.
  return Field(key, 12) + Field(az, 4) + Field(dip, 4) + Field(system1, 20) + Field(system2, 20) +
         "    ";
}

// Runs the input screen alone on the fixture's `state`. That state outlives a run, so a test can
// call RunInput() twice to enter two specimens in a row.
class SpecimenInput : public EvaluationRun {
 protected:
  // Runs only the input screen (the report and the rest are not reached).
  int RunInput() {
    EvaluationContext ctx = Context();
    return s.Run([&](platform::Runtime& rt) {
      rt.screen().SetViewport(3, 24);
      SpecimenInputScreen(rt, state, ctx, WithDefaultHooks(ctx.hooks, rt, "ARVIK.HLP"));
    });
  }
  // The name must fit the pair RUN that the tests open, and binary mode keeps the bytes as given.
  // An empty string still creates the file, with length zero.
  void WriteGed(const std::string& bytes) {
    std::ofstream(dir.path() / "RUN.GED", std::ios::binary) << bytes;
  }
};

TEST_F(SpecimenInput, SourceMenuTakesOnlyItsDigits) {
  TypeNewPair();
  // 7 and x are passed over without ending the menu; only the 3 is taken and echoed. The name n1
  // is stored in capitals.
  keys.Type(0.2, "n1\r").At(0.2, Key::Char('7')).At(0.2, Key::Char('x')).At(0.2, Key::Char('3'));
  ASSERT_EQ(RunInput(), 0);
  EXPECT_TRUE(ScreenHas("Select : 3"));
  EXPECT_TRUE(ScreenHas("Using geological file        [1] "));
  EXPECT_TRUE(ScreenHas("Manual input from memo-book  [2] "));
  EXPECT_TRUE(ScreenHas("Non-oriented specimen        [3] "));
  EXPECT_TRUE(ScreenHas("Non-oriented specimen"));
  EXPECT_EQ(state.orientation.name, "N1");
  EXPECT_FALSE(state.orientation.oriented);
  EXPECT_EQ(state.chosen_source, OrientationSource::NonOriented);
  EXPECT_TRUE(state.source_chosen);
  EXPECT_EQ(s.screen().KeyLabel(7), " Help ");
  EXPECT_EQ(s.screen().KeyLabel(9), " Kill ");
  EXPECT_EQ(s.events().State(1), platform::KeyState::Disabled);
}

// A name of spaces alone counts as empty, so the question comes three times before "ok" is
// accepted.
TEST_F(SpecimenInput, EmptyNameIsAskedAgain) {
  TypeNewPair();
  keys.Type(0.2, "\r").Type(0.2, "  \r").Type(0.2, "ok\r").At(0.2, Key::Char('3'));
  ASSERT_EQ(RunInput(), 0);
  EXPECT_EQ(state.orientation.name, "OK");
}

TEST_F(SpecimenInput, GeologicalRecordGivesTheOrientation) {
  WriteGed(GedHeader("  6  0  6 90") + GedRecord("zz", "  11", "  22", "00", "00") +
           GedRecord("a1 ", " 123", "  45", "F0   300  45   0   0", "0K     5   6   7   8"));
  // The record zz stands first, so the search has to go past it. The key a1 matches the second and
  // third characters of the typed xa12, and the message shows it in capitals.
  TypeNewPair();
  keys.Type(0.2, "xa12\r").At(0.2, Key::Char('1'));
  ASSERT_EQ(RunInput(), 0);
  EXPECT_TRUE(ScreenHas("Geological record A1 found"));
  const SpecimenOrientation& o = state.orientation;
  EXPECT_TRUE(o.oriented);
  EXPECT_EQ(o.azimuth, 123);
  EXPECT_EQ(o.dip, 45);
  EXPECT_EQ(o.system_count, 2);
  EXPECT_EQ(o.System(1).CodeText(), "F0");
  EXPECT_EQ(o.System(1).entered_angle1, 300);
  // Angle 1 is the entered one plus 90, brought back below 360: 300 + 90 - 360 = 30. Angle 3 is
  // that plus 270, so 30 + 270 = 300.
  EXPECT_EQ(o.System(1).Angle(1), 30);
  EXPECT_EQ(o.System(1).Angle(3), 300);
  // The record gives 0K the angles 5 to 8, but they are dropped with the code, while system_count
  // above still counts both systems.
  EXPECT_EQ(o.System(2).CodeText(), "00") << "first character 0: cleared";
  EXPECT_EQ(o.System(2).Angle(2), 0);
  // The header's locality went into the result header in memory.
  EXPECT_EQ(state.files.header().Locality().Field(LOCALITY_NAME), "Quarry north    ");
}

TEST_F(SpecimenInput, MissingGeologicalFileFallsBackToManualInput) {
  TypeNewPair();
  keys.Type(0.2, "s1\r")
      .At(0.2, Key::Char('1'))
      .Type(0.2, "\r")  // no locality data
      .Type(0.2, "10, 20\r")
      .At(0.2, Key::Char('0'));
  ASSERT_EQ(RunInput(), 0);
  EXPECT_TRUE(ScreenHas("File  RUN.GED  not found"));
  EXPECT_TRUE(ScreenHas("MANUAL INPUT FROM MEMO-BOOK"));
  EXPECT_TRUE(ScreenHas("Name of locality (max. 16 chars)    <CR> = no locality data"));
  EXPECT_TRUE(ScreenHas("Number of tectonic systems  (0 TO 2) : 0"));
  EXPECT_EQ(state.orientation.azimuth, 10);
  EXPECT_EQ(state.orientation.dip, 20);
  EXPECT_EQ(state.chosen_source, OrientationSource::GeologicalFile) << "the source stays 1";
  // Without locality data the field holds sixteen zero bytes, not the spaces that pad a typed
  // name.
  EXPECT_EQ(state.files.header().Locality().Field(LOCALITY_NAME), std::string(16, '\0'));
}

TEST_F(SpecimenInput, EmptyGeologicalFileIsRemovedAndTakenAsMissing) {
  WriteGed("");
  TypeNewPair();
  keys.Type(0.2, "s1\r")
      .At(0.2, Key::Char('1'))
      .Type(0.2, "\r")
      .Type(0.2, "1,2\r")
      .At(0.2, Key::Char('0'));
  ASSERT_EQ(RunInput(), 0);
  EXPECT_TRUE(ScreenHas("File  RUN.GED  not found"));
  EXPECT_FALSE(fs::exists(dir.path() / "RUN.GED"));
}

// The file exists and its parameters agree, so the message names the missing record, not the file;
// manual input follows all the same.
TEST_F(SpecimenInput, HeaderOnlyFileHasNoRecordForTheName) {
  WriteGed(GedHeader("  6  0  6 90"));
  TypeNewPair();
  keys.Type(0.2, "s9\r")
      .At(0.2, Key::Char('1'))
      .Type(0.2, "\r")
      .Type(0.2, "1,2\r")
      .At(0.2, Key::Char('0'));
  ASSERT_EQ(RunInput(), 0);
  EXPECT_TRUE(ScreenHas("Record  S9  not found"));
  EXPECT_TRUE(ScreenHas("MANUAL INPUT FROM MEMO-BOOK"));
}

// Only the fourth parameter differs, 0 in the file against 90 in PAFA.SAV. The comparison ends the
// run before any record is used, and the late space is the key press that the warning waits for.
TEST_F(SpecimenInput, DifferentParametersInTheGeologicalFileEndTheProgram) {
  WriteGed(GedHeader("  6  0  6  0") + GedRecord("", "1", "2", "00", "00"));
  TypeNewPair();
  keys.Type(0.2, "s1\r").At(0.2, Key::Char('1')).At(8, Key::Char(' '));
  RunInput();
  EXPECT_TRUE(s.EndedByProgramEnd());
  EXPECT_SCREEN_ROW(s.screen(), 3, 1, "W A R N I N G  ! ");
  EXPECT_SCREEN_ROW(
      s.screen(), 4, 1,
      "Orientation parameters in geological file and configuration file are different");
  EXPECT_SCREEN_ROW(s.screen(), 6, 1, dir.path().string() + "/RUN.GED :");
  EXPECT_SCREEN_ROW(s.screen(), 6, 40, "   6   0   6   0");
  EXPECT_SCREEN_ROW(s.screen(), 8, 1, "/lab/start/PAFA.SAV :");
  EXPECT_SCREEN_ROW(s.screen(), 8, 40, "   6   0   6  90");
  EXPECT_SCREEN_ROW(s.screen(), 10, 1, "Press any key to abort program");
  // Nothing has been written to the result file by the time the program ends.
  EXPECT_EQ(File("RUN.RAN"), "");
}

TEST_F(SpecimenInput, ManualInputWithLocalityAndOneSystemAfterTwo) {
  // First specimen: two systems.
  TypeNewPair();
  keys.Type(0.2, "a\r")
      .At(0.2, Key::Char('2'))
      .Type(0.2, "A locality name that is long\r")
      .Type(0.2, "16.612345\r")
      .Type(0.2, "49.2\r")
      .Type(0.2, "granite\r")
      .Type(0.2, "C\r")
      .Type(0.2, "L\r")
      .Type(0.2, "M\r")
      .Type(0.2, "1, 2, 3\r")  // one number too many
      .Type(0.2, "100, 30\r")
      .At(0.2, Key::Char('2'))
      .Type(0.2, "x, 1, 2, 3, 4\r")
      .Type(0.2, "yz, 5, 6, 7, 8\r");
  ASSERT_EQ(RunInput(), 0);
  EXPECT_TRUE(ScreenHas("Redo from start"));
  EXPECT_TRUE(ScreenHas(" 1 : Code, 4 tectonic angles ? x, 1, 2, 3, 4"));
  EXPECT_TRUE(ScreenHas(" 2 : Code, 4 tectonic angles ? yz, 5, 6, 7, 8"));
  // A reference into `state`, so after the second RunInput() below it shows the second specimen
  // without being taken again.
  const SpecimenOrientation& o = state.orientation;
  EXPECT_EQ(o.azimuth, 100);
  EXPECT_EQ(o.System(1).CodeText(), "XX") << "one character given twice";
  // Entered 1 becomes 1 + 90 = 91.
  EXPECT_EQ(o.System(1).Angle(1), 91);
  EXPECT_EQ(o.System(2).CodeText(), "YZ");
  LocalityBlock block = state.files.header().Locality();
  // Typed texts are fitted to the field width: the name is cut at 16 characters, the longitude at
  // 7 and the rock type at 4, while the single C is filled up with spaces.
  EXPECT_EQ(block.Field(LOCALITY_NAME), "A locality name ");
  EXPECT_EQ(block.Field(LOCALITY_LONGITUDE), "16.6123");
  EXPECT_EQ(block.Field(LOCALITY_ROCK_TYPE), "gran");
  EXPECT_EQ(block.Field(LOCALITY_STRATIGRAPHY), "C   ");

  // The next specimen of the still empty pair: the locality is asked again; one system now.
  keys.Type(0.3, "b\r")
      .Type(0.2, "\r")
      .Type(0.2, "5, 6\r")
      .At(0.2, Key::Char('1'))
      .Type(0.2, "f0, 10, 20, 30, 40\r");
  ASSERT_EQ(RunInput(), 0);
  EXPECT_EQ(o.name, "B");
  EXPECT_EQ(o.system_count, 1);
  EXPECT_EQ(o.System(1).CodeText(), "F0");
  // Entered angle 10 gives angle 1 = 100, and 100 + 270 - 360 = 10. The typed third and fourth
  // angles, 30 and 40, are not kept for this F0 system.
  EXPECT_EQ(o.System(1).Angle(3), 10 + 90 + 270 - 360);
  EXPECT_EQ(o.System(1).Angle(4), 0);
  EXPECT_EQ(o.System(2).CodeText(), "00");
  // The first specimen's YZ angles must not linger in the unused second system.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(o.System(2).Angle(i), 0);
  EXPECT_EQ(o.System(2).entered_angle1, 0);
  EXPECT_EQ(state.files.header().Locality().Field(LOCALITY_NAME), "A locality name ")
      << "an empty answer keeps the locality in memory";
}

TEST_F(SpecimenInput, LocalityIsNotAskedOnceThePairHoldsRecords) {
  ResultHeader h;
  // The same values as in PAFA.SAV, so that the pair agrees with the configuration.
  h.SetParams(6, 0, 6, 90);
  // The next free record is 3 while one record is stored, because the header counts as record 1;
  // the screen therefore reports 3 - 2 = 1.
  h.SetNextRecord(3);
  std::ofstream(dir.path() / "RUN.RAN", std::ios::binary) << h.Bytes() << std::string(64, 'r');
  TypeNewPair();
  keys.Type(0.2, "c\r").At(0.2, Key::Char('2')).Type(0.2, "1, 2\r").At(0.2, Key::Char('0'));
  ASSERT_EQ(RunInput(), 0);
  EXPECT_TRUE(ScreenHas("Each of associated files contains  1  record(s)"));
  EXPECT_FALSE(ScreenHas("Name of locality"));
  EXPECT_EQ(state.orientation.dip, 2);
}

TEST_F(SpecimenInput, HelpKeyRunsTheHelpAndReturnsToTheEntry) {
  std::ofstream("ARVIK.HLP") << "help line\r\n";
  TypeNewPair();
  // F7 comes in the middle of the name. After Esc the entry goes on with "he" still in place, so
  // "lp" completes HELP.
  keys.Type(0.2, "he")
      .At(0.2, Key::Function(7))
      .At(0.2, Key::Char(platform::CHAR_ESC))
      .Type(0.2, "lp\r")
      .At(0.2, Key::Char('3'));
  ASSERT_EQ(RunInput(), 0);
  EXPECT_EQ(state.orientation.name, "HELP");
  // The help text was written to page 2, indented by two columns, and stays there after the return
  // to the entry.
  EXPECT_EQ(s.screen().RowText(2, 1).substr(0, 11), "  help line");
}

}  // namespace
}  // namespace arvik::testing
