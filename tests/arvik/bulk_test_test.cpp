/*
 * Runs the whole program against a simulated bridge and checks what a bulk test leaves in its log,
 * on the printer and on the screen. Each test first queues keys that wait for a text at a given
 * row and column, then calls RunArvik, and only then reads the files and the recorded frames.
 * StartTest and EndTest hold the shared dialogue, so their row numbers have to follow the
 * program's prompts.
 */
#include "arvik/bulk_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "arvik/bulk_test_log.h"
#include "platform/number_text.h"
#include "tests/arvik/aux_fixture.h"

namespace arvik_test {
namespace {

class BulkTestTest : public AuxScenario {
 protected:
  // LPT1 names the file that stands for the printer. It has to be set before RunArvik, and it lies
  // in the test's own directory so that its bytes can be compared afterwards.
  void SetUp() override {
    AuxScenario::SetUp();
    BenchAsSet();
    bridge.bench().LoadSpecimenAxis(3);
    printer = (dir.path() / "printer.out").string();
    setenv("LPT1", printer.c_str(), 1);
  }
  void TearDown() override { unsetenv("LPT1"); }

  // The SERV screen, F3, and the answers up to the number of measurements.
  void StartTest(const std::string& print, const std::string& print_all, int tests, int n) {
    s.keys().When(1, 31, "MAIN  ", platform::Key::Service());
    AtService(F(3));
    // The first two serial numbers are refused because of their length, and each refusal moves the
    // prompt down one row. The accepted 1023 decides the log's extension, .B23.
    s.keys().When(5, 1, "BXM-5 serial number [xxx]? ", "100\r");
    s.keys().When(6, 1, "BXM-5 serial number [xxx]? ", "12345\r");
    s.keys().When(7, 1, "BXM-5 serial number [xxx]? ", "1023\r");
    s.keys().When(8, 1, "Print data [y/n] ? ", print);
    // The question about printing all data appears only after a yes, so the later prompts start at
    // row 9 or 10. With "n" the measurement count is first asked at row 11 and again at row 13.
    int row = 9;
    if (print == "y" || print == "Y") {
      s.keys().When(row++, 1, "Print ALL data [y/n] ?   no means the ONLY RESULTS are printed ",
                    print_all);
    }
    s.keys().When(row++, 1, "Remark ( 25 chars. max.) ? ", "A remark of thirty characters\r");
    s.keys().When(row++, 1, "Number of tests ? ", std::to_string(tests) + "\r");
    // A single measurement is refused. The program then prints its own line before asking again,
    // which is why the row advances once more below.
    s.keys().When(row++, 1, "Number of measurements for each test ? ", "1\r");
    ++row;  // "Redo from start"
    s.keys().When(row, 1, "Number of measurements for each test ? ", std::to_string(n) + "\r");
  }
  void EndTest() {
    s.keys().When(1, 31, "SERV", " ");
    AtService(CtrlQ());
  }
  // The one log file of the run.
  std::string LogName() {
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().extension() == ".B23") found = entry.path().filename().string();
    return found;
  }
  // Splits at CR LF without the terminators. A final CR LF adds no empty element, while an
  // unterminated rest is kept as a line of its own.
  static std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
      std::size_t end = bytes.find("\r\n", at);
      if (end == std::string::npos) end = bytes.size();
      lines.push_back(bytes.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  std::string printer;
};

TEST_F(BulkTestTest, TwoTestsOfTwentyLoggedAndResultsPrinted) {
  StartTest("y", "n", 2, 20);
  s.keys().When(23, 1, "--> Press any key to exit this routine", " ");
  EndTest();
  EXPECT_EQ(RunArvik(), 0);

  const std::string name = LogName();
  ASSERT_EQ(name.size(), 12u) << name;
  EXPECT_EQ(name.substr(0, 6), "122710");
  const std::vector<std::string> lines = Lines(FileBytes(name));
  // Each test writes 25 lines: title, heads, readings 0 to 20, result and separator. Two tests
  // give 50.
  ASSERT_EQ(lines.size(), 50u);
  std::string results;
  for (int t = 0; t < 2; ++t) {
    const std::size_t b = static_cast<std::size_t>(t) * 25;
    const std::string& title = lines[b];
    EXPECT_EQ(title.substr(0, 23), "BULK TEST BXM-5S       ");
    EXPECT_EQ(title.substr(23, 32), "A remark of thirty charac       ");
    EXPECT_EQ(title.substr(55, 12), "12-27-2026  ");
    EXPECT_EQ(title.size(), 75u);
    EXPECT_EQ(lines[b + 1], "  N     Range          Bulk      StErr        Drift");
    float sum = 0;
    // Reading 0 is logged but left out of the mean: the sum starts at 1 and is divided by 20. The
    // tolerance of one part in a thousand allows for the four digits to which the logged values
    // are rounded.
    for (int i = 0; i <= 20; ++i) {
      const std::string& line = lines[b + 2 + static_cast<std::size_t>(i)];
      ASSERT_EQ(line.size(), 52u) << line;
      EXPECT_EQ(line.substr(0, 10), platform::FormatUsing("###", i) + "     " + "  ") << line;
      EXPECT_TRUE(line[10] >= '1' && line[10] <= '4') << line;
      EXPECT_EQ(line.substr(11, 8), std::string(8, ' '));
      EXPECT_EQ(line.substr(25, 1), "E");
      EXPECT_EQ(line.substr(48, 1), "E");
      if (i >= 1) sum += static_cast<float>(platform::ParseNumber(line.substr(19, 10)));
    }
    const std::string& result = lines[b + 23];
    EXPECT_EQ(result.substr(0, 19), "SN: 051023 N= 20   ");
    EXPECT_NEAR(platform::ParseNumber(result.substr(19, 10)), sum / 20, std::fabs(sum / 20) * 1e-3);
    EXPECT_EQ(result.substr(52, 13), "   12-27-2026");
    EXPECT_EQ(lines[b + 24], " ");
    // The printer gets an empty line where the log has a line holding one space.
    results += result + "\r\n\r\n";
  }
  // Only the results and the form feed went to the printer.
  EXPECT_EQ(FileBytes(printer), results + "\f");

  // The second test's list while its deviations are shown (the last is on its way): readings
  // 6..20 from row 5 down, the heads kept on row 3.
  const Frame& f = LastFrameWhere(
      [](const Frame& fr) {
        return fr.Shows(21, 1, "Resulting") && !fr.Shows(22, 1, "Zero level") &&
               fr.Row(18).substr(39, 8) != std::string(8, ' ');
      },
      "of the second test's deviations");
  EXPECT_TRUE(f.Shows(3, 4, "N      Range         Bulk             Error         Error %"))
      << f.Row(3);
  EXPECT_TRUE(f.Shows(5, 1, "   6")) << f.Row(5);
  EXPECT_TRUE(f.Shows(19, 1, "  20")) << f.Row(19);
  for (int row = 5; row <= 18; ++row) {
    EXPECT_TRUE(f.Shows(row, 44, "E")) << f.Row(row);
    EXPECT_TRUE(f.Shows(row, 58, ".")) << f.Row(row);
  }
  EXPECT_TRUE(f.Shows(20, 40, "        ")) << f.Row(20);
  EXPECT_TRUE(f.Shows(21, 1, "Resulting")) << f.Row(21);
  // By the end the list has scrolled up two rows: "Resulting" has gone from row 21 to 19.
  const Frame& end = LastFrameWith(23, 1, "--> Press any key to exit this routine");
  EXPECT_TRUE(end.Shows(20, 1, "Zero level")) << end.Row(20);
  EXPECT_TRUE(end.Shows(19, 1, "Resulting")) << end.Row(19);
  EXPECT_TRUE(end.Shows(19, 44, "E")) << end.Row(19);
  // The countdown moves with the scrolling list, so it is looked for on every row from 5 to 22.
  FrameWhere(
      [](const Frame& fr) {
        for (int row = 5; row <= 22; ++row)
          if (fr.Shows(row, 1, "Number of tests to go  1")) return true;
        return false;
      },
      "with the countdown");
}

TEST_F(BulkTestTest, NothingPrintedWithoutPrintData) {
  StartTest("n", "", 1, 2);
  s.keys().When(13, 1, "--> Press any key to exit this routine", " ");
  EndTest();
  EXPECT_EQ(RunArvik(), 0);
  // FileBytes returns this marker for a file that does not exist, so the printer was not even
  // opened.
  EXPECT_EQ(FileBytes(printer), "<missing>");
  // Two measurements give seven lines: title, heads, readings 0 to 2, result and separator.
  EXPECT_EQ(Lines(FileBytes(LogName())).size(), 7u);
}

TEST_F(BulkTestTest, PrintAllSendsEveryLine) {
  StartTest("y", "y", 1, 2);
  s.keys().When(13, 1, "--> Press any key to exit this routine", " ");
  EndTest();
  EXPECT_EQ(RunArvik(), 0);
  const std::string log = FileBytes(LogName());
  const std::vector<std::string> lines = Lines(log);
  ASSERT_EQ(lines.size(), 7u);
  std::string expected;
  // Six lines are printed exactly as logged; the seventh, the separator, loses its space on paper
  // and is followed by the form feed.
  for (int i = 0; i < 6; ++i) expected += lines[static_cast<std::size_t>(i)] + "\r\n";
  expected += "\r\n\f";
  EXPECT_EQ(FileBytes(printer), expected);
}

TEST_F(BulkTestTest, LogThatCannotBeCreatedGivesAMessage) {
  // A directory under the log's name makes creating the file fail. Two names are blocked because
  // the dialogue may cross from minute 10:00 to 10:01; the message is therefore compared only up
  // to the digit they share.
  std::filesystem::create_directory(dir.path() / "12271000.B23");
  std::filesystem::create_directory(dir.path() / "12271001.B23");
  StartTest("n", "", 1, 2);
  s.keys().When(16, 1, "--> Press any key to exit this routine", " ");
  EndTest();
  EXPECT_EQ(RunArvik(), 0);
  const Frame& f = LastFrameWith(16, 1, "--> Press any key");
  EXPECT_TRUE(f.Shows(15, 1, "The log cannot be written: 1227100")) << f.Row(15);
  EXPECT_TRUE(f.Blinks(15, 1));
  // No B command may reach the bridge, so the failure is noticed before the first measurement.
  for (const std::string& c : bridge.Commands()) EXPECT_NE(c, "B");
}

TEST_F(BulkTestTest, LogThatCannotBeWrittenEndsTheRun) {
  // The log's name leads to a device that takes no data.
  for (const char* name : {"12271000.B23", "12271001.B23"})
    std::filesystem::create_symlink("/dev/full", dir.path() / name);
  StartTest("n", "", 2, 2);
  s.keys().When(16, 1, "--> Press any key to exit this routine", " ");
  EndTest();
  EXPECT_EQ(RunArvik(), 0);
  const Frame& f = LastFrameWith(16, 1, "--> Press any key");
  EXPECT_TRUE(f.Shows(15, 1, "The log cannot be written: ")) << f.Row(15);
  for (const std::string& c : bridge.Commands()) EXPECT_NE(c, "B");
}

}  // namespace
}  // namespace arvik_test
