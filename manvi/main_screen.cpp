/*
 * Brings the instrument to the MAIN screen and keeps it there. Control runs one way: the start-up
 * step ends in the entry step, which reloads settings and orientation data and ends in an endless
 * key loop. That loop has no exit of its own, so the screen is left by an exception, such as the
 * SwitchScreen of F10 or the Abandon thrown by Kill.
 */
#include "manvi/main_screen.h"

#include <string>

#include "arvik/dialogs.h"
#include "arvik/main_screen.h"
#include "arvik/screens.h"
#include "arvik/shell.h"
#include "arvik/status_line.h"
#include "manvi/fifteen_directions.h"
#include "manvi/manvi.h"
#include "manvi/pafa.h"
#include "manvi/settings.h"
#include "manvi/soft_keys.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace manvi {

namespace {

void SetMainKeys(Manvi& m) {
  arvik::Shell& shell = m.shell;
  arvik::ClearSoftKeys(shell);
  OfferKey(shell, 1, " 15dir", [&m] { MeasureFifteenDirections(m); });
  OfferKey(shell, 6, "ActVol", [&m] { EditActualVolume(m); });
  OfferKey(shell, 7, " Help ", [&shell] { arvik::ShowMainHelp(shell); });
  OfferKey(shell, 9, " Kill ", [&m] { MainKill(m); });
  OfferKey(shell, 10, " Aux  ", [] { throw platform::SwitchScreen{arvik::AUX_SCREEN}; });
}

}  // namespace

void InitializeInstrument(Manvi& m) {
  arvik::Shell& shell = m.shell;
  auto& screen = shell.screen;
  auto& rt = shell.rt;
  arvik::ShowExitAndClear(shell);
  screen.Locate(3, 3);
  screen.ShowKeyLabels(true);
  arvik::WriteStatusLine(shell, 1, std::string(platform::SCREEN_COLS, ' '));

  if (!m.no_bridge) {
    shell.link.SendCommand("h");
    platform::Pause(rt, 1.0);
    screen.Locate(3, 1);
    shell.link.SendCommand("R");
    screen.PrintLine("AUTO RANGE");
    // The row is kept so that the zeroing message, printed without a line end, can be blanked once
    // "Z" has been sent.
    const int row = screen.CursorRow();
    screen.Print("Zeroing in progress ... ");
    shell.link.SendCommand("Z");
    screen.Locate(row, 1);
    screen.Print(std::string(platform::SCREEN_COLS, ' '));
    platform::Pause(rt, 1.0);
  }
  EnterMainScreen(m);
}

void ReloadForMain(Manvi& m) {
  LoadSettings(m);
  LoadOrientationParameters(m);
  // Must follow the load of the orientation parameters, else the volume scaling would work with
  // the P6 of the previous entry.
  m.nominal_volume = m.orientation(6);
  LoadFactorSelection(m);
}

void EnterMainScreen(Manvi& m) {
  arvik::Shell& shell = m.shell;
  shell.screen.ResetPalette();
  ReloadForMain(m);
  arvik::WriteStatusLine(shell, arvik::STATUS_TITLE_COL, shell.variant.main_title);
  MainMenu(m);
}

void MainMenu(Manvi& m) {
  arvik::Shell& shell = m.shell;
  auto& events = shell.rt.events();
  for (;;) {
    // Each pass rebuilds the work area and the keys, so a handler that simply returns, like the
    // volume editor, needs no clean-up of its own.
    arvik::ClearWorkArea(shell);
    events.SetServiceChordState(platform::KeyState::Enabled);
    shell.screen.ShowKeyLabels(true);
    SetMainKeys(m);
    if (!events.PollEvents()) shell.rt.Idle(-1);
  }
}

void MainKill(Manvi& m) {
  // Sent before the throw, as nothing after it runs. RECOVER_MAIN leads back to EnterMainScreen,
  // so settings are reloaded but the bridge is not zeroed again.
  if (!m.no_bridge) m.shell.link.WriteStop();
  throw platform::Abandon{arvik::RECOVER_MAIN};
}

}  // namespace manvi
