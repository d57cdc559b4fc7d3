/*
 * Repeats the spin measurement and shows how much its cosine and sine terms scatter. Each pass
 * sends the measuring command, reads the outcome from shell.spin and adds a row to a scrolling
 * list; the collected terms then go to EvaluateSpinRepeat, whose means, deviations and combined
 * error form the closing row. The holder terms in shell.settings are zeroed for the whole test, so
 * the settings must be loaded again before returning.
 */
#include "arvik/anisotropy_test.h"

#include <string>
#include <vector>

#include "arvik/aux_dialogs.h"
#include "arvik/dialogs.h"
#include "arvik/evaluation_numbers.h"
#include "arvik/repeat_statistics.h"
#include "arvik/service_input.h"
#include "arvik/service_screen.h"
#include "arvik/settings.h"
#include "arvik/shell.h"
#include "lib/number_format.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace arvik {

namespace {

constexpr int VIEW_TOP = 5;
constexpr int VIEW_BOTTOM = 22;

std::string Eng(float value, int digits) {
  return lib::FormatEngineering(value, static_cast<int16_t>(digits));
}

struct Heading {
  int col;
  const char* text;
};
// Headings are set to sit over the numbers, not flush with them: PrintTerms starts the cosine at
// column 18 under a heading at 21, and its error at 46 under one at 48. Change both together.
constexpr Heading HEADINGS[] = {{4, "N"},       {9, "Range"},   {21, "Cos"}, {35, "Sin"},
                                {48, "ErrCos"}, {61, "ErrSin"}, {74, "Err"}};

// The cosine and sine terms, their errors and the whole error, in the list's columns to the
// end of the line: an experiment's and the resulting row share them.
void PrintTerms(platform::Screen& screen, float cos, float sin, float err_cos, float err_sin,
                float err) {
  screen.Tab(18);
  screen.Print(Eng(cos, 3));
  screen.Tab(32);
  screen.Print(Eng(sin, 3));
  screen.Tab(46);
  screen.Print(Eng(err_cos, 2));
  screen.Tab(59);
  screen.Print(Eng(err_sin, 2));
  screen.Tab(72);
  screen.PrintLine(Eng(err, 2));
}

}  // namespace

void RunAnisotropyTest(Shell& shell) {
  auto& screen = shell.screen;
  ClearSoftKeys(shell);
  shell.settings.holderc = shell.settings.holders = 0;
  ClearWorkArea(shell);
  screen.Locate(5, 1);
  // Fewer than two experiments leave no deviation to compute.
  const int n = InputInteger16(shell, "Number of experiments ", 2);
  ClearWorkArea(shell);
  ArmServiceKill(shell);

  screen.Locate(3, 1);
  for (const Heading& h : HEADINGS) {
    screen.Tab(h.col);
    screen.Print(h.text);
  }
  screen.SetViewport(VIEW_TOP, VIEW_BOTTOM);
  std::vector<float> cos_terms, sin_terms;

  shell.link.SendCommand("d");
  shell.link.SendCommand("h");
  // Runs n + 1 measurements: with n = 2 the list shows rows 0, 1 and 2, but only 1 and 2 enter the
  // statistics.
  for (int i = 0; i <= n; ++i) {
    // The block's progress line goes to row 23, below the list.
    const int row = screen.CursorRow(), col = screen.CursorCol();
    screen.SetViewport(23, 23);
    screen.Locate(row, col);
    // Cleared before each command, so a measurement that delivers nothing cannot list the previous
    // run's values again.
    shell.spin = SpinResult{};
    shell.link.SendCommand("A");
    screen.SetViewport(VIEW_TOP, VIEW_BOTTOM);
    screen.Locate(row, col);
    const SpinResult& r = shell.spin;
    screen.PrintUsing("####", i);
    screen.Tab(10);
    screen.PrintNumber(r.range);
    PrintTerms(screen, r.mc, r.ms, r.err_cos, r.err_sin, r.error);
    if (i >= 1) {
      cos_terms.push_back(r.mc);
      sin_terms.push_back(r.ms);
    }
  }
  KeepViewport(shell, VIEW_TOP, 24);
  const SpinRepeatResult result = EvaluateSpinRepeat(cos_terms, sin_terms);
  screen.PrintLine();
  screen.Print("Resulting");
  // The statistics are narrowed to single precision to share the columns of the rows above; the
  // range column stays blank.
  PrintTerms(screen, Single(result.mean_cos), Single(result.mean_sin), Single(result.sd_cos),
             Single(result.sd_sin), Single(result.combined));
  screen.PrintLine();
  screen.Print("--> Press any key to terminate this routine");
  WaitAnyKey(shell);

  ClearWorkArea(shell);
  shell.link.SendCommand("i");
  shell.link.SendCommand("u");
  // Replaces the zeroed holder terms; without it, later measurements would go on using zeros.
  LoadSettings(shell);
}

}  // namespace arvik
