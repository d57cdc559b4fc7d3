/*
 * Takes a specimen from its input screen to a stored and printed result. The input is repeated
 * until it completes, then the report head is written, the tensor evaluated and the results
 * appended to the same report file. The closed report is shown in the viewer, after which the
 * operator decides on filing and printing. State and context are passed in by reference, and the
 * surrounding program is reached only through hooks, the last of which leads to the main screen.
 */
#include "arvik/evaluation_road.h"

#include "arvik/result_record.h"
#include "arvik/specimen_input.h"
#include "arvik/specimen_report.h"
#include "arvik/tensor_evaluation.h"
#include "arvik/text_viewer.h"
#include "platform/files.h"
#include "platform/printer.h"

namespace arvik {
namespace {

constexpr double FAILURE_PAUSE_S = 3.0;
constexpr int FILE_QUESTION_ROW = 11;
constexpr int PRINTER_QUESTION_ROW = 14;
constexpr int QUESTION_COLUMN = 10;

// A failure the operator must see: blinking on its own line, a beep, a pause a key ends.
void ShowFailure(platform::Runtime& rt, const std::string& text) {
  platform::Screen& screen = rt.screen();
  // Starts a new line only if something already stands on the current one.
  if (screen.CursorCol() > 1) screen.PrintLine();
  screen.Color(15 + 16, 0);
  screen.PrintLine(text);
  screen.Color(7, 0);
  rt.Beep();
  platform::Pause(rt, FAILURE_PAUSE_S);
}

// `lower` must be a lower case letter: in ASCII the capital lies 32 below it, as 'n' is 110 and
// 'N' is 78.
bool IsChar(const platform::Key& key, char lower) {
  return key.kind == platform::KeyKind::Char &&
         (key.code == static_cast<uint8_t>(lower) || key.code == static_cast<uint8_t>(lower - 32));
}

void DisableHelp(platform::Runtime& rt) {
  rt.events().SetState(7, platform::KeyState::Disabled);
  rt.screen().SetKeyLabel(7, " ");
}

// The report file could not be written: back to the MAIN screen.
void LeaveForReportFailure(platform::Runtime& rt, const EvaluationHooks& hooks,
                           const std::string& error) {
  ShowFailure(rt, "Report not written: " + error);
  hooks.enter_main_screen();
}

// The closing steps after the report is complete: viewer, the two questions, the outputs.
void CloseEvaluation(platform::Runtime& rt, EvaluationState& state, const EvaluationContext& ctx,
                     const EvaluationHooks& hooks, const EvaluationResult& result,
                     const lib::TensorComponents6& stored_tensor) {
  const EvaluationVariant& variant = *ctx.variant;
  platform::Screen& screen = rt.screen();
  // The variants differ in whether F7 still works while the report is being viewed; in both it is
  // off before the questions.
  if (!variant.help_disabled_after_viewer) DisableHelp(rt);
  ShowTextFile(rt, std::string(variant.report_file), 3, 1);
  if (variant.help_disabled_after_viewer) DisableHelp(rt);

  screen.ClearViewport();
  screen.Locate(FILE_QUESTION_ROW, QUESTION_COLUMN);
  screen.Print("Output to file    [Y/N] ?    default = YES   ");
  // Follows the default shown: every key except n or N means yes, Enter included.
  const bool to_file = !IsChar(platform::WaitKey(rt), 'n');
  screen.PrintLine(to_file ? "Y" : "N");
  screen.Locate(PRINTER_QUESTION_ROW, QUESTION_COLUMN);
  screen.Print("Output to printer [Y/N] ?    default = NO    ");
  // The opposite default: only y or Y prints.
  const bool to_printer = IsChar(platform::WaitKey(rt), 'y');
  screen.PrintLine(to_printer ? "Y" : "N");

  if (to_file) {
    ResultRecord record =
        MakeResultRecord(state.orientation, result.mean, result.norming, stored_tensor);
    // An empty text means success. The report is archived only after its record was stored, so a
    // failed record leaves no archived report behind; printing is still possible in either case.
    std::string error = state.files.AppendResultRecord(record);
    if (!error.empty()) {
      ShowFailure(rt, "Record not stored: " + error);
    } else {
      error = state.files.ArchiveReport(std::string(variant.report_file), variant.archive_page_end);
      if (!error.empty()) ShowFailure(rt, "Report not archived: " + error);
    }
  }
  if (to_printer) {
    std::string error = PrintReport(rt, variant, hooks);
    if (!error.empty()) ShowFailure(rt, "Report not printed: " + error);
  }
  hooks.enter_main_screen();
}

}  // namespace

std::function<EvaluationResult()> SpinEvaluation(const std::array<float, 12>* spin_values,
                                                 const float* bulk,
                                                 const lib::OrientationParameters* p,
                                                 const float* act_vol) {
  // Copies the pointers, not the values, so the readings and parameters are those current at the
  // time of the call. Everything pointed to must outlive the returned function.
  return [=] {
    EvaluationInput input;
    input.spin_values = *spin_values;
    input.p5 = (*p)(5);
    input.p6 = (*p)(6);
    input.act_vol = *act_vol;
    // Scales the bulk value to the actual volume: 100 with p6 = 10 and a volume of 8 gives 125. A
    // volume of 0 gives NO_VALUE, which the report prints as blanks.
    input.bulk = *act_vol != 0 ? *bulk * input.p6 / *act_vol : NO_VALUE;
    return EvaluateTensor(input);
  };
}

// Returns an empty text on success, otherwise the reason, which the caller shows.
std::string PrintReport(platform::Runtime& rt, const EvaluationVariant& variant,
                        const EvaluationHooks& hooks) {
  if (variant.print_hides_labels) {
    for (int k = 1; k <= 10; ++k) rt.events().SetState(k, platform::KeyState::Disabled);
    rt.screen().ShowKeyLabels(false);
  } else {
    hooks.clear_soft_keys();
  }
  const std::string report_file(variant.report_file);
  std::string error;
  auto lines = platform::ReadTextLines(report_file, &error);
  if (!lines) return error.empty() ? report_file + ": cannot be read" : error;
  platform::PrintJob job;
  // Three blanks give the printed page a left margin; the file itself stays as it is.
  for (const std::string& line : *lines) job.Line("   " + line);
  job.FormFeed();
  job.Line("");
  return job.Finish();
}

void RunEvaluation(platform::Runtime& rt, EvaluationState& state, const EvaluationContext& ctx) {
  // Built once for the whole run, so both the input screen and the closing steps use the same
  // completed hooks.
  const EvaluationHooks hooks = WithDefaultHooks(ctx.hooks, rt, ctx.variant->help_file);
  const EvaluationVariant& variant = *ctx.variant;
  for (;;) {
    try {
      SpecimenInputScreen(rt, state, ctx, hooks);
      break;
    } catch (const RestartSpecimenInput&) {
      // F9 " Kill " on the input screen: all pending work dropped, the screen starts again.
    }
  }

  // Report head. From here on F9 is the MAIN screen's Kill.
  rt.events().Bind(9, hooks.main_kill);
  // The parameters are loaded again before the head is written and the tensor evaluated.
  hooks.reload_pafa();
  const std::string report_file(variant.report_file);
  std::string error;
  platform::AppendFile report;
  if (!report.Open(report_file, true, &error) ||
      !report.Write(ReportHeadText(variant, state.orientation, *ctx.p, *ctx.holder, *ctx.act_vol),
                    &error)) {
    LeaveForReportFailure(rt, hooks, error);
    // Needed because the default hook for the main screen does nothing and comes back.
    return;
  }

  const EvaluationResult result = ctx.evaluate();

  // Gives the text together with the tensor that goes into the result record, so both come from
  // the same evaluation.
  ReportResults results = ReportResultsText(variant, result, *ctx.factors, state.orientation,
                                            *ctx.p, rt.clock().DateText());
  if (!report.Write(results.text, &error)) {
    LeaveForReportFailure(rt, hooks, error);
    return;
  }
  // Closed before the viewer, the archive and the printer open the file by name, so they find the
  // complete report.
  report.Close();
  rt.screen().Locate(3, 1);
  CloseEvaluation(rt, state, ctx, hooks, result, results.stored_tensor);
}

}  // namespace arvik
