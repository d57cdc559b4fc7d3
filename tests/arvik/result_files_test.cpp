// The binary and text result files: byte layouts read back by an independent reader, the
// selection dialog, the record counts, refused pairs and failing writes.

#include "arvik/result_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "arvik/evaluation_result.h"
#include "platform/files.h"
#include "platform/outcomes.h"
#include "tests/harness/lab_files.h"
#include "tests/harness/scenario.h"
#include "tests/harness/screen_assert.h"

namespace arvik {
namespace {

namespace fs = std::filesystem;

// An independent reader of the .RAN layout: offsets and types as the file format gives them.
struct ReadRecord {
  std::string name;
  // Both are stored in millionths: a mean of 3.25e-4 is read back as 325. The tensor components
  // are stored unscaled.
  float mean_e6, norming_e6;
  float tensor[6];
  std::string code1, code2;
  int16_t angles1[4], angles2[4];
};

using harness::Int16At;
using harness::SingleAt;

// Takes a whole 64-byte record: the name in bytes 0 to 11, two singles at 12 and 16, six singles
// from 20 to 43, then two groups of a two-letter code and four 16-bit angles, at 44 and 54. The
// offsets are written out here instead of using the program's own record type, so that a layout
// error in the encoder cannot cancel out in the reading.
ReadRecord Decode(const std::string& b) {
  ReadRecord r;
  r.name = b.substr(0, 12);
  r.mean_e6 = SingleAt(b, 12);
  r.norming_e6 = SingleAt(b, 16);
  for (int i = 0; i < 6; ++i) r.tensor[i] = SingleAt(b, 20 + 4 * i);
  r.code1 = b.substr(44, 2);
  r.code2 = b.substr(54, 2);
  for (int i = 0; i < 4; ++i) {
    r.angles1[i] = Int16At(b, 46 + 2 * i);
    r.angles2[i] = Int16At(b, 56 + 2 * i);
  }
  return r;
}

// A file that cannot be read gives an empty string, the same as an empty file. Tests that care
// about existence ask fs::exists.
std::string FileBytes(const fs::path& p) {
  return platform::ReadWholeFile(p.string()).value_or("");
}

// Replaces the whole file. The stream is a temporary and closes at the end of the statement, so
// the bytes are in the file before the next line runs; binary mode keeps CR LF as given.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

lib::OrientationParameters Params(float p1, float p2, float p3, float p4) {
  return lib::OrientationParameters{p1, p2, p3, p4, 0, 10};
}

// Each parameter takes three characters: one digit stands between blanks, two digits follow one
// blank. The four texts " 6 ", " 90", " 12" and " 0 " join to the 12 bytes at offset 48 with no
// separator.
TEST(ResultRecord, ParameterTexts) {
  EXPECT_EQ(ParamText(3), " 3 ");
  EXPECT_EQ(ParamText(12), " 12");
  EXPECT_EQ(ParamText(90), " 90");
  EXPECT_EQ(ParamText(0), " 0 ");
  ResultHeader h;
  h.SetParams(6, 90, 12, 0);
  std::string bytes = h.Bytes();
  ASSERT_EQ(bytes.size(), 64u);
  EXPECT_EQ(bytes.substr(48, 12), " 6  90 12 0 ");
  EXPECT_EQ(bytes.substr(0, 48), std::string(48, '\0')) << "unfilled fields are zero bytes";
  EXPECT_EQ(bytes.substr(60), std::string(4, '\0'));
  // Parameters are numbered from 1, so the second one is 90.
  EXPECT_EQ(h.Param(2), 90);
  // The two bytes of this count differ, so a swapped byte order would be noticed.
  h.SetNextRecord(0x1234);
  EXPECT_EQ(Int16At(h.Bytes(), 0), 0x1234);
}

TEST(ResultRecord, SpecimenRecordLayout) {
  SpecimenOrientation o;
  o.ClearOrientation();
  // Seventeen characters; the record keeps the first twelve.
  o.name = "LONGSPECIMEN-NAME";
  o.System(1).code = {'F', '0'};
  // The four angles fix the rounding to integers: 12.5 gives 12 and 13.5 gives 14, which neither
  // truncation nor rounding halves up would both give, -12.5 gives -12, and 359.4 gives 359.
  o.System(1).Angle(1) = 12.5f;
  o.System(1).Angle(2) = 13.5f;
  o.System(1).Angle(3) = -12.5f;
  o.System(1).Angle(4) = 359.4f;
  o.System(2).code = {'0', '0'};
  // The components are sums of powers of two and exact in single precision, so they can be
  // compared with EXPECT_EQ after the round trip.
  lib::TensorComponents6 t{1.5f, 1.0f, 0.5f, 0.25f, -0.125f, 0.0625f};
  std::string bytes = EncodeResultRecord(MakeResultRecord(o, 3.25e-4f, 4.5e-4f, t));
  ASSERT_EQ(bytes.size(), 64u);
  ReadRecord r = Decode(bytes);
  EXPECT_EQ(r.name, "LONGSPECIMEN");
  EXPECT_FLOAT_EQ(r.mean_e6, 325.0f);
  EXPECT_FLOAT_EQ(r.norming_e6, 450.0f);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.tensor[i], t(i + 1));
  EXPECT_EQ(r.code1, "F0");
  EXPECT_EQ(r.code2, "00");
  EXPECT_EQ(r.angles1[0], 12);  // halves to even
  EXPECT_EQ(r.angles1[1], 14);
  EXPECT_EQ(r.angles1[2], -12);
  EXPECT_EQ(r.angles1[3], 359);
  // The second system got a code but no angles, so its angles are the zeros left by
  // ClearOrientation.
  for (int16_t a : r.angles2) EXPECT_EQ(a, 0);

  // A name shorter than its field is filled up with blanks, not zero bytes.
  o.name = "AB";
  ReadRecord short_name = Decode(EncodeResultRecord(MakeResultRecord(o, 0, 0, t)));
  EXPECT_EQ(short_name.name, "AB          ");
}

TEST(ResultRecord, ValuesNotComputedAreStoredAsZero) {
  SpecimenOrientation o;
  o.ClearOrientation();
  o.name = "N";
  // NO_VALUE marks what was not computed. It must become 0 in the file, for the scaled mean as
  // well as for a single tensor component, while the neighbouring components keep their values.
  lib::TensorComponents6 t{NO_VALUE, 1, 1, 0, 0, 0};
  ReadRecord r = Decode(EncodeResultRecord(MakeResultRecord(o, NO_VALUE, 0, t)));
  EXPECT_EQ(r.mean_e6, 0.0f);
  EXPECT_EQ(r.tensor[0], 0.0f);
  EXPECT_EQ(r.tensor[1], 1.0f);
}

TEST(ResultRecord, HeaderChecks) {
  auto p = Params(6, 0, 6, 0);
  ResultHeader h;
  h.SetParams(6, 0, 6, 0);
  // Record 1 is the header, so a next record of N needs N - 1 records of 64 bytes: 3 fits 128
  // bytes, but 4 would need 192 and is damaged. Counts below 2 are damaged, since the header
  // itself is there. A file longer than its count, such as 2 in 128 bytes, is still valid.
  struct Case {
    int16_t next;
    long size;
    HeaderCheck want;
  } cases[] = {{2, 64, HeaderCheck::Valid},    {3, 128, HeaderCheck::Valid},
               {2, 128, HeaderCheck::Valid},   {1, 128, HeaderCheck::Damaged},
               {0, 64, HeaderCheck::Damaged},  {-3, 64, HeaderCheck::Damaged},
               {4, 128, HeaderCheck::Damaged}, {300, 640, HeaderCheck::Damaged}};
  for (const Case& c : cases) {
    h.SetNextRecord(c.next);
    EXPECT_EQ(CheckResultHeader(h, c.size, p), c.want) << c.next << " in " << c.size;
  }
  // Count and size fit now, so the parameters alone decide: first P4 differs, then P1.
  h.SetNextRecord(2);
  EXPECT_EQ(CheckResultHeader(h, 64, Params(6, 0, 6, 90)), HeaderCheck::ParameterMismatch);
  EXPECT_EQ(CheckResultHeader(h, 64, Params(3, 0, 6, 0)), HeaderCheck::ParameterMismatch);
}

// Runs the selection dialog with `typed` path and name lines.
class ResultFilesDialog : public ::testing::Test {
 protected:
  // All keys are queued before the run, since the dialog reads them while Select is active. Select
  // works in the viewport of rows 3 to 24, below the status line that some tests read in row 1.
  void SelectTyped(const std::string& path, const std::string& name,
                   lib::OrientationParameters p = Params(6, 0, 6, 0)) {
    s.keys().Type(0.5, path + "\r").Type(0.5, name + "\r");
    code = s.Run([&](platform::Runtime& rt) {
      rt.screen().SetViewport(3, 24);
      files.Select(rt, WithDefaultHooks({}, rt),
                   {p, "/lab/start", "Press any key to abort program"});
    });
  }
  std::string Row(int row) { return s.screen().RowText(1, row); }
  // For texts whose row the test leaves open; it also covers row 1 and row 25, outside the
  // viewport.
  bool ScreenHas(std::string_view text) {
    for (int r = 1; r <= 25; ++r) {
      if (Row(r).find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Declared first and so destroyed last, after the scenario and the result files that work in it.
  // The tests also rely on it being the current directory: the relative name ARVIK.TMP and the
  // empty path both lead here.
  harness::ScopedTempDir dir;
  harness::Scenario s;
  ResultFiles files;
  // A start value that none of the tests expects as an exit code, so a run that never took place
  // is noticed.
  int code = -2;
};

TEST_F(ResultFilesDialog, NewPairIsEmptyUntilItsFirstRecord) {
  fs::create_directory(dir.path() / "data");
  SelectTyped((dir.path() / "data").string(), "test");
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(files.selected());
  EXPECT_TRUE(ScreenHas("Both associated files are empty"));
  EXPECT_TRUE(ScreenHas("drive:\\dir1\\dir2\\...\\     <CR> ... current"));
  EXPECT_EQ(Row(3).substr(0, 7), "Path ? ");
  const std::string path = (dir.path() / "data").string() + "/";
  // The path is longer than its field: its end is shown, and nothing passes column 30.
  EXPECT_SCREEN_ROW(s.screen(), 1, 2, ClipStatusPath(path + "TEST.RAN|ASC", 28));
  // The clipped path takes 28 characters from column 2 to 29; these 51 blanks cover columns 30 to
  // 80.
  EXPECT_SCREEN_ROW(s.screen(), 1, 30, std::string(51, ' '));
  // The typed name is turned into capitals, the directory is kept as typed.
  EXPECT_EQ(files.full_base(), path + "TEST");
  EXPECT_EQ(files.base_name(), "TEST");
  EXPECT_TRUE(files.RanEmpty());
  EXPECT_EQ(FileBytes(path + "TEST.RAN"), "");
  EXPECT_EQ(FileBytes(path + "TEST.ASC"), "");

  // The first accepted specimen: header with NextRecord 3, one record, one page.
  WriteBytes("ARVIK.TMP", "LINE ONE\r\n\r\nLINE THREE\r\n");
  SpecimenOrientation o;
  o.ClearOrientation();
  o.name = "S1";
  // The functions that write return an error text, and an empty one means success. On an empty
  // file this call writes the header as well, hence 128 bytes afterwards.
  EXPECT_EQ(files.AppendResultRecord(MakeResultRecord(o, 1e-4f, 1e-4f, {})), "");
  // Copies the page unchanged, blank line included, and puts the form feed behind it.
  EXPECT_EQ(files.ArchiveReport("ARVIK.TMP", "\f"), "");
  std::string ran = FileBytes(path + "TEST.RAN");
  ASSERT_EQ(ran.size(), 128u);
  EXPECT_EQ(Int16At(ran, 0), 3);
  EXPECT_EQ(ran.substr(48, 12), " 6  0  6  0 ");
  EXPECT_EQ(Decode(ran.substr(64)).name, "S1          ");
  EXPECT_EQ(FileBytes(path + "TEST.ASC"), "LINE ONE\r\n\r\nLINE THREE\r\n\f");
  EXPECT_EQ(files.next_record(), 3);
}

TEST_F(ResultFilesDialog, BackslashesAndTrailingSeparatorGiveTheSameFiles) {
  fs::create_directory(dir.path() / "d");
  // The path ends in a backslash here; it must neither become part of a file name nor lead to
  // another directory.
  std::string typed = (dir.path() / "d").string() + "\\";
  SelectTyped(typed, "Mixed");
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(fs::exists(dir.path() / "d" / "MIXED.RAN"));
  EXPECT_TRUE(fs::exists(dir.path() / "d" / "MIXED.ASC"));
}

TEST_F(ResultFilesDialog, EmptyPathIsTheCurrentDirectory) {
  SelectTyped("", "here");
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(fs::exists(dir.path() / "HERE.RAN"));
  // The base name carries the full directory even though nothing was typed for it.
  EXPECT_EQ(files.full_base(), fs::current_path().string() + "/HERE");
}

TEST_F(ResultFilesDialog, ReopenedPairCountsItsRecordsAndAppendsBehindThem) {
  ResultHeader h;
  h.SetParams(6, 0, 6, 0);
  // A next record of 3 means one record is held, which is the number the dialog shows. The record
  // is filled with x, as opening the pair only counts it; after the append it must still stand
  // unchanged at offset 64, with the new one at 128 and the count at 4.
  h.SetNextRecord(3);
  std::string first(64, 'x');
  WriteBytes(dir.path() / "OLD.RAN", h.Bytes() + first);
  WriteBytes(dir.path() / "OLD.ASC", "page\r\n\f");
  SelectTyped(dir.path().string(), "old");
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(ScreenHas("Each of associated files contains  1  record(s)"));
  SpecimenOrientation o;
  o.ClearOrientation();
  o.name = "S2";
  EXPECT_EQ(files.AppendResultRecord(MakeResultRecord(o, 1e-4f, 1e-4f, {})), "");
  std::string ran = FileBytes(dir.path() / "OLD.RAN");
  ASSERT_EQ(ran.size(), 192u);
  EXPECT_EQ(ran.substr(64, 64), first);
  EXPECT_EQ(Decode(ran.substr(128)).name.substr(0, 2), "S2");
  EXPECT_EQ(Int16At(ran, 0), 4);
}

// A new pair chosen after an existing one: its header keeps the locality block read before, but
// the bytes behind it are zero, whatever the earlier file held there.
TEST_F(ResultFilesDialog, NewPairAfterAnExistingOneGetsZeroUnusedBytes) {
  ResultHeader h;
  h.SetParams(6, 0, 6, 0);
  h.SetNextRecord(2);
  std::string old = h.Bytes();
  // Both replacements keep the length, so the header stays 64 bytes: bytes 2 to 6 lie in the
  // locality block, 60 to 63 in the unused end.
  old.replace(2, 5, "Hill ");
  old.replace(60, 4, "ABCD");
  WriteBytes(dir.path() / "OLD.RAN", old);
  s.keys().Type(0.5, dir.path().string() + "\r").Type(0.5, "old\r");
  // The second pair of lines answers the second Select of the same run.
  s.keys().Type(0.5, dir.path().string() + "\r").Type(0.5, "new\r");
  code = s.Run([&](platform::Runtime& rt) {
    rt.screen().SetViewport(3, 24);
    const ResultFilesSetting setting{Params(6, 0, 6, 0), "/lab/start", "Press any key"};
    files.Select(rt, WithDefaultHooks({}, rt), setting);
    // The same object is used for both pairs, and the header it read from the first one outlives
    // Deselect. That is how the locality reaches the new file.
    files.Deselect();
    files.Select(rt, WithDefaultHooks({}, rt), setting);
  });
  ASSERT_EQ(code, 0);
  SpecimenOrientation o;
  o.ClearOrientation();
  o.name = "S1";
  EXPECT_EQ(files.AppendResultRecord(MakeResultRecord(o, 1e-4f, 1e-4f, {})), "");
  const std::string ran = FileBytes(dir.path() / "NEW.RAN");
  ASSERT_EQ(ran.size(), 128u);
  EXPECT_EQ(ran.substr(2, 5), "Hill ");
  EXPECT_EQ(ran.substr(60, 4), std::string(4, '\0'));
  EXPECT_EQ(FileBytes(dir.path() / "OLD.RAN"), old);
}

TEST_F(ResultFilesDialog, ParameterMismatchEndsTheProgramWithoutWriting) {
  ResultHeader h;
  h.SetParams(6, 0, 6, 90);
  h.SetNextRecord(2);
  WriteBytes(dir.path() / "OTHER.RAN", h.Bytes());
  // The blank comes late, when the warning is already on the screen, and is the key that ends the
  // program.
  s.keys().Type(0.5, dir.path().string() + "\r").Type(0.5, "other\r").Type(5, " ");
  code = s.Run([&](platform::Runtime& rt) {
    rt.screen().SetViewport(3, 24);
    files.Select(rt, WithDefaultHooks({}, rt),
                 {Params(6, 0, 6, 0), "/lab/start", "Press any key to abort program"});
  });
  // Select does not return in this case: the run ends by the program end, and no pair is selected.
  EXPECT_TRUE(s.EndedByProgramEnd());
  EXPECT_FALSE(files.selected());
  EXPECT_SCREEN_ROW(s.screen(), 3, 1, "W A R N I N G  ! ");
  EXPECT_SCREEN_ROW(s.screen(), 4, 1,
                    "Orientation parameters in configuration file and in data file are different");
  // The configuration file is named with the start directory given to Select, not with the
  // directory typed for the results. Both sets of parameters are shown, so the user can see that
  // P4 differs, 0 against 90.
  EXPECT_SCREEN_ROW(s.screen(), 6, 1, "/lab/start/PAFA.SAV :");
  EXPECT_SCREEN_ROW(s.screen(), 6, 40, "   6   0   6   0");
  EXPECT_SCREEN_ROW(s.screen(), 8, 1, dir.path().string() + "/OTHER.RAN :");
  EXPECT_SCREEN_ROW(s.screen(), 8, 40, "   6   0   6  90");
  EXPECT_SCREEN_ROW(s.screen(), 10, 1, "Press any key to abort program");
  EXPECT_EQ(s.sound().events().size(), 3u);
  EXPECT_EQ(FileBytes(dir.path() / "OTHER.RAN"), h.Bytes());
}

TEST_F(ResultFilesDialog, ForeignFileIsRefusedAndLeftAlone) {
  // The text is 66 bytes, longer than a header, so it cannot be refused for its length alone; what
  // stands in the header fields must give it away.
  std::string foreign = "not a result file at all, just some text that someone keeps here.\n";
  WriteBytes(dir.path() / "NOTES.RAN", foreign);
  s.keys().Type(0.5, dir.path().string() + "\r").Type(0.5, "notes\r").Type(5, " ");
  code = s.Run([&](platform::Runtime& rt) {
    rt.screen().SetViewport(3, 24);
    files.Select(rt, WithDefaultHooks({}, rt),
                 {Params(6, 0, 6, 0), "/lab", "Press any key to abort program"});
  });
  EXPECT_TRUE(s.EndedByProgramEnd());
  EXPECT_SCREEN_ROW(s.screen(), 3, 1, "W A R N I N G  ! ");
  EXPECT_TRUE(ScreenHas(dir.path().string() + "/NOTES.RAN"));
  EXPECT_EQ(FileBytes(dir.path() / "NOTES.RAN"), foreign);
}

TEST_F(ResultFilesDialog, IllegalPathAsksAgain) {
  // The path is judged after the name was typed as well, so the first attempt needs both lines,
  // and then both are asked again.
  s.keys()
      .Type(0.5, (dir.path() / "missing" / "dir").string() + "\r")
      .Type(0.5, "x\r")
      .Type(0.5, dir.path().string() + "\r")
      .Type(0.5, "good\r");
  code = s.Run([&](platform::Runtime& rt) {
    rt.screen().SetViewport(3, 24);
    files.Select(rt, WithDefaultHooks({}, rt),
                 {Params(6, 0, 6, 0), "/lab", "Press any key to abort program"});
  });
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(files.selected());
  EXPECT_TRUE(fs::exists(dir.path() / "GOOD.RAN"));
  // A directory that does not exist is refused, not created.
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
  ASSERT_FALSE(s.sound().events().empty()) << "the illegal path beeps";
}

TEST_F(ResultFilesDialog, IllegalPathMessageBlinksInTheStatusLine) {
  s.keys()
      .Type(0.5, (dir.path() / "missing").string() + "/\r")
      .Type(0.5, "x\r")
      .At(2.0, platform::Key::Char(platform::CHAR_CTRL_Q));
  // Ctrl-Q ends the run while the path is asked for the second time, so the message is still in
  // the status line when the screen is examined. The code 7 shows that the end came from this key.
  code = s.Run([&](platform::Runtime& rt) {
    rt.events().BindCtrlQ([] { throw platform::ProgramEnd{7}; });
    rt.events().SetCtrlQState(platform::KeyState::Enabled);
    rt.screen().SetViewport(3, 24);
    files.Select(rt, WithDefaultHooks({}, rt),
                 {Params(6, 0, 6, 0), "/lab", "Press any key to abort program"});
  });
  EXPECT_EQ(code, 7) << "ended while the path is asked again";
  // The message has 16 characters; the 26 blanks behind it show that nothing of an earlier status
  // text is left. Only the message itself blinks.
  EXPECT_SCREEN_ROW(s.screen(), 1, 2, "Illegal pathname" + std::string(26, ' '));
  EXPECT_SCREEN_BLINK(s.screen(), 1, 2, 16);
  EXPECT_SCREEN_ROW(s.screen(), 3, 1, "Path ? ");
}

TEST_F(ResultFilesDialog, FailingWritesAreReportedAndNothingIsClaimed) {
  SelectTyped(dir.path().string(), "full");
  ASSERT_EQ(code, 0);
  WriteBytes("ARVIK.TMP", "LINE\r\n");
  SpecimenOrientation o;
  o.ClearOrientation();
  o.name = "S1";
  // A disk that takes only 100 bytes per file: the header fits, the record does not.
  struct sigaction ignore {
  }, old{};
  // Writing past the size limit raises SIGXFSZ, which by default ends the process. When it is
  // ignored, the write fails with an error instead, and the program can report it.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Lowering the soft limit alone leaves the hard limit as it was, so the old value can be
  // restored. Header and record need 128 bytes and do not fit into 100.
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string record_error = files.AppendResultRecord(MakeResultRecord(o, 1e-4f, 1e-4f, {}));
  // The page and its form feed are 7 bytes, so a limit of 3 makes the archive fail too.
  small.rlim_cur = 3;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string page_error = files.ArchiveReport("ARVIK.TMP", "\f");
  // The limit applies to the whole process, so it is lifted before the checks, and before the
  // signal gets its old handling back.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &old, nullptr);

  EXPECT_NE(record_error, "");
  EXPECT_NE(record_error.find("FULL.RAN"), std::string::npos) << record_error;
  EXPECT_NE(page_error, "");
  // The header still says no record is held.
  std::string ran = FileBytes(dir.path() / "FULL.RAN");
  // At least the header must be there; part of the record may have reached the file behind it.
  ASSERT_GE(ran.size(), 64u);
  // The count is raised after the record is written, so a failed write leaves a file that still
  // says it is empty.
  EXPECT_EQ(Int16At(ran, 0), 2);
}

TEST_F(ResultFilesDialog, RecordIsNotWrittenWhenTheHeaderWasDamagedMeanwhile) {
  SelectTyped(dir.path().string(), "later");
  ASSERT_EQ(code, 0);
  SpecimenOrientation o;
  o.ClearOrientation();
  o.name = "S1";
  ASSERT_EQ(files.AppendResultRecord(MakeResultRecord(o, 1e-4f, 1e-4f, {})), "");
  std::string ran = FileBytes(dir.path() / "LATER.RAN");
  // Byte 0 belongs to the count of the next record, which then no longer fits a file of 128 bytes.
  ran[0] = 40;  // someone else's count
  WriteBytes(dir.path() / "LATER.RAN", ran);
  // The header is checked again in the file before each append, not taken from memory. On a
  // mismatch the call returns an error and the file keeps its bytes.
  EXPECT_NE(files.AppendResultRecord(MakeResultRecord(o, 1e-4f, 1e-4f, {})), "");
  EXPECT_EQ(FileBytes(dir.path() / "LATER.RAN"), ran);
}

}  // namespace
}  // namespace arvik
