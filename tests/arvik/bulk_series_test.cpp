/*
 * Plays bulk series from the AUX screen and compares three outputs: the screen, the list file
 * BULK.TMP and the printout. The scripted keys answer the holder question, type one specimen name
 * per row and end the series with Q. Further tests break the series off with F9, make the list
 * unwritable or make the printer fail, and check what survives. LPT1 in the environment decides
 * where the printout goes.
 */
#include "arvik/bulk_series.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "arvik/bulk_list.h"
#include "sim/faults.h"
#include "tests/arvik/aux_fixture.h"

namespace arvik_test {
namespace {

// The specimen for every bulk reading; the `failing`-th reading is cut off by an out-of-range
// code.
class SpecimenReadings : public sim::BenchPolicy {
 public:
  SpecimenReadings(sim::Bridge& bridge, int failing) : bridge_(bridge), failing_(failing) {}
  void BeforeMeasurement(sim::Bench& bench, char command) override {
    // Other measuring commands neither load the specimen nor count, so `failing` refers to bulk
    // readings alone.
    if (command != 'B') return;
    bench.LoadSpecimenAxis(3);
    // The count is raised before the comparison, so numbering starts at 1. The fault is added just
    // before the reading it is meant to hit.
    if (++count_ == failing_) bridge_.faults().Add(sim::InBandFault(-32768, 50, "B"));
  }

 private:
  sim::Bridge& bridge_;
  int failing_;
  int count_ = 0;
};

class BulkSeriesTest : public AuxScenario {
 protected:
  // The environment belongs to the whole process, so a leftover LPT1 would carry over into later
  // tests.
  void TearDown() override { unsetenv("LPT1"); }
  // The value text the screen shows from column 44 of `row`.
  static std::string ValueAt(const Frame& f, int row) { return f.Row(row).substr(43, 10); }
};

TEST_F(BulkSeriesTest, ListWithAFailedReadingAndThePrintout) {
  const std::string printer = (dir.path() / "printer.out").string();
  setenv("LPT1", printer.c_str(), 1);
  // The bridge is given a pointer to this object, so it has to live until RunArvik returns.
  // Answering n to the holder question leaves ROCK-1 as the first reading and ROCK-2 as the
  // second, the one that fails.
  SpecimenReadings readings(bridge, 2);
  bridge.SetPolicy(&readings);
  AuxKey(1);
  s.keys().When(6, 1, "New measurement of holder  [Y/N] ? ", "n");
  s.keys().When(13, 21, "  1", "rock-1\r");
  s.keys().When(14, 21, "  2", "Rock-2\r");
  s.keys().When(15, 21, "  3", "\r");
  s.keys().When(16, 21, "  4", "q\r");
  s.keys().When(18, 1, "Output on printer [Y/N] ? ", "y");
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);

  const Frame& f = LastFrameWith(18, 1, "Output on printer");
  EXPECT_TRUE(f.Shows(3, 1, "Measurement of bulk susceptibility only"));
  EXPECT_TRUE(f.Shows(5, 1, "The current holder susceptibility : -8.000E-06"));
  EXPECT_TRUE(f.Shows(7, 1, "Any measurement is started by <CR> "));
  EXPECT_TRUE(f.Shows(8, 1, "To  finish  measurements,  type  Q "));
  EXPECT_TRUE(f.Shows(11, 23, "N     Specimen          Bulk"));
  // Names are typed in small or mixed letters and shown in capitals. An empty name, as in row 15,
  // is still measured; Q is not.
  EXPECT_TRUE(f.Shows(13, 21, "  1       ROCK-1")) << f.Row(13);
  EXPECT_TRUE(f.Shows(14, 21, "  2       ROCK-2       Error")) << f.Row(14);
  EXPECT_TRUE(f.Shows(15, 21, "  3                 ")) << f.Row(15);
  EXPECT_TRUE(f.Shows(16, 21, "  4       Q")) << f.Row(16);
  EXPECT_TRUE(f.Shows(23, 1, std::string(79, ' ')));
  // The specimen's reading less HOLDER, with P6 and the actual volume both 10.
  const std::string v1 = ValueAt(f, 13), v3 = ValueAt(f, 15);
  EXPECT_EQ(v1.substr(0, 3), " 31") << v1;
  EXPECT_EQ(v3.substr(0, 3), " 31") << v3;

  // The failed second reading is missing from the file, but the third keeps its number 3. The
  // values are taken from the screen, so file and screen must agree character for character.
  const std::string list = FileBytes("BULK.TMP");
  const std::string expected = std::string(22, ' ') + "N" + std::string(5, ' ') + "Specimen" +
                               std::string(10, ' ') + "Bulk\r\n\r\n" + std::string(20, ' ') +
                               "  1" + std::string(7, ' ') + "ROCK-1" + std::string(7, ' ') + v1 +
                               "\r\n" + std::string(20, ' ') + "  3" + std::string(20, ' ') + v3 +
                               "\r\n";
  EXPECT_EQ(list, expected);
  // The printout is the list unchanged, followed by a blank line, the date and a form feed.
  EXPECT_EQ(FileBytes(printer), list + "\r\n    12-27-2026\r\n\f\r\n");
}

TEST_F(BulkSeriesTest, DeclinedPrintoutLeavesACompleteList) {
  AuxKey(1);
  s.keys().When(6, 1, "New measurement of holder  [Y/N] ? ", "n");
  s.keys().When(13, 21, "  1", "Q\r");
  s.keys().When(15, 1, "Output on printer [Y/N] ? ", "n");
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  // With no specimen measured the file still exists and holds just the header. No "B" may have
  // been sent, so neither the declined holder nor the Q started a reading.
  EXPECT_EQ(FileBytes("BULK.TMP"), arvik::BulkListHeader());
  for (const std::string& c : bridge.Commands()) EXPECT_NE(c, "B");
}

TEST_F(BulkSeriesTest, KillKeepsTheLinesWrittenSoFar) {
  AuxKey(1);
  s.keys().When(6, 1, "New measurement of holder  [Y/N] ? ", "n");
  s.keys().When(13, 21, "  1", "rock-1\r");
  // F9 arrives while the second name is awaited, after the first line has been completed.
  s.keys().When(14, 21, "  2", F(9));
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const std::string list = FileBytes("BULK.TMP");
  // One line is 55 bytes: 20 blanks, 3 for the number, 7 blanks, 6 for the name, 7 blanks, 10 for
  // the value and 2 for the line end. A wrong size stops the test here, before the substr calls
  // rely on it.
  ASSERT_EQ(list.size(), arvik::BulkListHeader().size() + 55) << list;
  EXPECT_EQ(list.substr(arvik::BulkListHeader().size(), 36),
            std::string(20, ' ') + "  1" + std::string(7, ' ') + "ROCK-1");
  // The bridge stopped, automatic range, the belt, and AUX drawn afresh.
  const std::string commands = CommandsFrom(0);
  EXPECT_EQ(commands.substr(commands.size() - 5), "S R u") << commands;
  const Frame& aux = LastFrameWith(25, 1, "1 Bulk ");
  EXPECT_TRUE(aux.Shows(13, 1, std::string(80, ' ')));
  EXPECT_TRUE(aux.Shows(1, 31, "AUX "));
}

TEST_F(BulkSeriesTest, UnwritableListLetsTheSeriesGoOn) {
  // A directory of the same name makes opening the list for writing fail. The message takes row
  // 11, so the first specimen is on row 14 instead of 13 and the later prompts move down with it.
  std::filesystem::create_directory(dir.path() / "BULK.TMP");
  AuxKey(1);
  s.keys().When(6, 1, "New measurement of holder  [Y/N] ? ", "n");
  s.keys().When(14, 21, "  1", "a\r");
  s.keys().When(15, 21, "  2", "q\r");
  s.keys().When(17, 1, "Output on printer [Y/N] ? ", "y");
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const Frame& f = LastFrameWith(17, 1, "Output on printer");
  EXPECT_TRUE(f.Shows(11, 1, "BULK.TMP cannot be written")) << f.Row(11);
  EXPECT_TRUE(f.Blinks(11, 1));
  EXPECT_TRUE(f.Shows(14, 31, "A")) << f.Row(14);
  EXPECT_NE(f.Row(14).substr(43, 10).find('E'), std::string::npos) << f.Row(14);
  // Nothing to print either: said so, and back to AUX.
  EXPECT_TRUE(LastFrameWith(18, 1, "BULK.TMP cannot be read").Shows(1, 31, "AUX "));
}

TEST_F(BulkSeriesTest, FailingPrinterIsReportedAndTheListKept) {
  // The named command does not exist, so printing fails after the list has been written. The
  // message must contain its name.
  setenv("LPT1", "|/nonexistent/printer-command", 1);
  AuxKey(1);
  s.keys().When(6, 1, "New measurement of holder  [Y/N] ? ", "n");
  s.keys().When(13, 21, "  1", "a\r");
  s.keys().When(14, 21, "  2", "q\r");
  s.keys().When(16, 1, "Output on printer [Y/N] ? ", "y");
  AtAux(CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  const Frame& f = LastFrameWith(17, 1, "Printer: ");
  EXPECT_NE(f.Row(17).find("printer-command"), std::string::npos) << f.Row(17);
  EXPECT_EQ(FileBytes("BULK.TMP").substr(0, arvik::BulkListHeader().size()),
            arvik::BulkListHeader());
  // The one-letter name gives the same 55 bytes as a six-letter one, because the value starts in a
  // fixed column.
  EXPECT_EQ(FileBytes("BULK.TMP").size(), arvik::BulkListHeader().size() + 55);
}

}  // namespace
}  // namespace arvik_test
