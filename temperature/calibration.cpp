/*
 * Sets the nominal value of the standard and derives the bulk gain from a series of readings of
 * it. RunCalibration measures with a gain of 1, EvaluateCalibration computes nominal / mean, and
 * the new gain is stored only if it passes the windows and a key has been pressed.
 * program.common.bulk_gain is shared with the bulk readings, which are multiplied by it, so it
 * must be 1 during the series and be reloaded from the settings afterwards. Both screen functions
 * finish by throwing SwitchScreen instead of returning.
 */
#include "temperature/calibration.h"

#include <cmath>
#include <string>

#include "lib/number_format.h"
#include "lib/settings.h"
#include "link/dialogs.h"
#include "platform/line_input.h"
#include "platform/number_text.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "temperature/curve_screen.h"
#include "temperature/heater.h"
#include "temperature/measuring_cycle.h"
#include "temperature/program.h"
#include "temperature/settings.h"
#include "temperature/startup.h"

namespace temperature {
namespace {

constexpr int ETAL_ITEM = 2;
constexpr int GAIN_ITEM = 3;
constexpr int BLINKING = 23;
constexpr float CLOSING_PAUSE_S = 1;
constexpr double SERIES_TONE_HZ = 1000;
constexpr double SERIES_TONE_TICKS = 2;
constexpr float SERIES_TONE_GAP_S = 0.3f;

// An item that cannot be read counts as 0. A nominal value of 0 ends in a refusal: the window
// shrinks to 0 alone, and a mean of 0 is refused too.
float StoredItem(TemperatureProgram& program, int item) {
  auto read = lib::ReadSettingsItem(program.common, static_cast<int16_t>(item));
  return read ? read->value : 0.0f;
}

// A failed write is shown for a moment and then passed over. The caller is not told, and a value
// already changed in memory stays changed. The message is cut so that it fits on one row.
void WriteItem(TemperatureProgram& program, int item, float value) {
  std::string error;
  if (WriteTemperatureItem(program.common, item, value, &error)) return;
  auto& screen = program.screen;
  screen.Color(program.FailureColour(), 0);
  screen.PrintLine(("Not saved: " + error).substr(0, platform::SCREEN_COLS - 1));
  screen.Color(7, 0);
  program.link.WaitSeconds(CLOSING_PAUSE_S);
}

void ToTextScreen(TemperatureProgram& program) {
  auto& screen = program.screen;
  program.rt.graphics().SetMode(platform::ScreenMode::Text);
  screen.ClearScreen();
  screen.SetViewport(1, 24);
  bridge_link::ClearSoftKeys(program.rt, bridge_link::SoftKeyClearing::HideRow);
  screen.ClearScreen();
}

std::string Engineering(float value, int digits) {
  return lib::FormatEngineering(value, digits);
}

// A value in engineering notation at `column`, blinking outside the window of `nominal`.
void PrintReading(TemperatureProgram& program, int column, float value, float nominal) {
  auto& screen = program.screen;
  screen.Tab(column);
  screen.Color(InGainWindow(value, nominal) ? 7 : BLINKING, 0);
  screen.Print(Engineering(value, 4));
  screen.Color(7, 0);
}

// BulkGain at column 25 of the current row; false when it lies outside the window.
bool PrintGainValue(TemperatureProgram& program) {
  auto& screen = program.screen;
  const float gain = program.common.bulk_gain;
  const bool inside = InGainWindow(gain, 1.0f);
  screen.Tab(25);
  screen.Color(inside ? 7 : BLINKING, 0);
  screen.PrintLine(platform::FormatUsing("#####.####", gain));
  screen.Color(7, 0);
  return inside;
}

struct Reading {
  float value;
  float drift;
};

// "B" until a reading with a range arrives; the range is cleared before every exchange.
Reading MeasureStandard(TemperatureProgram& program) {
  for (;;) {
    // SendCommand leaves its reading in program.bulk. Without this reset a failed exchange could
    // pass off the previous reading as a new one. The number of tries has no limit.
    program.bulk = BulkResult{};
    program.link.SendCommand("B");
    if (program.bulk.range != 0) return {program.bulk.value, program.bulk.drift};
  }
}

// Takes the series, printing each reading as it arrives, and returns its statistics. F5 is bound
// to STOP here and is still active on return, so the caller has to release it.
CalibrationResult MeasureBulkTriple(TemperatureProgram& program, float nominal) {
  auto& screen = program.screen;
  auto& events = program.rt.events();
  bridge_link::ClearSoftKeys(program.rt, bridge_link::SoftKeyClearing::HideRow);
  screen.SetKeyLabel(5, " STOP ");
  events.Bind(5, [&program] { StopRun(program); });
  events.SetState(5, platform::KeyState::Enabled);
  screen.ShowKeyLabels(true);

  screen.Locate(14, 29);
  screen.Print("Susc");
  screen.Tab(45);
  screen.Print("Error");
  screen.Tab(59);
  screen.PrintLine("Drift");
  screen.PrintLine();
  // The table position is kept here because an exchange writes its progress in row 1, and a block
  // that fails does not put the cursor back.
  int row = screen.CursorRow(), col = screen.CursorCol();
  std::array<float, CALIBRATION_READINGS> readings{}, drifts{};
  for (int i = 0; i < CALIBRATION_READINGS; ++i) {
    const Reading r = MeasureStandard(program);
    screen.Locate(row, col);
    screen.Tab(14);
    screen.Print(platform::FormatUsing("#", i + 1));
    PrintReading(program, 25, r.value, nominal);
    screen.Tab(57);
    screen.PrintLine(Engineering(r.drift, 2));
    row = screen.CursorRow(), col = screen.CursorCol();
    readings[i] = r.value;
    drifts[i] = r.drift;
  }
  program.rt.Tone(SERIES_TONE_HZ, SERIES_TONE_TICKS);
  program.link.WaitSeconds(SERIES_TONE_GAP_S);
  program.rt.Tone(SERIES_TONE_HZ, SERIES_TONE_TICKS);

  const CalibrationResult result = EvaluateCalibration(nominal, readings, drifts);
  screen.PrintLine();
  screen.Tab(5);
  screen.Print("Resulting");
  PrintReading(program, 25, result.mean, nominal);
  screen.Tab(57);
  screen.PrintLine(Engineering(result.mean_drift, 2));
  // The deviations need the mean, so this column is filled in last. Its rows follow from the
  // heading in row 14: readings in 16 to 18, a blank row 19 and the result in row 20, which is
  // CALIBRATION_READINGS + 17. If the heading moves, these numbers must move with it.
  for (int i = 0; i < CALIBRATION_READINGS; ++i) {
    screen.Locate(16 + i, 43);
    screen.Print(Engineering(result.deviations[i], 2));
  }
  screen.Locate(CALIBRATION_READINGS + 17, 43);
  screen.Print(Engineering(result.standard_deviation, 2));
  screen.ShowKeyLabels(true);
  return result;
}

// Leaves by an exception, which is what lets the callers be noreturn.
[[noreturn]] void BackToCurveScreen(TemperatureProgram& program) {
  program.screen.ClearScreen();
  throw platform::SwitchScreen{CURVE_SCREEN_ENTRY};
}

}  // namespace

// For a reference of 1 the window runs from 0.8 to 1.2. The reference must not be negative, since
// the two limits would then change places.
bool InGainWindow(float value, float reference) {
  return value >= GAIN_WINDOW_LOW * reference && value <= GAIN_WINDOW_HIGH * reference;
}

// Readings of 9, 10 and 11 against a nominal value of 10.5 give a mean of 10, deviations of -1, 0
// and 1, a standard deviation of sqrt(2 / 2) = 1 and a gain of 1.05, which is accepted.
CalibrationResult EvaluateCalibration(float nominal,
                                      const std::array<float, CALIBRATION_READINGS>& readings,
                                      const std::array<float, CALIBRATION_READINGS>& drifts) {
  CalibrationResult r;
  float sum = 0, drift_sum = 0;
  for (int i = 0; i < CALIBRATION_READINGS; ++i) {
    sum += readings[i];
    drift_sum += drifts[i];
  }
  const auto n = static_cast<float>(CALIBRATION_READINGS);
  r.mean = sum / n;
  r.mean_drift = drift_sum / n;
  float squares = 0;
  for (int i = 0; i < CALIBRATION_READINGS; ++i) {
    r.deviations[i] = readings[i] - r.mean;
    squares += r.deviations[i] * r.deviations[i];
  }
  // This is the sample standard deviation, with n - 1 as divisor, so CALIBRATION_READINGS must be
  // at least 2.
  r.standard_deviation = std::sqrt(squares / (n - 1));
  // A mean of 0 gives no gain at all: refused like one outside the window.
  r.accepted = r.mean != 0 && InGainWindow(r.mean, nominal);
  r.gain = r.mean != 0 ? nominal / r.mean : 0;
  // This test is the stricter one for low readings: a mean of 0.82 times the nominal value passes
  // the window above, but its gain of about 1.22 fails here.
  if (!InGainWindow(r.gain, 1.0f)) r.accepted = false;
  return r;
}

void EditCalibrationStandard(TemperatureProgram& program) {
  auto& screen = program.screen;
  ToTextScreen(program);
  float nominal = StoredItem(program, ETAL_ITEM);
  screen.Locate(7, 1);
  screen.Print("Etalon");
  screen.Tab(36);
  screen.Print("Susc.");
  screen.Locate(9, 30);
  screen.Print(Engineering(nominal, 4));
  screen.Locate(11, 1);
  screen.Print("Any changes [Y/N] ");
  if (bridge_link::AskYesNo(program.rt, false) == "Y") {
    screen.Locate(11, 29);
    nominal = platform::ToSingle(platform::InputNumber(program.rt, ""));
    screen.Tab(30);
    screen.PrintLine(Engineering(nominal, 4));
    WriteItem(program, ETAL_ITEM, nominal);
    // The old gain belongs to the old nominal value, so it goes back to 1 both in memory and in
    // the settings.
    program.common.bulk_gain = 1.0f;
    WriteItem(program, GAIN_ITEM, 1.0f);
  }
  program.link.WaitSeconds(CLOSING_PAUSE_S);
  screen.ShowKeyLabels(true);
  BackToCurveScreen(program);
}

void RunCalibration(TemperatureProgram& program) {
  auto& screen = program.screen;
  auto& link = program.link;
  if (program.variant.unit == UnitKind::Cryostat) {
    screen.Locate(2, 1);
    screen.Print(std::string(platform::SCREEN_COLS, ' '));
    SwitchHeatingOff(program);
  }
  program.point_count = 0;
  ToTextScreen(program);
  program.common.bulk_gain = 1.0f;
  try {
    const float nominal = StoredItem(program, ETAL_ITEM);
    screen.Locate(4, 14);
    screen.PrintLine("C A L I B R A T I O N");
    screen.Tab(14);
    screen.PrintLine("Standard nominal value : " + Engineering(nominal, 4));
    screen.PrintLine();
    // PrintGainValue reads the shared gain, so the stored one is put there just to be shown.
    program.common.bulk_gain = StoredItem(program, GAIN_ITEM);
    screen.Tab(14);
    screen.Print("Old gain :");
    PrintGainValue(program);
    // Back to 1 before measuring. With a stored gain of 1.1 in force, a raw reading of 10 would
    // come out as 11, and the new gain would be relative to the old one instead of replacing it.
    program.common.bulk_gain = 1.0f;

    const int row = screen.CursorRow(), col = screen.CursorCol();
    link.SendCommand("4");
    // Set only for the length of the series. The handler below clears it as well, so an Abandon
    // does not leave it set.
    program.run.calibrating = true;
    const CalibrationResult result = MeasureBulkTriple(program, nominal);
    program.run.calibrating = false;
    screen.Locate(row, col);

    program.common.bulk_gain = result.gain;
    screen.Tab(14);
    screen.Print("New gain :");
    // The call has to stand first: with result.accepted in front, && would skip it for a refused
    // result and the new gain would not be printed.
    const bool accepted = PrintGainValue(program) && result.accepted;

    auto& events = program.rt.events();
    // MeasureBulkTriple left STOP active. It is released before the key waits below, so that F5 no
    // longer calls StopRun there.
    events.SetState(5, platform::KeyState::Disabled);
    events.Bind(5, nullptr);
    screen.SetKeyLabel(5, "");
    screen.Locate(23, 1);
    if (accepted) {
      screen.PrintLine("--> Press any key to complete calibration");
      screen.Color(BLINKING, 0);
      screen.Print("--> Do not forget to remove calibration standard ! ");
      screen.Color(7, 0);
      platform::WaitKey(program.rt);
      // The settings keep the old gain up to this point, so leaving earlier by an exception does
      // not change the stored value.
      WriteItem(program, GAIN_ITEM, program.common.bulk_gain);
    } else {
      program.rt.Beep();
      screen.Print("--> Press any key to abort calibration");
      platform::WaitKey(program.rt);
    }
    // Both outcomes end here. After a refusal the reload puts the stored gain back in place of the
    // refused one in memory.
    link.SendCommand("R");
    ReloadTemperatureSettings(program);
  } catch (const platform::Abandon& abandon) {
    // Bad cooling leads into the cooling test: the stored gain is in force again at once, the
    // automatic range once the test has passed.
    program.run.calibrating = false;
    // For any other recovery only the flag is cleared here before the exception goes on.
    if (abandon.recovery == BAD_COOLING_RECOVERY) {
      ReloadTemperatureSettings(program);
      program.run.auto_range_pending = true;
    }
    throw;
  }
  BackToCurveScreen(program);
}

// The same ending as in RunCalibration but without the key waits. No gain is written, so the
// reload brings back the one from before the series.
void EndCalibrationSeries(TemperatureProgram& program) {
  program.run.calibrating = false;
  program.link.SendCommand("R");
  ReloadTemperatureSettings(program);
}

}  // namespace temperature
