/*
 * Lets the operator view or replace the two values of the calibration standard, and measures that
 * standard to get new gains and a phase shift. The edit routine writes new values to the settings
 * file and, with them, resets the calibration and holder items. The calibration routine prints
 * three rows, stored, raw and corrected, through one row printer that also judges them, and saves
 * only when no raw or corrected value was refused. While it runs, the shared settings and bulk
 * gain serve as working storage, so it ends by loading the settings again.
 */
#include "arvik/calibration.h"

#include <cmath>
#include <string>

#include "arvik/aux_dialogs.h"
#include "arvik/aux_keys.h"
#include "arvik/calibration_values.h"
#include "arvik/dialogs.h"
#include "arvik/settings.h"
#include "arvik/settings_items.h"
#include "arvik/shell.h"
#include "lib/number_format.h"
#include "lib/rounding.h"
#include "platform/line_input.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace arvik {

namespace {

constexpr int BLINK = 16;

// The arctangent of 1 is a quarter of pi; it is computed in double and rounded to single once, at
// the end.
float Pi() {
  return static_cast<float>(4.0 * std::atan(1.0));
}

// The colour stays in force for everything printed later, so a caller that passes false has to
// call again with true.
void Colour(Shell& shell, bool ok) {
  shell.screen.Color(ok ? 7 : 7 + BLINK, 0);
}

// A typed number at `col` of `row`, after "? "; asked again until it is a number.
float TypedNumberAt(Shell& shell, int row, int col) {
  shell.screen.Locate(row, col);
  return lib::ToSingle(platform::InputNumber(shell.rt, "", true));
}

}  // namespace

// Moves from left to right with Tab, so the cursor must not be past column 9 on entry. `accepted`
// is only ever cleared here, which lets one flag gather the verdict over several rows; the caller
// sets it to true first. The cos and sin terms are shown but not judged.
void PrintCalibrationRow(Shell& shell, float bulk, float cos, float sin, float delta,
                         float bulk_gain, float gain_a, bool& accepted) {
  auto& screen = shell.screen;
  const float etalb = shell.settings.etalb;
  auto check = [&](bool ok) {
    if (!ok) accepted = false;
    Colour(shell, ok);
  };
  screen.Tab(9);
  check(BulkReadingAccepted(bulk, etalb));
  screen.Print(lib::FormatEngineering(bulk, 4));
  // Back to the steady colour, since cos and sin have no window and must not blink along with a
  // refused bulk value.
  Colour(shell, true);
  screen.Tab(23);
  screen.Print(lib::FormatEngineering(cos, 4));
  screen.Tab(37);
  screen.Print(lib::FormatEngineering(sin, 4));
  // The phase shift is kept in radians, while its window and its column are in degrees.
  const float degrees = delta * DegreesPerRadian();
  check(PhaseAccepted(degrees, NOMINAL_PHASE_DEG));
  screen.Tab(50);
  screen.PrintUsing("####.#", degrees);
  check(GainAccepted(bulk_gain));
  screen.PrintUsing("#####.####", bulk_gain);
  check(GainAccepted(gain_a));
  screen.PrintUsing("#####.####", gain_a);
  Colour(shell, true);
  screen.PrintLine();
  screen.PrintLine();
}

void EditCalibrationStandard(Shell& shell) {
  auto& screen = shell.screen;
  auto& s = shell.settings;
  ClearSoftKeys(shell);
  screen.ShowKeyLabels(false);
  ClearWorkArea(shell);
  ReadItemInto(shell, ITEM_ETALB, s.etalb);
  ReadItemInto(shell, ITEM_ETALA, s.etala);
  // Half the span between the two values, for example (1100 - 1000) / 2 = 50. It is derived and
  // not written to the file, so it has to be computed again whenever either value changes.
  s.anisotropy_reference = (s.etalb - s.etala) / 2;

  screen.Locate(5, 1);
  screen.PrintLine();
  screen.PrintLine();
  screen.Print("Etalon");
  screen.Tab(32);
  screen.Print("Bulk-max");
  screen.Tab(50);
  screen.PrintLine("Bulk-min");
  screen.PrintLine();
  screen.Tab(30);
  screen.Print(lib::FormatEngineering(s.etalb, 4));
  screen.Tab(48);
  screen.PrintLine(lib::FormatEngineering(s.etala, 4));
  screen.PrintLine();
  // Remembered because the answer ends the line, while the new values are typed on this same row,
  // under the columns of the old ones.
  const int question_row = screen.CursorRow();
  screen.Print("Any changes [Y/N] ");
  // With any answer but Y neither the file nor the calibration is touched.
  if (AskYesNo(shell) != "Y") {
    ClearWorkArea(shell);
    return;
  }
  s.etalb = TypedNumberAt(shell, question_row, 29);
  s.etala = TypedNumberAt(shell, question_row, 47);
  s.anisotropy_reference = (s.etalb - s.etala) / 2;
  screen.PrintLine();
  screen.Tab(30);
  screen.Print(lib::FormatEngineering(s.etalb, 4));
  screen.Tab(48);
  screen.PrintLine(lib::FormatEngineering(s.etala, 4));

  // Memory and file are changed together, because the settings are not loaded again on this path.
  // The reset follows every Y, even when the same two numbers are typed again.
  SettingsWriter out(shell);
  out.Write(ITEM_ETALB, s.etalb);
  out.Write(ITEM_ETALA, s.etala);
  // A new standard makes every earlier calibration and holder correction void.
  shell.common.bulk_gain = 1.0f;
  s.gaina = 1.0f;
  s.delta = 0;
  s.holder = s.holderc = s.holders = 0;
  out.Write(ITEM_GAINB, 1.0f);
  out.Write(ITEM_GAINA, 1.0f);
  out.Write(ITEM_DELTA, 0.0f);
  out.Write(ITEM_HOLDER, 0.0f);
  out.Write(ITEM_HOLDERC, 0.0f);
  out.Write(ITEM_HOLDERS, 0.0f);
  out.ReportFailure();
  platform::Pause(shell.rt, 2.0);
  ClearWorkArea(shell);
}

void RunCalibration(Shell& shell) {
  auto& screen = shell.screen;
  auto& s = shell.settings;
  ArmAuxKill(shell);
  ClearWorkArea(shell);
  screen.Locate(5, 1);
  screen.PrintLine("CALIBRATION");
  screen.PrintLine();
  screen.Tab(13);
  screen.Print("Bulk");
  screen.Tab(27);
  screen.Print("Cos");
  screen.Tab(42);
  screen.Print("Sin");
  screen.Tab(51);
  screen.Print("Delta");
  screen.Tab(61);
  screen.Print("GainB");
  screen.Tab(71);
  screen.PrintLine("GainA");
  screen.PrintLine();

  ReadItemInto(shell, ITEM_ETALB, s.etalb);
  ReadItemInto(shell, ITEM_ETALA, s.etala);
  s.anisotropy_reference = (s.etalb - s.etala) / 2;
  ReadItemInto(shell, ITEM_GAINB, shell.common.bulk_gain);
  ReadItemInto(shell, ITEM_GAINA, s.gaina);
  // The settings item is in degrees and s.delta in radians: a stored -20 becomes about -0.349
  // here, and the save further down converts back.
  float delta_degrees = s.delta * DegreesPerRadian();
  ReadItemInto(shell, ITEM_DELTA, delta_degrees);
  s.delta = delta_degrees / DegreesPerRadian();

  // The stored calibration applied to the standard's nominal values; not judged.
  bool ignored = true;
  screen.Print("OLD");
  // The nominal reading of the standard is its bulk value, the anisotropy reference as cos and a
  // sin of 0, which gives the operator a target to compare the NEW row with.
  PrintCalibrationRow(shell, s.etalb, s.anisotropy_reference, 0, s.delta, shell.common.bulk_gain,
                      s.gaina, ignored);

  // The row is kept because it is printed in two stages, the bulk value as soon as it is read and
  // the whole row after the spin measurement.
  const int meas_row = screen.CursorRow();
  screen.Print("MEAS");
  // Raw readings: no holder correction, no gains, no phase shift.
  s.holder = s.holderc = s.holders = 0;
  // These neutral values have to be in place before the measuring commands, or the old calibration
  // would be mixed into the new one.
  s.delta = 0;
  shell.common.bulk_gain = 1.0f;
  s.gaina = 1.0f;
  shell.link.SendCommand("4");
  // Emptied before the command, so that the value read afterwards cannot be left over from an
  // earlier measurement.
  shell.bulk = BulkReading{};
  shell.link.SendCommand("B");
  CalibrationReading raw;
  raw.bulk = shell.bulk.value;

  bool accepted = true;
  const bool bulk_ok = BulkReadingAccepted(raw.bulk, s.etalb);
  if (!bulk_ok) accepted = false;
  screen.Locate(meas_row, 9);
  Colour(shell, bulk_ok);
  screen.Print(lib::FormatEngineering(raw.bulk, 4));
  Colour(shell, true);

  // A block that breaks off leaves zeros, not the terms of an earlier measurement.
  shell.spin = SpinResult{};
  shell.link.SendCommand("A");
  raw.cos = shell.spin.mc;
  raw.sin = shell.spin.ms;
  screen.Locate(meas_row, 5);
  // Shift 0 and gains 1 pass their windows, so in this row only the bulk reading can clear
  // `accepted`.
  PrintCalibrationRow(shell, raw.bulk, raw.cos, raw.sin, s.delta, shell.common.bulk_gain, s.gaina,
                      accepted);

  // If the spin block broke off, both terms are 0 and the spin gain becomes the reference divided
  // by a tiny guard, which falls outside the window and refuses the calibration.
  const CalibrationResult r =
      DeriveCalibration(raw, s.etalb, s.anisotropy_reference, Pi(), shell.common.fits.rotation);
  shell.common.bulk_gain = r.bulk_gain;
  s.gaina = r.gain_a;
  s.delta = r.delta;
  screen.Print("NEW");
  // This row can refuse what the raw row let through: a bulk reading of 0.81 times the standard is
  // inside its window, but it needs a gain of about 1.23, above the limit of 1.2.
  PrintCalibrationRow(shell, r.bulk, r.cos, r.sin, r.delta, r.bulk_gain, r.gain_a, accepted);
  screen.PrintLine();
  screen.PrintLine();
  screen.PrintLine();

  if (accepted) {
    screen.PrintLine("--> Press <CR> to save calibration data");
    WaitEnterKey(shell);
    SettingsWriter out(shell);
    out.Write(ITEM_GAINB, r.bulk_gain);
    out.Write(ITEM_GAINA, r.gain_a);
    // Written in degrees, the unit in which the item is read back.
    out.Write(ITEM_DELTA, r.delta * DegreesPerRadian());
    if (!out.ok()) {
      // The work area is cleared right after: the message stays long enough to be read.
      out.ReportFailure();
      platform::Pause(shell.rt, 3.0);
    }
  } else {
    shell.rt.Beep();
    PrintWarning(shell, "Calibration data are suspicious, old parameters remain valid !");
    screen.PrintLine("          Check position of calibration standard and/or");
    screen.PrintLine("          connection of pick-up coils and try again.");
    screen.PrintLine();
    screen.PrintLine("--> Press <ESC> key to abort calibration");
    WaitEscKey(shell);
  }
  shell.link.SendCommand("R");
  // Memory still holds the zeroed holder terms and the new gains, whether they were saved or not,
  // so the settings are taken from the file again.
  LoadSettings(shell);
  ClearWorkArea(shell);
}

}  // namespace arvik
