// The F5 road as a whole: specimen input, report, viewer, the two output questions, the
// result files and the printout, with its failures.

#include "arvik/evaluation_road.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "arvik/result_record.h"
#include "tests/arvik/evaluation_fixture.h"
#include "tests/harness/lab_files.h"
#include "tests/harness/screen_assert.h"

namespace arvik::testing {
namespace {

namespace fs = std::filesystem;
using platform::Key;

const Key ESC = Key::Char(platform::CHAR_ESC);
const Key ENTER = Key::Char(platform::CHAR_ENTER);

using harness::Int16At;
using harness::SingleAt;

// The orientation matrix from the sampling azimuth and dip with P1 = P3 = 6, P2 = 0:
// a turn by the azimuth about the vertical after a tilt by the dip about the east axis.
void Geographic(const double k[3][3], double azimuth, double dip, double out[3][3]) {
  const double a = azimuth * M_PI / 180, d = dip * M_PI / 180;
  // Column 1 is the direction of the specimen's first axis, with the third component pointing
  // down: azimuth 0 and dip 90 give (0, 0, 1).
  const double r[3][3] = {{cos(a) * cos(d), -sin(a), -cos(a) * sin(d)},
                          {sin(a) * cos(d), cos(a), -sin(a) * sin(d)},
                          {sin(d), 0, cos(d)}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Cleared first because the terms are added up. k is still read while out is filled, so the
      // two must be different arrays.
      out[i][j] = 0;
      // Both indices are turned, which gives the product r k r'.
      for (int m = 0; m < 3; ++m)
        for (int n = 0; n < 3; ++n) out[i][j] += r[i][m] * k[m][n] * r[j][n];
    }
}

// Scripts the keys for whole runs of the road. The state belongs to the fixture, so a second
// RunRoad in the same test starts with the file pair and input source chosen in the first.
class Road : public EvaluationRun {
 protected:
  // Manual input of an oriented specimen with two tectonic systems, first specimen of a pair.
  void TypeManualSpecimen(const std::string& name) {
    // The entries follow the order of the prompts. Texts end with Enter, while the two choices,
    // input source and number of tectonic systems, are single keys.
    keys.Type(0.2, name + "\r")
        .At(0.2, Key::Char('2'))
        .Type(0.2, "Brno hill\r")
        .Type(0.2, "16.6\r")
        .Type(0.2, "49.2\r")
        .Type(0.2, "GRAN\r")
        .Type(0.2, "CARB\r")
        .Type(0.2, "LITH\r")
        .Type(0.2, "MOLD\r")
        .Type(0.2, "123.4, 45.6\r")
        .At(0.2, Key::Char('2'))
        .Type(0.2, "f0, 300, 45, 0, 0\r")
        .Type(0.2, "ab, 12.5, 40, 200, 15\r");
  }
  // Esc leaves the report viewer; the next two keys answer the file question and then the printer
  // question.
  void Answer(char file, char printer) {
    keys.At(0.5, ESC).At(0.2, Key::Char(file)).At(0.2, Key::Char(printer));
  }
};

TEST_F(Road, FirstSpecimenOfANewPairIsReportedStoredAndArchived) {
  TypeNewPair("run");
  TypeManualSpecimen("kv-12");
  // Enter takes the default of each question: yes for the files, no for the printer.
  keys.At(0.5, ESC).At(0.2, ENTER).At(0.2, ENTER);
  ASSERT_EQ(RunRoad(), AT_MAIN);
  EXPECT_GE(settings_loads, 1);
  EXPECT_GE(pafa_loads, 2);

  const std::string report = File("ARVIK.TMP");
  ASSERT_FALSE(report.empty());
  // The name was typed in small letters; the report and the record hold it in capitals.
  EXPECT_EQ(report.substr(0, 5), "KV-12");
  EXPECT_NE(report.find("Geograph"), std::string::npos);
  EXPECT_NE(report.find("Paleo 1 "), std::string::npos);
  EXPECT_NE(report.find("Tecto 2 "), std::string::npos);
  // The report shows 300 and 12.5 as typed, without the P4 that is added in the record. The zero
  // pair of f0 counts as not given and is shown as 300/0, while 200/15 of ab stays as typed.
  EXPECT_NE(report.find("F0       300/45       300/0               AB       12.5/40     200/15"),
            std::string::npos);
  // Ten characters of date and the line end make the last 12 bytes.
  EXPECT_EQ(report.substr(report.size() - 12), s.clock().DateText() + "\r\n");

  const std::string ran = File("RUN.RAN");
  // A 64-byte header and one 64-byte record.
  ASSERT_EQ(ran.size(), 128u);
  // The number of the next free record: the header counts as 1 and this specimen is 2, so 3
  // follows.
  EXPECT_EQ(Int16At(ran, 0), 3);
  EXPECT_EQ(ran.substr(2, 16), "Brno hill       ");
  EXPECT_EQ(ran.substr(18, 7), "16.6   ");
  EXPECT_EQ(ran.substr(32, 16), "GRANCARBLITHMOLD");
  // P1 to P4 in three characters each.
  EXPECT_EQ(ran.substr(48, 12), " 6  0  6  90");
  // Offsets from here on count from the start of the record, behind the header.
  const std::string rec = ran.substr(64);
  EXPECT_EQ(rec.substr(0, 12), "KV-12       ");
  EXPECT_EQ(rec.substr(44, 2), "F0");
  EXPECT_EQ(Int16At(rec, 46), 30);  // 300 + P4 = 390 -> 30
  EXPECT_EQ(Int16At(rec, 48), 45);
  EXPECT_EQ(Int16At(rec, 50), 300);  // 30 + 270
  EXPECT_EQ(Int16At(rec, 52), 0);
  EXPECT_EQ(rec.substr(54, 2), "AB");
  EXPECT_EQ(Int16At(rec, 56), 102);  // 12.5 + 90 = 102.5 -> 102
  EXPECT_EQ(Int16At(rec, 62), 15);

  // The stored tensor is the geographic one, normed; mean and norming in units of 1e-6.
  double eigen_sum = k[0][0] + k[1][1] + k[2][2];
  // The trace equals the sum of the principal values, so no eigenvalues are needed: 3.3e-3 / 3 is
  // stored as 1100.
  EXPECT_NEAR(SingleAt(rec, 12), eigen_sum / 3 * 1e6, 1e-3);
  double norming = SingleAt(rec, 16) * 1e-6;
  EXPECT_NEAR(norming, eigen_sum / 3, 1e-9) << "all principal values positive";
  double g[3][3];
  Geographic(k, 123.4, 45.6, g);
  // Order of the stored components: the diagonal, then 12, 23 and 31. As 4-byte singles from
  // offset 20 they end at 44, where the first tectonic code begins.
  const int pair[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {1, 2}, {2, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(SingleAt(rec, 20 + 4 * i), g[pair[i][0]][pair[i][1]] / norming, 2e-5) << i;
  }

  const std::string asc = File("RUN.ASC");
  EXPECT_EQ(asc, report + "\f");
}

TEST_F(Road, ReportIsShownInTheViewerThenTheQuestionsAreAsked) {
  TypeNewPair();
  keys.Type(0.2, "s1\r").At(0.2, Key::Char('3'));
  // These keys are sent when the given text stands at the given row and column, so the test also
  // proves the order of viewer, file question and printer question.
  s.keys().When(1, 3, "S1", ESC);
  s.keys().When(11, 10, "Output to file    [Y/N] ?    default = YES   ", Key::Char('n'));
  // A key that is neither Y nor N takes the default, so the echo checked below is N.
  s.keys().When(14, 10, "Output to printer [Y/N] ?    default = NO    ", Key::Char('x'));
  ASSERT_EQ(RunRoad(), AT_MAIN);
  EXPECT_SCREEN_ROW(s.screen(), 11, 10, "Output to file    [Y/N] ?    default = YES   N");
  EXPECT_SCREEN_ROW(s.screen(), 14, 10, "Output to printer [Y/N] ?    default = NO    N");
  // File() also gives an empty string for a file that does not exist.
  EXPECT_EQ(File("RUN.RAN"), "") << "no file output: both files stay empty";
  EXPECT_EQ(File("RUN.ASC"), "");
  // Key 7 is blank and off at the end of the road, while key 9, the kill key during the questions,
  // is still on.
  EXPECT_EQ(s.events().State(7), platform::KeyState::Disabled);
  EXPECT_EQ(s.screen().KeyLabel(7), " ");
  EXPECT_EQ(s.events().State(9), platform::KeyState::Enabled);
}

TEST_F(Road, NonOrientedSpecimenStoresTheSpecimenFrameTensor) {
  TypeNewPair();
  keys.Type(0.2, "n1\r").At(0.2, Key::Char('3'));
  Answer('y', 'n');
  ASSERT_EQ(RunRoad(), AT_MAIN);
  const std::string report = File("ARVIK.TMP");
  EXPECT_NE(report.find("Specimen"), std::string::npos);
  EXPECT_EQ(report.find("Geograph"), std::string::npos);
  EXPECT_EQ(report.find("Paleo"), std::string::npos);
  EXPECT_NE(
      report.find("\r\n00         0/0         0/0                00         0/0         0/0\r\n"),
      std::string::npos);
  const std::string rec = File("RUN.RAN").substr(64);
  EXPECT_EQ(rec.substr(44, 2), "00");
  EXPECT_EQ(rec.substr(54, 2), "00");
  // Two-byte integers fill the rest of the record; offset 54 is skipped because it holds the
  // second code, not a number.
  for (int at = 46; at < 64; at += 2) {
    if (at == 54) continue;
    EXPECT_EQ(Int16At(rec, at), 0) << at;
  }
  double norming = SingleAt(rec, 16) * 1e-6;
  EXPECT_NEAR(SingleAt(rec, 20), k[0][0] / norming, 2e-5);
  EXPECT_NEAR(SingleAt(rec, 32), k[0][1] / norming, 2e-5);
}

TEST_F(Road, SecondSpecimenUsesThePairAndTheSourceAgain) {
  TypeNewPair();
  keys.Type(0.2, "a\r").At(0.2, Key::Char('3'));
  Answer('y', 'n');
  ASSERT_EQ(RunRoad(), AT_MAIN);
  // Only the name is typed: a prompt for the path or the source would take these keys and spoil
  // the run.
  keys.Type(0.2, "b\r");
  Answer('y', 'n');
  ASSERT_EQ(RunRoad(), AT_MAIN);
  const std::string ran = File("RUN.RAN");
  // The header and two records: 64 + 2 x 64. The second record therefore begins at 128.
  ASSERT_EQ(ran.size(), 192u);
  EXPECT_EQ(Int16At(ran, 0), 4);
  EXPECT_EQ(ran.substr(128, 1), "B");
  const std::string asc = File("RUN.ASC");
  EXPECT_EQ(std::count(asc.begin(), asc.end(), '\f'), 2);
}

TEST_F(Road, HashAsksForTheFilesAndTheSourceAgain) {
  TypeNewPair("first");
  keys.Type(0.2, "a\r").At(0.2, Key::Char('3'));
  Answer('y', 'n');
  ASSERT_EQ(RunRoad(), AT_MAIN);
  // '#' in place of a specimen name drops the remembered pair and source, so the path, the pair
  // name and the source key have to be typed again.
  keys.Type(0.2, "#\r");
  TypeNewPair("second");
  keys.Type(0.2, "b\r").At(0.2, Key::Char('3'));
  Answer('y', 'n');
  ASSERT_EQ(RunRoad(), AT_MAIN);
  EXPECT_EQ(File("FIRST.RAN").size(), 128u);
  EXPECT_EQ(File("SECOND.RAN").size(), 128u);
  EXPECT_EQ(File("SECOND.RAN").substr(64, 1), "B");
}

TEST_F(Road, KillOnTheInputScreenStartsItAgainWithThePairKept) {
  TypeNewPair();
  keys.Type(0.2, "wrong\r");
  // The key comes while the source is being asked. The input starts again at the specimen name,
  // and "wrong" leaves no record: the file ends with 128 bytes.
  keys.At(0.5, Key::Function(9));
  keys.Type(0.5, "right\r").At(0.2, Key::Char('3'));
  Answer('y', 'n');
  ASSERT_EQ(RunRoad(), AT_MAIN);
  EXPECT_EQ(File("RUN.RAN").substr(64, 5), "RIGHT");
  EXPECT_EQ(File("RUN.RAN").size(), 128u);
}

TEST_F(Road, KillDuringTheQuestionsIsTheMainScreensKill) {
  TypeNewPair();
  // Esc has closed the viewer, so the kill key arrives at the file question. There it runs the
  // main_kill hook instead of restarting the input, and nothing has been stored yet.
  keys.Type(0.2, "k\r").At(0.2, Key::Char('3')).At(0.5, ESC).At(0.5, Key::Function(9));
  ASSERT_EQ(RunRoad(), MAIN_KILL);
  EXPECT_EQ(File("RUN.RAN"), "");
}

TEST_F(Road, ReportFileThatCannotBeWrittenLeavesForMain) {
  fs::create_directory("ARVIK.TMP");  // in the way of the report file
  TypeNewPair();
  // No keys for the viewer or the questions are queued, because the road leaves before it gets to
  // them.
  keys.Type(0.2, "s\r").At(0.2, Key::Char('3'));
  ASSERT_EQ(RunRoad(), AT_MAIN);
  EXPECT_TRUE(ScreenHas("Report not written: "));
  EXPECT_EQ(File("RUN.RAN"), "");
}

TEST_F(Road, RecordThatCannotBeStoredIsReportedAndNotArchived) {
  // An existing pair without specimens: its parameters equal the fixture's P1 to P4, so the
  // selection accepts it, and record 2 is the next free one.
  ResultHeader h;
  h.SetParams(6, 0, 6, 90);
  h.SetNextRecord(2);
  // The temporary stream closes at the end of this statement, so the header is on disk before the
  // run begins.
  std::ofstream(dir.path() / "RUN.RAN", std::ios::binary) << h.Bytes();
  TypeNewPair();
  keys.Type(0.2, "s\r").At(0.2, Key::Char('3'));
  Answer('y', 'n');
  EvaluationContext ctx = Context();
  int reloads = 0;
  // Between the selection and the output another program spoils the header.
  ctx.hooks.reload_pafa = [&] {
    if (++reloads == 2) {
      std::string bytes = File("RUN.RAN");
      // The low byte of the next record number: it now says 9, while a file of 64 bytes has room
      // for record 2 next.
      bytes[0] = 9;
      std::ofstream(dir.path() / "RUN.RAN", std::ios::binary) << bytes;
    }
  };
  int code = s.Run([&](platform::Runtime& rt) {
    rt.screen().SetViewport(3, 24);
    RunEvaluation(rt, state, ctx);
  });
  ASSERT_EQ(code, AT_MAIN);
  EXPECT_TRUE(ScreenHas("Record not stored: "));
  EXPECT_EQ(File("RUN.RAN").size(), 64u);
  EXPECT_EQ(File("RUN.ASC"), "") << "no page for a record that was not stored";
}

TEST_F(Road, PrintoutToAFileDestination) {
  const std::string printer = (dir.path() / "printer.out").string();
  // LPT1 in the environment names the destination of the printout, here a plain file.
  setenv("LPT1", printer.c_str(), 1);
  TypeNewPair();
  keys.Type(0.2, "p\r").At(0.2, Key::Char('3'));
  Answer('n', 'y');
  int code = RunRoad();
  // Removed before the first ASSERT, which would leave the test on failure and pass the setting on
  // to later tests.
  unsetenv("LPT1");
  ASSERT_EQ(code, AT_MAIN);
  std::string report = File("ARVIK.TMP");
  std::string want;
  std::size_t at = 0;
  // Builds the expected printout: each line is indented by three blanks. The loop relies on the
  // report's last line having its line end too, so that `at` stops exactly at the size.
  while (at < report.size()) {
    std::size_t end = report.find("\r\n", at);
    want += "   " + report.substr(at, end - at) + "\r\n";
    at = end + 2;
  }
  want += "\f\r\n";
  EXPECT_EQ(File("printer.out"), want);
  EXPECT_EQ(File("RUN.RAN"), "");
}

TEST_F(Road, FailingPrinterGivesAMessageAndMain) {
  // The parent directories do not exist, so the destination cannot be opened.
  setenv("LPT1", (dir.path() / "no" / "such" / "dir" / "lpt").string().c_str(), 1);
  TypeNewPair();
  keys.Type(0.2, "p\r").At(0.2, Key::Char('3'));
  Answer('y', 'y');
  int code = RunRoad();
  unsetenv("LPT1");
  ASSERT_EQ(code, AT_MAIN);
  EXPECT_TRUE(ScreenHas("Report not printed: "));
  EXPECT_EQ(File("RUN.RAN").size(), 128u) << "the file output before it was done";
}

TEST_F(Road, StaticProgramArchivesWithALineEndAfterTheFormFeed) {
  // Context() reads the variant, so it has to be set before RunRoad. It decides the name of the
  // report file and what follows the form feed in the archive.
  variant = &MANVI_EVALUATION;
  TypeNewPair();
  keys.Type(0.2, "m\r").At(0.2, Key::Char('3'));
  Answer('y', 'n');
  ASSERT_EQ(RunRoad(), AT_MAIN);
  const std::string report = File("MANVI.TMP");
  EXPECT_NE(report.find("Program MANVI ver.4.0"), std::string::npos);
  EXPECT_EQ(File("RUN.ASC"), report + "\f\r\n");
}

TEST_F(Road, IsotropicSpecimenIsReportedWithBlanksWhereNothingCanBeComputed) {
  // Equal diagonal values and zero off-diagonal ones make all twelve spin terms 0. The residual
  // error is then 0 as well, and the F tests would divide by it.
  SetTensor(1e-3, 1e-3, 1e-3, 0, 0, 0);
  TypeNewPair();
  keys.Type(0.2, "iso\r").At(0.2, Key::Char('3'));
  Answer('y', 'n');
  ASSERT_EQ(RunRoad(), AT_MAIN);
  const std::string report = File("ARVIK.TMP");
  // Line 5 of the results: mean, norming, error; the three tests blank.
  std::size_t at = report.find(" 1.000E-03    1.000E-03");
  ASSERT_NE(at, std::string::npos) << report;
  std::string line = report.substr(at, report.find("\r\n", at) - at);
  EXPECT_EQ(line.size(), 70u);
  // Mean, norming and error fill the first 37 characters; the three tests take 11 each, so 33
  // blanks complete the 70.
  EXPECT_EQ(line.substr(37), std::string(33, ' '));
  // Blank tests do not keep the specimen from being stored.
  EXPECT_EQ(File("RUN.RAN").size(), 128u);
}

}  // namespace
}  // namespace arvik::testing
