/*
 * Measures the empty holder as means of three bulk and three spin readings, shows them beside the
 * old values and marks those outside the limits. Link commands leave their readings in shell.bulk
 * and shell.spin, and the means go straight into shell.settings. ConfirmHolderData then writes
 * them from there and reloads the settings, so a refused result is dropped by the reload.
 * MeasureBulkTriple is a separate bulk series that leaves the holder settings alone.
 */
#include "arvik/holder.h"

#include <cmath>
#include <string>
#include <vector>

#include "arvik/aux_dialogs.h"
#include "arvik/aux_keys.h"
#include "arvik/dialogs.h"
#include "arvik/evaluation_numbers.h"
#include "arvik/settings.h"
#include "arvik/settings_items.h"
#include "arvik/shell.h"
#include "lib/number_format.h"
#include "lib/waits.h"
#include "platform/clock.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace arvik {

namespace {

constexpr int BLINK = 16;
constexpr int HOLDER_ITEMS[] = {ITEM_HOLDER, ITEM_HOLDERC, ITEM_HOLDERS};

// Puts the colour back to 7 on 0 after the text, so a blinking value does not make later output
// blink.
void At(Shell& shell, int row, int col, const std::string& text, bool blink = false) {
  shell.screen.Locate(row, col);
  shell.screen.Color(blink ? 7 + BLINK : 7, 0);
  shell.screen.Print(text);
  shell.screen.Color(7, 0);
}

std::string Eng(float value, int digits) {
  return lib::FormatEngineering(value, static_cast<int16_t>(digits));
}

// One "B" with the reading cleared first, so that an answer without a block reads as no reading.
void BulkCommand(Shell& shell) {
  shell.bulk = BulkReading{};
  shell.link.SendCommand("B");
}

}  // namespace

const HolderDialog ARVIK_HOLDER_DIALOG = {
    "          Check if holder is empty, if necessary clean it.", 0, HOLDER_ITEMS, 3};

bool HolderBulkAccepted(float holder) {
  return !(holder < HOLDER_BULK_MIN || holder > HOLDER_BULK_MAX);
}

// The new means replace the holder values in memory before the operator has confirmed them; the
// reload at the end of ConfirmHolderData settles which values stay. One value outside its limit is
// enough to turn the closing Enter prompt into the y/n question.
void MeasureHolder(Shell& shell) {
  auto& screen = shell.screen;
  auto& s = shell.settings;
  ArmAuxKill(shell);
  ClearWorkArea(shell);
  ReadItemInto(shell, ITEM_HOLDER, s.holder);
  ReadItemInto(shell, ITEM_HOLDERC, s.holderc);
  ReadItemInto(shell, ITEM_HOLDERS, s.holders);
  bool accepted = true;

  At(shell, 3, 1, "HOLDER");
  At(shell, 3, 23, "Bulk");
  At(shell, 3, 45, "Cos");
  At(shell, 3, 63, "Sin");
  At(shell, 5, 1, "Old values");
  // The old values have to be printed before the zeroing below, which overwrites them in memory.
  At(shell, 5, 20, Eng(s.holder, 4));
  At(shell, 5, 42, Eng(s.holderc, 2));
  At(shell, 5, 60, Eng(s.holders, 2));
  At(shell, 13, 1, "New values");
  At(shell, 15, 1, "Std. error");

  // The readings are uncorrected holder signals.
  s.holder = s.holderc = s.holders = 0;
  std::vector<float> bulk_readings;
  for (int i = 1; i <= 3; ++i) {
    BulkCommand(shell);
    // Read straight after the command, so the bulk block must have been taken in by the time
    // SendCommand returns.
    const float x = shell.bulk.value;
    At(shell, 7 + i, 20, Eng(x, 4));
    bulk_readings.push_back(x);
  }
  const MeanScatter bulk = SampleMeanScatter(bulk_readings);
  s.holder = Single(bulk.mean);
  const float bulk_scatter = Single(bulk.scatter);
  const bool mean_ok = HolderBulkAccepted(s.holder);
  const bool scatter_ok = !(bulk_scatter > HOLDER_BULK_SCATTER_MAX);
  accepted = accepted && mean_ok && scatter_ok;
  // The last argument makes a value outside its limits blink, so the operator sees which one
  // caused the warning.
  At(shell, 13, 20, Eng(s.holder, 4), !mean_ok);
  At(shell, 15, 22, Eng(bulk_scatter, 2), !scatter_ok);

  shell.link.SendCommand("d");
  shell.link.SendCommand("h");
  std::vector<float> cos_terms, sin_terms;
  for (int i = 1; i <= 3; ++i) {
    // Cleared for the same reason as the bulk reading: without an answer the previous cosine and
    // sine would count twice.
    shell.spin = SpinResult{};
    shell.link.SendCommand("A");
    const float c = shell.spin.mc, sn = shell.spin.ms;
    At(shell, 7 + i, 42, Eng(c, 2));
    At(shell, 7 + i, 60, Eng(sn, 2));
    cos_terms.push_back(c);
    sin_terms.push_back(sn);
    // Waits just the rest of the settling time, counted from the arrival of the data: with 5 s to
    // settle and 2 s gone, 3 s remain. The wait also follows the third reading, so it comes before
    // the closing "i" too.
    const float since = platform::ElapsedSeconds(shell.spin.data_time, shell.rt.clock().Timer());
    const float settle = static_cast<float>(SPIN_SETTLE_TIME);
    if (since <= settle) lib::WaitSeconds(shell.rt, settle - since);
  }
  shell.link.SendCommand("i");

  const MeanScatter cos = SampleMeanScatter(cos_terms);
  const MeanScatter sin = SampleMeanScatter(sin_terms);
  s.holderc = Single(cos.mean);
  s.holders = Single(sin.mean);
  const float cos_scatter = Single(cos.scatter), sin_scatter = Single(sin.scatter);
  // The cosine and sine terms can have either sign, so the limit applies to the magnitude: with a
  // maximum of 0.1 micro units, -0.05 passes and -0.2 does not.
  const bool c_ok = !(std::fabs(s.holderc) > HOLDER_SPIN_MAX);
  const bool s_ok = !(std::fabs(s.holders) > HOLDER_SPIN_MAX);
  const bool cs_ok = !(cos_scatter > HOLDER_SPIN_SCATTER_MAX);
  const bool ss_ok = !(sin_scatter > HOLDER_SPIN_SCATTER_MAX);
  // The flag already carries the verdict on the bulk mean and scatter, so good spin values cannot
  // undo a bad bulk result.
  accepted = accepted && c_ok && s_ok && cs_ok && ss_ok;
  At(shell, 13, 42, Eng(s.holderc, 2), !c_ok);
  At(shell, 13, 60, Eng(s.holders, 2), !s_ok);
  At(shell, 15, 42, Eng(cos_scatter, 2), !cs_ok);
  At(shell, 15, 60, Eng(sin_scatter, 2), !ss_ok);

  screen.PrintLine();
  screen.PrintLine();
  shell.link.SendCommand("i");
  ConfirmHolderData(shell, accepted);
}

// Collects all three readings before evaluating them and passes no judgement on the result; limits
// are left to the caller. The optional hook runs before the first command, so F9 is armed for the
// whole series.
TripleResult MeasureBulkTriple(Shell& shell, const std::function<void(Shell&)>& arm_kill) {
  if (arm_kill) arm_kill(shell);
  constexpr int n = 3;
  At(shell, 10, 29, "Susc");
  At(shell, 10, 45, "Error");
  At(shell, 10, 59, "Drift");
  std::vector<float> readings, drifts;
  for (int i = 1; i <= n; ++i) {
    BulkCommand(shell);
    readings.push_back(shell.bulk.value);
    drifts.push_back(shell.bulk.second);
    shell.screen.Locate(11 + i, 14);
    shell.screen.PrintUsing("#", i);
    At(shell, 11 + i, 25, Eng(shell.bulk.value, 4));
    At(shell, 11 + i, 57, Eng(shell.bulk.second, 2));
  }
  shell.rt.Tone(1000, 2);
  lib::WaitSeconds(shell.rt, 0.5f);
  shell.rt.Tone(1000, 2);

  const TripleResult r = EvaluateTriple(readings, drifts);
  // Replaces the third single reading, so code that looks at shell.bulk afterwards finds the mean
  // and the mean drift.
  shell.bulk.value = Single(r.mean);
  shell.bulk.second = Single(r.mean_drift);
  At(shell, 16, 5, "Resulting");
  At(shell, 16, 25, Eng(shell.bulk.value, 4));
  At(shell, 16, 57, Eng(shell.bulk.second, 2));
  // The deviations need the mean of all three readings, so this column is filled in afterwards, on
  // rows 12 to 14 beside the readings. Their scatter goes on row 16 with the resulting values.
  for (int i = 1; i <= n; ++i) At(shell, 11 + i, 43, Eng(Single(r.deviation[i - 1]), 2));
  At(shell, n + 13, 43, Eng(Single(r.deviation_sd), 2));
  shell.screen.PrintLine();
  shell.screen.ShowKeyLabels(true);
  return r;
}

// Accepted data leave no choice but Enter, and `save` stays true; suspicious data are saved only
// on a yes. The values are taken from shell.settings, so they must be in place before the call.
void ConfirmHolderData(Shell& shell, bool accepted, const HolderDialog& dialog) {
  auto& screen = shell.screen;
  bool save = true;
  if (accepted) {
    if (dialog.prompt_row > 0) {
      screen.Locate(dialog.prompt_row, 1);
    } else {
      screen.PrintLine();
      screen.PrintLine();
      screen.PrintLine();
    }
    screen.Print("--> Press <CR> to save the data and complete this routine ");
    WaitEnterKey(shell);
  } else {
    shell.rt.Beep();
    PrintWarning(shell, "Holder data are suspicious !");
    screen.PrintLine(dialog.advice);
    screen.PrintLine();
    screen.Print("--> Save the data and complete this routine [y/n] ?");
    save = WaitYesOrNo(shell);
  }
  if (save) {
    const ArvikSettings& s = shell.settings;
    SettingsWriter out(shell);
    for (int k = 0; k < dialog.item_count; ++k) {
      const int item = dialog.items[k];
      // An item other than the cosine or sine one gets the bulk value, so a new kind of item in a
      // dialog's list needs its own case here.
      const float value = item == ITEM_HOLDERC   ? s.holderc
                          : item == ITEM_HOLDERS ? s.holders
                                                 : s.holder;
      out.Write(item, value);
    }
    if (!out.ok()) {
      screen.PrintLine();
      out.ReportFailure();
      // The pause keeps the failure message readable, since the work area is cleared right after.
      platform::Pause(shell.rt, 3.0);
    }
  }
  // Runs after a no as well, where it replaces the measured means in memory with the stored
  // values.
  LoadSettings(shell);
  ClearWorkArea(shell);
}

}  // namespace arvik
