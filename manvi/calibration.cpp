/*
 * Edits the value of the calibration standard and derives the gain and the holder value from
 * triple bulk readings. The stored standard is the reference for the gain, so changing it resets
 * gain and holder. Calibration and holder measurement follow one path: guidance and space bar, old
 * value, triple reading, check against a window, then saving or a warning, and finally a reload of
 * the settings and the command "R". Working values in memory change before anything is saved,
 * which is why that reload closes both routines.
 */
#include "manvi/calibration.h"

#include <string>

#include "arvik/dialogs.h"
#include "arvik/holder.h"
#include "arvik/screens.h"
#include "arvik/shell.h"
#include "lib/number_format.h"
#include "lib/rounding.h"
#include "lib/settings.h"
#include "manvi/aux_screen.h"
#include "manvi/fifteen_directions.h"
#include "manvi/manvi.h"
#include "manvi/settings.h"
#include "manvi/soft_keys.h"
#include "manvi/variant.h"
#include "platform/line_input.h"
#include "platform/number_text.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace manvi {

namespace {

constexpr int BLINKING = 7 + 16;

// Reads and drops every other key until the wanted character comes, so a stray key cannot confirm
// a step.
void WaitForChar(arvik::Shell& shell, uint8_t wanted) {
  for (;;) {
    const platform::Key key = platform::WaitKey(shell.rt);
    if (key.kind == platform::KeyKind::Char && key.code == wanted) return;
  }
}

// A failed write is shown for up to 3 seconds and then passed over: the caller is not told and
// carries on, and the value it already holds in memory is not taken back.
void SaveItem(Manvi& m, int item, float value, const char* label) {
  std::string error;
  if (!lib::WriteSettingsItem(m.shell.common, static_cast<int16_t>(item), value, label, &error)) {
    auto& screen = m.shell.screen;
    screen.Color(BLINKING, 0);
    screen.PrintLine("Not saved: " + error);
    screen.Color(7, 0);
    m.shell.rt.Beep();
    platform::Pause(m.shell.rt, 3.0);
  }
}

float ReadItemValue(Manvi& m, int item, float fallback) {
  // The variable starts as the fallback, so a read that leaves it untouched yields the fallback;
  // the result of the read itself is not checked.
  float value = fallback;
  std::string name;
  lib::ReadSettingsItem(m.shell.common, static_cast<int16_t>(item), value, name);
  return value;
}

// The gain at column 25; outside [0.8, 1.2] it blinks and the acceptance flag is cleared.
void PrintGainValue(arvik::Shell& shell, bool& accepted) {
  const float gain = shell.common.bulk_gain;
  const bool outside = gain < GAIN_WINDOW_LOW || gain > GAIN_WINDOW_HIGH;
  // The flag is only ever cleared here, never set, so a rejection the caller has already made
  // survives a gain inside the window.
  if (outside) accepted = false;
  shell.screen.Tab(25);
  shell.screen.Color(outside ? BLINKING : 7, 0);
  shell.screen.Print(platform::FormatUsing("#####.####", gain));
  shell.screen.Color(7, 0);
}

void PrintGuidance(arvik::Shell& shell, const char* heading, const char* item) {
  auto& screen = shell.screen;
  screen.Locate(4, 1);
  screen.PrintLine(heading);
  screen.PrintLine();
  screen.PrintLine(std::string("->  Insert ") + item + " after first (longer) beep");
  screen.PrintLine("... Pull out it after second (shorter) beep");
  screen.PrintLine();
  screen.PrintLine("    Press <SPACE> bar if you are ready to continue");
  WaitForChar(shell, ' ');
}

void OfferAuxKill(Manvi& m) {
  // The key's action keeps a reference to m, so m must live as long as the key is on offer.
  OfferKey(m.shell, 9, " Kill ", [&m] { AuxKill(m); });
}

}  // namespace

void EditCalibrationStandard(Manvi& m) {
  arvik::Shell& shell = m.shell;
  auto& screen = shell.screen;
  arvik::ClearSoftKeys(shell);
  arvik::ClearWorkArea(shell);
  float etal = m.settings.etal;
  std::string label;
  lib::ReadSettingsItem(shell.common, ITEM_ETAL, etal, label);
  m.settings.etal = etal;
  screen.Locate(3, 1);
  screen.Print(label);

  screen.Locate(5, 1);
  screen.PrintLine();
  screen.PrintLine();
  screen.Print("Etalon");
  screen.Tab(36);
  screen.PrintLine("Susc.");
  screen.PrintLine();
  screen.Tab(30);
  screen.PrintLine(lib::FormatEngineering(etal, 4));
  screen.PrintLine();
  const int question_row = screen.CursorRow();
  screen.Print("Any changes [Y/N] ");
  if (arvik::AskYesNo(shell) == "Y") {
    screen.Locate(question_row, 27);
    // The typed number is rounded to single before it is shown and stored, so screen, memory and
    // settings item start from the same value.
    const float value = lib::ToSingle(platform::InputNumber(shell.rt, "", true));
    screen.PrintLine();
    screen.Tab(30);
    screen.PrintLine(lib::FormatEngineering(value, 4));
    m.settings.etal = value;
    SaveItem(m, ITEM_ETAL, value, "ETAL");
    // A new standard voids the calibration and the holder value.
    shell.common.bulk_gain = 1.0f;
    m.settings.gain = 1.0f;
    m.settings.holder = shell.settings.holder = 0.0f;
    SaveItem(m, ITEM_GAIN, 1.0f, "GAIN");
    SaveItem(m, ITEM_HOLDER, 0.0f, "HOLDER");
  }
  // Leaves the value on screen for a moment before the work area is cleared.
  platform::Pause(shell.rt, 2.0);
  arvik::ClearWorkArea(shell);
}

void RunCalibration(Manvi& m) {
  arvik::Shell& shell = m.shell;
  auto& screen = shell.screen;
  // This function may not return, so the refusal becomes a switch to the AUX screen instead of the
  // plain return used in MeasureHolder.
  if (RefusedWithoutBridge(m)) throw platform::SwitchScreen{arvik::AUX_SCREEN};
  arvik::ClearWorkArea(shell);
  arvik::ClearSoftKeys(shell);
  OfferAuxKill(m);
  PrintGuidance(shell, "CALIBRATION is repeated 3 times", "calibration standard");

  arvik::ClearWorkArea(shell);
  screen.Locate(4, 14);
  const float etal = ReadItemValue(m, ITEM_ETAL, m.settings.etal);
  screen.PrintLine("C A L I B R A T I O N");
  screen.Tab(14);
  screen.PrintLine("Standard nominal value : " + lib::FormatEngineering(etal, 4));
  screen.PrintLine();
  shell.common.bulk_gain = ReadItemValue(m, ITEM_GAIN, shell.common.bulk_gain);
  // The row is kept because the triple reading moves the cursor; with the lines printed above it
  // is row 7, and the new gain goes to row 8, above the table that starts at row 10.
  const int old_gain_row = screen.CursorRow();
  bool accepted = true;
  screen.Tab(14);
  screen.Print("Old gain :");
  PrintGainValue(shell, accepted);

  // Raw readings of the standard.
  shell.common.bulk_gain = 1.0f;
  shell.link.SendCommand("4");
  const float mean = MeasureBulkTriple(m);
  // Assigned afresh, so an old gain outside the window does not count against the new one.
  // PrintGainValue then tests the gain as well, which is stricter at the low end: with a standard
  // of 0.01, a mean of 0.0082 passes here (limit 0.008) but gives a gain of about 1.22 and is
  // rejected.
  accepted = !(mean < GAIN_WINDOW_LOW * etal || mean > GAIN_WINDOW_HIGH * etal);
  // The small guard keeps a mean of exactly zero from dividing by zero. A standard of 0.01 and a
  // mean of 0.0098 give a gain of about 1.0204.
  shell.common.bulk_gain = etal / (mean + BULK_GAIN_GUARD);
  screen.Locate(old_gain_row + 1, 14);
  screen.Print("New gain :");
  PrintGainValue(shell, accepted);

  if (accepted) {
    screen.Locate(23, 1);
    screen.Print("--> Press <CR> to save calibration data");
    WaitForChar(shell, platform::CHAR_ENTER);
    SaveItem(m, ITEM_GAIN, shell.common.bulk_gain, "GAIN");
  } else {
    screen.Locate(18, 1);
    shell.rt.Beep();
    arvik::PrintWarning(shell, "Calibration data are suspicious, old parameters remain valid !");
    screen.PrintLine("          Check position of calibration standard and/or");
    screen.PrintLine("          connection of pick-up coils and try again.");
    screen.PrintLine();
    screen.Print("--> Press <ESC> key to abort calibration");
    arvik::WaitEscKey(shell);
  }
  shell.link.SendCommand("R");
  // The working gain is the new one even after a rejection, so the settings are loaded again
  // before leaving. This has to follow SaveItem, or an accepted gain would not be in the settings
  // yet.
  LoadSettings(m);
  arvik::ClearWorkArea(shell);
  throw platform::SwitchScreen{arvik::AUX_SCREEN};
}

void MeasureHolder(Manvi& m) {
  arvik::Shell& shell = m.shell;
  auto& screen = shell.screen;
  if (RefusedWithoutBridge(m)) return;
  arvik::ClearSoftKeys(shell);
  OfferAuxKill(m);
  arvik::ClearWorkArea(shell);
  PrintGuidance(shell, "HOLDER measurement is repeated 3 times", "empty holder");

  arvik::ClearWorkArea(shell);
  screen.Locate(4, 14);
  const float old_value = ReadItemValue(m, ITEM_HOLDER, m.settings.holder);
  screen.PrintLine("H O L D E R");
  screen.PrintLine();
  screen.PrintLine();
  const int old_row = screen.CursorRow();
  screen.Tab(14);
  screen.Print("Old value : ");
  screen.Tab(26);
  screen.PrintLine(lib::FormatEngineering(old_value, 4));

  const float holder = MeasureBulkTriple(m);
  // Both copies of the holder value take the new reading before it is judged; if it is not saved,
  // the reload at the end is what replaces it.
  m.settings.holder = shell.settings.holder = holder;
  // MeasureFifteenDirections tests the same limits before it starts, so a value saved in spite of
  // the warning still makes that sequence refuse. The lower limit is -1e-5; a reading of -2e-5 is
  // suspicious.
  const bool accepted = !(holder < MANVI_HOLDER_MIN || holder > MANVI_HOLDER_MAX);
  screen.Locate(old_row + 1, 14);
  screen.Print("New value :");
  screen.Tab(26);
  screen.Color(accepted ? 7 : BLINKING, 0);
  screen.Print(lib::FormatEngineering(holder, 4));
  screen.Color(7, 0);

  bool save = accepted;
  if (accepted) {
    screen.Locate(23, 1);
    screen.Print("--> Press <CR> to save the data and complete this routine ");
    WaitForChar(shell, platform::CHAR_ENTER);
  } else {
    screen.Locate(19, 1);
    shell.rt.Beep();
    arvik::PrintWarning(shell, "Holder data are suspicious !");
    screen.PrintLine("          Check the holder, if necessary clean it.");
    screen.PrintLine();
    screen.Print("--> Save the data and complete this routine [y/n] ?");
    // Only Y or N in either case ends the loop; N leaves save at false, as the failed check set
    // it.
    for (;;) {
      const platform::Key key = platform::WaitKey(shell.rt);
      if (key.kind != platform::KeyKind::Char) continue;
      if (key.code == 'Y' || key.code == 'y') {
        save = true;
        break;
      }
      if (key.code == 'N' || key.code == 'n') break;
    }
  }
  if (save) SaveItem(m, ITEM_HOLDER, holder, "HOLDER");
  LoadSettings(m);
  arvik::ClearWorkArea(shell);
  shell.link.SendCommand("R");
}

float MeasureBulkTriple(Manvi& m) {
  arvik::Shell& shell = m.shell;
  // The callback clears the soft keys and puts back Kill alone, then withdraws key 10. The mean is
  // not returned by the shared routine but left in shell.bulk.value.
  arvik::MeasureBulkTriple(shell, [&m](arvik::Shell&) {
    arvik::ClearSoftKeys(m.shell);
    OfferAuxKill(m);
    WithdrawKey(m.shell, 10);
  });
  // The mean as the triple left it: rounded to single.
  return shell.bulk.value;
}

}  // namespace manvi
