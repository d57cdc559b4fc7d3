/*
 * Repeats series of bulk readings and reports their statistics. RunBulkTest asks for the run's
 * data, opens one log for all tests, and for each test collects readings through shell.bulk,
 * passes them to EvaluateBulkTest and shows the result. Lines go to the log as they arise, and a
 * failed write ends the run; printer lines gather in one PrintJob that is finished at the end or
 * on such a failure. Each return reloads the settings and clears the work area.
 */
#include "arvik/bulk_test.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "arvik/aux_dialogs.h"
#include "arvik/bulk_test_log.h"
#include "arvik/dialogs.h"
#include "arvik/evaluation_numbers.h"
#include "arvik/repeat_statistics.h"
#include "arvik/service_input.h"
#include "arvik/service_screen.h"
#include "arvik/settings.h"
#include "arvik/shell.h"
#include "lib/number_format.h"
#include "lib/waits.h"
#include "platform/files.h"
#include "platform/line_input.h"
#include "platform/printer.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace arvik {

namespace {

// Readings scroll within rows 5-22, which leaves the column heads above and the test number in row
// 23 untouched.
constexpr int VIEW_TOP = 5;
constexpr int VIEW_BOTTOM = 22;
// Deviations are shown for the readings still visible in the viewport.
constexpr int SHOWN_DEVIATIONS = 15;

std::string Eng(float value, int digits) {
  return lib::FormatEngineering(value, static_cast<int16_t>(digits));
}

// One key, upper-cased and echoed on its own row: "Y" or whatever else was typed.
bool AskUpperKey(Shell& shell, std::string_view prompt) {
  shell.screen.Print(prompt);
  // A single key decides without Enter, and anything but Y or y counts as no.
  const platform::Key key = platform::WaitKey(shell.rt);
  char c = key.kind == platform::KeyKind::Char
               ? static_cast<char>(std::toupper(static_cast<unsigned char>(key.code)))
               : ' ';
  // Control characters such as Enter (13) are echoed as a blank, so they cannot move the cursor.
  if (static_cast<unsigned char>(c) < 32) c = ' ';
  shell.screen.PrintLine(std::string(1, c));
  return c == 'Y';
}

// The log of one test run; a log that cannot be created or written ends the run.
class TestLog {
 public:
  bool Open(const std::string& name, std::string& error) {
    name_ = name;
    return file_.Open(name, true, &error);
  }
  bool Write(const std::string& text, std::string& error) { return file_.Write(text, &error); }
  void Close() { file_.Close(); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  platform::AppendFile file_;
};

void LogFailure(Shell& shell, const std::string& name, const std::string& error) {
  auto& screen = shell.screen;
  // The message may need rows outside the readings' viewport, so the larger work area is opened
  // without moving the cursor. The key wait at the end keeps the text visible until the caller
  // clears the screen.
  KeepViewport(shell, 3, 24);
  screen.PrintLine();
  shell.rt.Beep();
  screen.Color(7 + 16, 0);
  screen.Print("The log cannot be written");
  screen.Color(7, 0);
  screen.PrintLine(": " + (error.empty() ? name : error));
  screen.PrintLine("--> Press any key to exit this routine");
  WaitAnyKey(shell);
}

// The printer output of a run; a failing destination is reported, the run goes on.
void FinishPrint(Shell& shell, platform::PrintJob& job) {
  // An empty string from Finish means success.
  const std::string failure = job.Finish();
  if (failure.empty()) return;
  shell.rt.Beep();
  shell.screen.PrintLine("Printer: " + failure);
}

}  // namespace

void RunBulkTest(Shell& shell, std::string_view tests_to_go) {
  auto& screen = shell.screen;
  ClearWorkArea(shell);
  ClearSoftKeys(shell);
  screen.Locate(5, 1);
  std::string serial;
  do {
    serial = platform::InputText(shell.rt, "BXM-5 serial number [xxx]", true);
  } while (!SerialNumberAccepted(serial));
  const bool print_results = AskUpperKey(shell, "Print data [y/n] ? ");
  // The second question is asked only after a yes to the first, so print_all implies
  // print_results.
  const bool print_all =
      print_results &&
      AskUpperKey(shell, "Print ALL data [y/n] ?   no means the ONLY RESULTS are printed ");

  // Built once before the loop, so all tests of a run share one log named after its start.
  const std::string log_name =
      BulkTestLogName(shell.rt.clock().DateText(), shell.rt.clock().TimeText(), serial);
  std::string remark = platform::InputText(shell.rt, "Remark ( 25 chars. max.) ", true);
  remark = remark.substr(0, BULK_TEST_REMARK_LENGTH);
  const int tests = InputInteger16(shell, "Number of tests ");
  // Fewer than two measurements leave no mean or deviation to compute.
  const int n = InputInteger16(shell, "Number of measurements for each test ", 2);

  TestLog log;
  std::string error;
  if (!log.Open(log_name, error)) {
    LogFailure(shell, log_name, error);
    LoadSettings(shell);
    ClearWorkArea(shell);
    return;
  }
  auto job = std::make_unique<platform::PrintJob>();
  // Does the whole clean-up of a failed write, so a caller has nothing left to do but return. The
  // print job is finished here too, which keeps the lines gathered before the failure.
  auto write_log = [&](const std::string& text) {
    if (log.Write(text, error)) return true;
    log.Close();
    FinishPrint(shell, *job);
    LogFailure(shell, log_name, error);
    LoadSettings(shell);
    ClearWorkArea(shell);
    return false;
  };
  auto print_line = [&](const std::string& line) {
    // Log lines carry CR LF; the print job adds its own.
    job->Line(line.substr(0, line.size() >= 2 ? line.size() - 2 : 0));
  };

  for (int t = 1; t <= tests; ++t) {
    auto& clock = shell.rt.clock();
    const std::string title = BulkTestTitleLine(remark, clock.DateText(), clock.TimeText());
    const std::string heads = BulkTestHeadsLine();
    if (!write_log(title) || !write_log(heads)) return;
    if (print_all) {
      print_line(title);
      print_line(heads);
    }
    screen.ClearViewport();
    ArmServiceKill(shell);
    // The heads are drawn for the first test alone: they lie above the viewport set here, so the
    // ClearViewport of later tests does not reach them.
    if (t == 1) {
      KeepViewport(shell, 3, 24);
      screen.Locate(3, 1);
      screen.Tab(4);
      screen.Print("N");
      screen.Tab(11);
      screen.Print("Range");
      screen.Tab(25);
      screen.Print("Bulk");
      screen.Tab(42);
      screen.Print("Error");
      screen.Tab(56);
      screen.Print("Error %");
      screen.Tab(71);
      screen.Print("Drift");
      screen.SetViewport(VIEW_TOP, VIEW_BOTTOM);
    }
    screen.Locate(VIEW_TOP, 1);

    std::vector<float> readings, drifts;
    // Both ends are included, so n = 5 takes six readings, numbered 0 to 5.
    for (int i = 0; i <= n; ++i) {
      // The test number lies outside the viewport. The cursor position is saved, the whole screen
      // opened for the text, and both are put back so that the reading continues on its own row.
      const int row = screen.CursorRow(), col = screen.CursorCol();
      screen.SetViewport(1, 25);
      screen.Locate(23, 66);
      screen.Print("Test #");
      screen.PrintNumber(t);
      screen.SetViewport(VIEW_TOP, VIEW_BOTTOM);
      screen.Locate(row, col);
      // Without the reset, a command that brings no reading would leave the previous one to be
      // counted twice.
      shell.bulk = BulkReading{};
      shell.link.SendCommand("B");
      KeepViewport(shell, VIEW_TOP, VIEW_BOTTOM);
      const BulkReading r = shell.bulk;
      // A reading without a valid range enters the table, the log and the statistics as 0, so the
      // vectors keep n + 1 entries and index i matches its row.
      const float value = r.range > 0 ? r.value : 0;
      const float drift = r.range > 0 ? r.second : 0;
      const int range = r.range;
      screen.PrintUsing("####", i);
      screen.Tab(12);
      screen.PrintNumber(range);
      screen.Tab(22);
      screen.Print(Eng(value, 4));
      screen.Tab(69);
      screen.PrintLine(Eng(drift, 2));
      const std::string line = BulkTestReadingLine(i, range, value, drift);
      if (print_all) print_line(line);
      if (!write_log(line)) return;
      readings.push_back(value);
      drifts.push_back(drift);
    }

    const BulkTestResult result = EvaluateBulkTest(readings, drifts);
    screen.PrintLine();
    screen.Print("Resulting");
    screen.Tab(22);
    // Converted once, so the screen and the log line show the same figures.
    const float mean = Single(result.mean), mean_drift = Single(result.mean_drift);
    const float sd = Single(result.sd);
    screen.Print(Eng(mean, 4));
    screen.Tab(69);
    screen.PrintLine(Eng(mean_drift, 2));
    // PrintLine has moved on by one row. The row is kept because the deviations move the cursor
    // before the standard deviation is added to it.
    const int resulting_row = screen.CursorRow() - 1;
    // The reading rows still in the viewport: the last ones, from its top row down.
    const int first_shown = std::max(0, n - (SHOWN_DEVIATIONS - 1));
    // With n = 20 the first row shown is 20 - 14 = 6, and readings 6 to 20 stand in rows 5 to 19.
    // An empty row, the result row and the cursor row fill the viewport down to 22. With n = 5
    // nothing has scrolled and reading 0 is in row 5.
    for (int i = first_shown; i <= n; ++i) {
      // The half second makes the deviations appear one after the other.
      lib::WaitSeconds(shell.rt, 0.5f);
      screen.Locate(VIEW_TOP + (i - first_shown), 40);
      screen.Print(Eng(Single(result.deviation[i]), 2));
      screen.Tab(52);
      screen.PrintUsing("######.##", Single(result.percent[i]));
    }
    screen.Locate(resulting_row, 40);
    screen.Print(Eng(sd, 2));
    screen.Tab(54);
    screen.PrintUsing("####.##", Single(result.relative_error));
    screen.PrintLine();

    const std::string result_line =
        BulkTestResultLine(serial, n, mean, sd, mean_drift, clock.DateText(), clock.TimeText());
    if (!write_log(result_line) || !write_log(BulkTestSeparatorLine())) return;
    if (print_results) {
      print_line(result_line);
      job->Line("");
    }
    screen.Print("Zero level");
    screen.Tab(40);
    screen.PrintLine(Eng(Single(result.zero_level), 2));
    screen.PrintLine();
    shell.rt.Beep();
    // With three tests the countdown shows 2 and then 1; the last test goes on without a pause.
    if (t < tests) {
      screen.Print(tests_to_go);
      screen.PrintNumber(tests - t);
      platform::Pause(shell.rt, 5.0);
    }
  }

  log.Close();
  KeepViewport(shell, 3, 24);
  screen.PrintLine();
  screen.PrintLine("--> Press any key to exit this routine");
  // The page is ejected only if printing was asked for, but the job is finished in either case.
  if (print_results) job->FormFeed();
  FinishPrint(shell, *job);
  shell.rt.Beep();
  shell.rt.Beep();
  shell.rt.Beep();
  // Holds the results on the screen until a key is pressed, because the work area is cleared next.
  WaitAnyKey(shell);
  LoadSettings(shell);
  ClearWorkArea(shell);
}

}  // namespace arvik
