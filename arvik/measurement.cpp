/*
 * Carries out one spin axis or bulk measurement: checks, command to the bridge, reduction of the
 * samples, display and storage. MeasureAxis and MeasureBulk set the range in the shell to 0 before
 * they send. While the command is answered, EvaluateSpinSignal or ReadBulkReply fills shell.spin
 * or shell.bulk, and a range still 0 afterwards means there is no usable reading. For an axis,
 * ReduceSpinBlock leaves half means, full means and errors in shell.spin, from which
 * PrintSpinResult and StoreSpinValues then take them.
 */
#include "arvik/measurement.h"

#include <cmath>
#include <string>

#include "arvik/dialogs.h"
#include "arvik/main_screen.h"
#include "arvik/shell.h"
#include "arvik/status_line.h"
#include "lib/bulk_measurement.h"
#include "lib/fits.h"
#include "lib/number_format.h"
#include "lib/rounding.h"
#include "lib/sample_block.h"
#include "platform/clock.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace arvik {

namespace {

// nearest(revolutions / 2) of 16, 14, 12, 10: always whole.
constexpr int HalfRevolutions(int range) {
  return REVS_BY_RANGE[range - 1] / 2;
}

void ClearReplyField(Shell& shell) {
  WriteStatusLine(shell, STATUS_REPLY_COL, std::string(17, ' '));
}

void ShowMarker(Shell& shell, int col) {
  auto& screen = shell.screen;
  screen.Locate(24, col);
  screen.Color(31, 0);
  screen.Print("*");
  screen.Color(7, 0);
}

void OfferStopOnly(Shell& shell) {
  ClearSoftKeys(shell);
  shell.screen.SetKeyLabel(8, " Stop ");
  shell.rt.events().SetState(8, platform::KeyState::Enabled);
}

// Leaves by throwing SwitchScreen, which RunScreens catches, so the callers need no return after
// it. The pause leaves the text readable for three seconds before the screen changes.
[[noreturn]] void WarnAndGoToAux(Shell& shell, const std::string& middle, const std::string& last) {
  auto& screen = shell.screen;
  ClearWorkArea(shell);
  screen.Locate(3, 1);
  screen.PrintLine("W A R N I N G   !  ");
  screen.PrintLine();
  if (!middle.empty()) {
    screen.PrintLine(middle);
    screen.PrintLine();
  }
  screen.PrintLine(last);
  SoundAlarm(shell);
  platform::Pause(shell.rt, 3.0);
  throw platform::SwitchScreen{AUX_SCREEN};
}

}  // namespace

// A bulk gain of exactly 1 counts as not calibrated and is tested first. The holder limits
// themselves pass: -20e-6 and 5e-6 go on, 6e-6 leads to AUX.
void WarnBeforeMeasurement(Shell& shell) {
  if (shell.common.bulk_gain == 1.0f)
    WarnAndGoToAux(shell, "", "Execute CALIBRATION before measurement");
  const float holder = shell.settings.holder;
  if (holder < HOLDER_BULK_MIN || holder > HOLDER_BULK_MAX)
    WarnAndGoToAux(
        shell,
        "The current holder susceptibility " + lib::FormatEngineering(holder, 4) + " is suspicious",
        "Execute HOLDER before measurement");
}

void MeasureAxis(Shell& shell, int axis) {
  auto& screen = shell.screen;
  const int result_row = 2 * axis + 3;
  ClearReplyField(shell);
  WarnBeforeMeasurement(shell);
  BlankRow(shell, result_row);
  ShowMarker(shell, 8 * axis - 4);
  screen.Locate(3, 1);
  PrintSpinHeader(shell);
  OfferStopOnly(shell);

  // Characters left from an earlier exchange could otherwise be taken as the answer to this
  // command.
  shell.link.DrainInput();
  // An acknowledgement instead of "** ANISO" brings no block: it must not count as a reading.
  shell.spin.range = 0;
  shell.link.SendCommand("A");
  screen.Locate(result_row, 1);
  if (shell.spin.range > 0) {
    // PrintSpinResult also waits for the specimen to settle, so the values are stored and the axis
    // marked done only after that.
    PrintSpinResult(shell, axis);
    StoreSpinValues(shell, axis);
    shell.MeasurementDone(axis) = true;
  }
  BlankRow(shell, 24);
}

void MeasureBulk(Shell& shell) {
  auto& screen = shell.screen;
  ClearReplyField(shell);
  shell.current_activity = 4;
  for (int row = 15; row <= 24; ++row) BlankRow(shell, row);
  ShowMarker(shell, 28);
  screen.Locate(13, 11);
  screen.Print("Range");
  screen.Tab(34);
  screen.PrintLine("Bulk");
  screen.PrintLine();
  OfferStopOnly(shell);

  // As for the axes: only a bulk block sets a range.
  shell.bulk.range = 0;
  if (shell.link.SendCommand("B") != bridge_link::ReplyKind::BulkBlock)
    shell.MeasurementDone(4) = false;
  shell.bulk.value -= shell.settings.holder;
  screen.Locate(15, 12);
  if (shell.bulk.range > 0) {
    screen.PrintNumber(shell.bulk.range);
    screen.Tab(31);
    screen.Print(lib::FormatEngineering(shell.bulk.value, 4));
  }
  BlankRow(shell, 24);
  if (shell.bulk.range > 0) shell.MeasurementDone(4) = true;
}

void ReadBulkReply(Shell& shell) {
  lib::ReadBulkMeasurement(shell.rt, *shell.port, shell.common, shell.bulk.value, shell.bulk.second,
                           shell.bulk.range);
  if (shell.bulk.range == 0) shell.MeasurementDone(4) = false;
}

void ReduceSpinBlock(lib::FitOperators& fits, const lib::Vector& samples, int range,
                     const SpinCorrection& correction, SpinResult& r) {
  const int n = REVS_BY_RANGE[range - 1];
  const int h = HalfRevolutions(range);
  r.cos1 = r.cos2 = r.sin1 = r.sin2 = 0;
  float sx = 0, sy = 0;
  lib::Vector window(SPIN_FIT_WINDOW);
  lib::Vector2 b;
  for (int k = 1; k <= n; ++k) {
    // Each fit takes 40 samples, a full revolution and a quarter of the next: 1 to 40, then 33 to
    // 72. The last window therefore reaches 8 samples past the last revolution.
    for (int j = 1; j <= SPIN_FIT_WINDOW; ++j) window(j) = samples((k - 1) * POINTS_PER_REV + j);
    lib::FitSpinHarmonic(fits, window, b);
    float x = correction.scale * b(1);
    float y = correction.scale * b(2);
    lib::RotateCoefPair(fits.rotation, x, y, correction.delta);
    x -= correction.holderc;
    y -= correction.holders;
    sx += x * x;
    sy += y * y;
    if (k <= h) {
      r.cos1 += x;
      r.sin1 += y;
    } else {
      r.cos2 += x;
      r.sin2 += y;
    }
  }
  r.cos1 /= h;
  r.sin1 /= h;
  r.cos2 /= h;
  r.sin2 /= h;
  // Both halves hold h revolutions, so the mean of the two half means is the mean over all n.
  r.mc = (r.cos1 + r.cos2) / 2;
  r.ms = (r.sin1 + r.sin2) / 2;
  const float nf = static_cast<float>(n);
  // The squared standard error of the mean, not the scatter of single revolutions. With n = 10, mc
  // = 2 and sx = 40.9 it is (40.9 - 40) / 90 = 0.01, which makes err_cos 0.1.
  r.vx = (sx - nf * r.mc * r.mc) / ((nf - 1) * nf);
  r.vy = (sy - nf * r.ms * r.ms) / ((nf - 1) * nf);
  // Rounding can leave a slightly negative difference when the revolutions agree closely; the
  // absolute value keeps the square root defined.
  r.err_cos = std::sqrt(std::fabs(r.vx));
  r.err_sin = std::sqrt(std::fabs(r.vy));
  r.error = std::sqrt(std::fabs(r.vx + r.vy) / 2);
  r.amplitude = std::sqrt(r.mc * r.mc + r.ms * r.ms);
  // No amplitude, no relative error: the field stays blank.
  r.error_percent_valid = r.amplitude != 0;
  r.error_percent = r.error_percent_valid ? r.error / r.amplitude * 100 : 0;
}

void EvaluateSpinSignal(Shell& shell) {
  lib::Vector samples;
  float range_scale = 0;
  int restart = 0, range = 0;
  lib::ReadSpinBlock(shell.rt, *shell.port, shell.common, POINTS_PER_REV, REVS_BY_RANGE, samples,
                     range_scale, restart, range);
  const float scale = shell.settings.gaina * range_scale;
  shell.link.SetArrivalEnabled(true);
  shell.spin.data_time = shell.rt.clock().Timer();
  shell.spin.range = range;
  // The range is tested first because it indexes the table. Range 4 needs 10 * 32 + 8 = 328
  // samples, exactly as far as the last fit window of ReduceSpinBlock reads.
  const bool whole =
      range >= 1 && range <= 4 &&
      samples.High() >= POINTS_PER_REV * REVS_BY_RANGE[range - 1] + POINTS_PER_REV / 4;
  if (!whole) {
    shell.spin.range = 0;
    return;
  }
  ReduceSpinBlock(shell.common.fits, samples, range,
                  {scale, shell.settings.delta, shell.settings.holderc, shell.settings.holders},
                  shell.spin);
}

void PrintSpinHeader(Shell& shell) {
  auto& screen = shell.screen;
  screen.Print("  Ax");
  screen.Tab(11);
  screen.Print("Range");
  screen.Tab(25);
  screen.Print("Cosine");
  screen.Tab(43);
  screen.Print("Sine");
  screen.Tab(60);
  screen.Print("Error");
  screen.Tab(72);
  screen.Print("Error %");
}

void PrintSpinResult(Shell& shell, int axis) {
  auto& screen = shell.screen;
  const SpinResult& r = shell.spin;
  screen.PrintUsing("####", axis);
  screen.Tab(12);
  screen.PrintNumber(r.range);
  screen.Tab(23);
  screen.Print(lib::FormatEngineering(r.mc, 4));
  screen.Tab(40);
  screen.Print(lib::FormatEngineering(r.ms, 4));
  screen.Tab(58);
  screen.Print(lib::FormatEngineering(r.error, 2));
  screen.Tab(70);
  if (r.error_percent_valid)
    screen.PrintUsing("####.##", r.error_percent);
  else
    screen.Print("       ");
  screen.PrintLine();

  // The specimen comes to rest before anything else is asked of the bridge.
  auto& clock = shell.rt.clock();
  for (;;) {
    if (shell.rt.events().PollEvents()) continue;
    const float elapsed = platform::ElapsedSeconds(r.data_time, clock.Timer());
    if (elapsed > SPIN_SETTLE_TIME) break;
    // The time counts from the arrival of the data, not from the printing. The extra 0.01 s
    // carries the wake-up past the limit, since the test above needs more than 3 s.
    shell.rt.Idle(SPIN_SETTLE_TIME - elapsed + 0.01);
  }
}

// Cosine means go to values 1 to 6 and sine means to 7 to 12, the first half at the odd index and
// the second at the even one. Axis 1 changes the sign of its cosines and axis 2 that of its sines:
// sin1 = 3 on axis 2 is stored as -3 in value 9.
void StoreSpinValues(Shell& shell, int axis) {
  const SpinResult& r = shell.spin;
  switch (axis) {
    case 1:
      shell.SpinValue(1) = -r.cos1;
      shell.SpinValue(2) = -r.cos2;
      shell.SpinValue(7) = r.sin1;
      shell.SpinValue(8) = r.sin2;
      break;
    case 2:
      shell.SpinValue(3) = r.cos1;
      shell.SpinValue(4) = r.cos2;
      shell.SpinValue(9) = -r.sin1;
      shell.SpinValue(10) = -r.sin2;
      break;
    case 3:
      shell.SpinValue(5) = r.cos1;
      shell.SpinValue(6) = r.cos2;
      shell.SpinValue(11) = r.sin1;
      shell.SpinValue(12) = r.sin2;
      break;
  }
}

}  // namespace arvik
