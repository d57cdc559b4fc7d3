/*
 * Plays the operator through the dialog that comes before a measurement: output path, file name, a
 * possible overwrite question, then free unit or specimen. Keys are scripted to follow the
 * prompts, RunDialog runs the program, and the tests look at the texts shown, the result and the
 * bytes on disk. A successful pass ends on the curve screen with a new file holding only the
 * header line. The files are made with relative names, so the tests depend on the current
 * directory.
 */
#include "temperature/curve_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/graphics_screen.h"
#include "temperature/curve_file.h"
#include "temperature/curve_fonts.h"
#include "tests/temperature/stage_fixture.h"

namespace temperature_test {
namespace {

using platform::Key;
using temperature::CurveFileHeader;

// The prompts serve as expected texts and also as triggers for scripted keys, so a change of
// wording in the program has to be repeated here or the keys tied to it are not sent.
constexpr const char* PATH_PROMPT = "Output path (drive:\\dir1\\dir2\\...    [CR]=current  ? ";
constexpr const char* NAME_PROMPT = "Enter file name (without ext.)   @ --> change path  ? ";
// Character 17 is Ctrl-Q. The tests use it to leave a screen that would otherwise wait for more
// input, and the run then ends with code 0.
const Key CTRL_Q = Key::Char(17);

class TevikDialog : public StageTest {
 protected:
  TevikDialog() : StageTest(temperature::TEVIK_VARIANT) {}
  // Ends in a slash because the dialog reports its path in that form, ready for the file name to
  // be appended.
  std::string Lab() const { return std::filesystem::current_path().string() + "/"; }
  // Keys up to the name prompt with the current directory.
  void CurrentPath() { s.keys().When(1, 1, PATH_PROMPT, "\r"); }
  // Ends the run once the curve screen is up.
  void EndOnCurveScreen() { s.keys().When(25, 1, "1Menu  ", CTRL_Q); }
};

class TeviklDialog : public StageTest {
 protected:
  TeviklDialog() : StageTest(temperature::TEVIKL_VARIANT) {}
};

TEST_F(TevikDialog, CurrentDirectoryToTheCurveScreen) {
  harness::WriteBytes("old.cur", "x");
  CurrentPath();
  s.keys().Type(0, "run1\r");
  // The "x" is neither F nor S and must be passed over; the "f" after it is taken in lower case
  // and puts "   EMPTY" into the header.
  s.keys().When(0, 1, "Do you measure free furnace or specimen [F/S] ? ", "xf");
  EndOnCurveScreen();
  EXPECT_EQ(RunDialog(), 0);
  EXPECT_TRUE(seen.Saw(NAME_PROMPT + std::string("run1")));
  EXPECT_TRUE(seen.Saw(Lab() + "                              "));
  EXPECT_TRUE(seen.Saw("Bytes free"));
  EXPECT_EQ(result.curve_path, Lab());
  EXPECT_EQ(result.curve_file_name, "run1.cur");
  EXPECT_EQ(harness::ReadBytes("run1.cur"), CurveFileHeader("   EMPTY") + "\r\n");
  EXPECT_EQ(s.runtime().graphics().Mode(), platform::ScreenMode::Graphics);
}

// One pass takes the path prompt three times: an unknown directory is refused, "data" is accepted,
// and "@" at the name prompt leads back for "data/".
TEST_F(TevikDialog, IllegalPathAndChangePath) {
  std::filesystem::create_directory("data");
  s.keys().When(1, 1, PATH_PROMPT, "nosuch\r");
  s.keys().When(1, 1, PATH_PROMPT, "data\r");   // the prompt again after "Illegal path "
  s.keys().Type(0, "@\r");                      // back to the path
  s.keys().When(1, 1, PATH_PROMPT, "data/\r");  // no second "/"
  s.keys().Type(0, "Run.One\r");
  s.keys().When(0, 1, "Do you measure", "s");
  // Enter alone as the name of the free unit gives NONAME, padded on the left to eight characters.
  s.keys().Type(0, "\r");
  EndOnCurveScreen();
  EXPECT_EQ(RunDialog(), 0);
  EXPECT_TRUE(seen.Saw("Illegal path "));
  // The one sound belongs to the illegal path; going back with "@" is not an error and stays
  // silent.
  EXPECT_EQ(s.sound().events().size(), 1u);
  EXPECT_EQ(result.curve_path, "data/");
  EXPECT_EQ(result.free_unit_name, "  NONAME");
  // The name as typed, the extension always appended.
  EXPECT_EQ(harness::ReadBytes("data/Run.One.cur"), CurveFileHeader("  NONAME") + "\r\n");
  EXPECT_FALSE(std::filesystem::exists("@.cur"));
}

// The prompt shows "\" as the separator: a path typed that way reaches the same directory.
TEST_F(TevikDialog, PathTypedWithBackslashes) {
  // On a POSIX system a backslash is an ordinary character in a file name, so the typed path
  // reaches data/sub only if the dialog converts the separator. The result must hold the converted
  // form.
  std::filesystem::create_directories("data/sub");
  s.keys().When(1, 1, PATH_PROMPT, "data\\sub\r");
  s.keys().Type(0, "run1\r");
  s.keys().When(0, 1, "Do you measure", "f");
  EndOnCurveScreen();
  EXPECT_EQ(RunDialog(), 0);
  EXPECT_FALSE(seen.Saw("Illegal path "));
  EXPECT_EQ(result.curve_path, "data/sub/");
  EXPECT_EQ(harness::ReadBytes("data/sub/run1.cur"), CurveFileHeader("   EMPTY") + "\r\n");
}

TEST_F(TevikDialog, ExistingCurveFileIsAskedAbout) {
  // A data line follows the header, so the byte comparison at the end would show a file that was
  // cut back to its header as well as one that was replaced.
  const std::string kept = CurveFileHeader("   EMPTY") + "\r\n 20.0\r\n";
  harness::WriteBytes("run1.cur", kept);
  // A file that happens to be called "dummy" belongs to the operator and must come through the
  // dialog unchanged.
  harness::WriteBytes("dummy", "the operator's own file");
  CurrentPath();
  s.keys().Type(0, "run1\r");
  s.keys().When(0, 1, "Overwrite ?  [Y/N] ", "n");  // anything but Y keeps the file
  s.keys().Type(0, "run2\r");
  s.keys().When(0, 1, "Do you measure", "S");
  s.keys().Type(0, "ABCD\r");
  EndOnCurveScreen();
  EXPECT_EQ(RunDialog(), 0);
  EXPECT_TRUE(seen.Saw("File " + Lab() + "run1.cur already exists "));
  EXPECT_EQ(harness::ReadBytes("run1.cur"), kept);
  EXPECT_EQ(harness::ReadBytes("dummy"), "the operator's own file");
  EXPECT_EQ(harness::ReadBytes("run2.cur"), CurveFileHeader("    ABCD") + "\r\n");
}

// Only the chosen name is examined: run1.cur has a real curve header, yet no question appears
// because notes.cur is the file being written.
TEST_F(TevikDialog, OverwriteAndForeignFiles) {
  harness::WriteBytes("run1.cur", CurveFileHeader("  NONAME") + "\r\n");
  harness::WriteBytes("notes.cur", "shopping list\r\n");
  CurrentPath();
  s.keys().Type(0, "notes\r");  // neither "time" nor "TEMP": replaced without a question
  s.keys().When(0, 1, "Do you measure", "s");
  s.keys().Type(0, "FURNACE-0912\r");  // 12 characters: the last 8 kept
  EndOnCurveScreen();
  EXPECT_EQ(RunDialog(), 0);
  EXPECT_FALSE(seen.Saw("already exists"));
  EXPECT_EQ(harness::ReadBytes("notes.cur"), CurveFileHeader("ACE-0912") + "\r\n");
  // The cut to eight characters applies to the header alone; the result keeps all 12 as typed.
  EXPECT_EQ(result.free_unit_name, "FURNACE-0912");
}

// The old data line must go too: after "y" the file holds the new header and nothing else.
TEST_F(TevikDialog, YesReplacesTheCurveFile) {
  harness::WriteBytes("run1.cur", CurveFileHeader("  NONAME") + "\r\n 1 2 3\r\n");
  CurrentPath();
  s.keys().Type(0, "run1\r");
  s.keys().When(0, 1, "Overwrite ?  [Y/N] ", "y");
  s.keys().When(0, 1, "Do you measure", "f");
  EndOnCurveScreen();
  EXPECT_EQ(RunDialog(), 0);
  EXPECT_EQ(harness::ReadBytes("run1.cur"), CurveFileHeader("   EMPTY") + "\r\n");
}

TEST_F(TevikDialog, UnwritableDirectoryIsABadFileName) {
  // Listed, but no file can be made there, not even by root.
  s.keys().When(1, 1, PATH_PROMPT, "/proc\r");
  s.keys().Type(0, "run1\r");
  // The path itself passes, so the failure shows only when the file is to be made. Ctrl-Q then
  // ends the run at this point instead of trying another name.
  s.keys().When(0, 1, "Bad file name ", CTRL_Q);
  EXPECT_EQ(RunDialog(), 0);
  EXPECT_TRUE(seen.Saw("Bad file name "));
  EXPECT_TRUE(seen.Saw(NAME_PROMPT));
  EXPECT_EQ(s.sound().events().size(), 1u);
}

TEST_F(TevikDialog, HeaderThatCannotBeWrittenIsNotClaimed) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Opening through the link works and the write fails, which separates this case from a bad file
  // name. The device reads as zero bytes, so no overwrite question comes up either.
  std::filesystem::create_symlink("/dev/full", "full.cur");  // a disk with no room left
  CurrentPath();
  s.keys().Type(0, "full\r");
  s.keys().When(0, 1, "Do you measure", "f");
  // After the failed write the dialog returns to the name prompt, and the question about furnace
  // or specimen has to be answered a second time.
  s.keys().When(0, 1, NAME_PROMPT, "run1\r");
  s.keys().When(0, 1, "Do you measure", "f");
  EndOnCurveScreen();
  EXPECT_EQ(RunDialog(), 0);
  EXPECT_TRUE(seen.Saw("full.cur: cannot write: No space left on device"));
  // The leftover of the failed attempt is removed by its own name: the link goes, the device it
  // points to stays.
  EXPECT_FALSE(std::filesystem::is_symlink("full.cur"));
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
  EXPECT_EQ(harness::ReadBytes("run1.cur"), CurveFileHeader("   EMPTY") + "\r\n");
}

// Without fonts the program ends with code 1 after one Enter at the abort prompt, with no path or
// name given.
TEST_F(TevikDialog, NoFontsScreen) {
  std::filesystem::remove("tmsre.fon");
  s.keys().When(1, 55, "< CR > abort program", "\r");
  EXPECT_EQ(RunDialog(), 1);
  EXPECT_SCREEN_ROW(screen(), 1, 1, "No fonts available");
  EXPECT_FALSE(std::filesystem::exists("run1.cur"));
  // Standard error says where the program looked, once the terminal is restored.
  EXPECT_EQ(s.ExitNote(), "tmsre.fon not found in " + std::filesystem::current_path().string() +
                              " (TEVIK runs in a laboratory directory holding TEVIK.SAV and "
                              "tmsre.fon)");
}

// The screen is the same as for a missing font file; only the note on standard error tells the two
// causes apart.
TEST_F(TevikDialog, FontFileWithoutFacesIsNamedOnStandardError) {
  harness::WriteBytes("tmsre.fon", "not a font file\r\n");
  s.keys().When(1, 55, "< CR > abort program", "\r");
  EXPECT_EQ(RunDialog(), 1);
  EXPECT_SCREEN_ROW(screen(), 1, 1, "No fonts available");
  EXPECT_EQ(s.ExitNote(),
            "tmsre.fon holds no raster fonts (every build writes one to examples/tmsre.fon)");
}

// The second program shares the dialog but speaks of a cryostat and writes the extension .clw.
// "EMPTY-CRYO" has ten characters, so the header keeps the last eight, "PTY-CRYO".
TEST_F(TeviklDialog, CryostatTextsAndExtension) {
  s.keys().When(1, 1, PATH_PROMPT, "\r");
  s.keys().Type(0, "cold\r");
  s.keys().When(0, 1, "Do you measure free cryostat or specimen [F/S] ? ", "s");
  s.keys().When(0, 1, "Enter name of free cryostat for later correction ? ", "EMPTY-CRYO\r");
  s.keys().When(25, 1, "1Menu  ", CTRL_Q);
  EXPECT_EQ(RunDialog(), 0);
  EXPECT_EQ(harness::ReadBytes("cold.clw"), CurveFileHeader("PTY-CRYO") + "\r\n");
}

}  // namespace
}  // namespace temperature_test
