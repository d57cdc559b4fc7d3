/*
 * Ties the ten AUX keys to their handlers and carries out zeroing, Kill and the recovery after it.
 * Kill leaves by throwing an Abandon that names the AUX recovery, and the recovery in turn throws
 * a switch to the AUX screen, so neither returns to its caller. Zeroing asks RefusedWithoutBridge
 * first and sends nothing when that returns true.
 */
#include "manvi/aux_screen.h"

#include <string>

#include "arvik/aux_keys.h"
#include "arvik/aux_screen.h"
#include "arvik/dialogs.h"
#include "arvik/screens.h"
#include "arvik/shell.h"
#include "arvik/status_line.h"
#include "manvi/bulk_series.h"
#include "manvi/calibration.h"
#include "manvi/manvi.h"
#include "manvi/settings.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace manvi {

namespace {

const arvik::AuxVariant MANVI_AUX = {
    .belt_field = false,
    .clear_each_pass = true,
    .keys = {{
        {" Bulk ", [](arvik::Shell& s) { MeasureBulkSeries(AsManvi(s)); }, false},
        {" Etal ", [](arvik::Shell& s) { EditCalibrationStandard(AsManvi(s)); }, false},
        {"  Cal ", [](arvik::Shell& s) { RunCalibration(AsManvi(s)); }, false},
        {"  Hol ", [](arvik::Shell& s) { MeasureHolder(AsManvi(s)); }, false},
        {" Orpar", [](arvik::Shell& s) { arvik::EditOrientationMenu(s); }, false},
        {" Anfac", [](arvik::Shell& s) { arvik::EditFactorsMenu(s); }, false},
        {" Help ", [](arvik::Shell& s) { arvik::ShowAuxHelp(s); }, false},
        {" Zero ", [](arvik::Shell& s) { ZeroBridge(AsManvi(s)); }, false},
        {" Kill ", [](arvik::Shell& s) { AuxKill(AsManvi(s)); }, false},
        {" Main ", [](arvik::Shell& s) { arvik::LeaveForMain(s); }, false},
    }},
};

}  // namespace

void AuxMenu(Manvi& m) {
  arvik::AuxMenu(m.shell, MANVI_AUX);
}

bool RefusedWithoutBridge(Manvi& m) {
  if (!m.no_bridge) return false;
  arvik::Shell& shell = m.shell;
  auto& screen = shell.screen;
  arvik::ClearWorkArea(shell);
  screen.Locate(5, 1);
  // The changed colour is for this one line; 7 on 0 is set again before the explanation is
  // printed.
  screen.Color(7 + 16, 0);
  screen.PrintLine("No bridge is connected");
  screen.Color(7, 0);
  screen.PrintLine();
  screen.PrintLine("This function needs the bridge. MANVI.SAV holds -1 in item 6 (no bridge):");
  screen.PrintLine("readings are typed in the 15-direction sequence of the MAIN screen.");
  shell.rt.Beep();
  platform::Pause(shell.rt, 3.0);
  // The key that ended the pause must not answer a later question.
  shell.rt.events().Inkey();
  arvik::ClearWorkArea(shell);
  return true;
}

void ZeroBridge(Manvi& m) {
  if (RefusedWithoutBridge(m)) return;
  arvik::Shell& shell = m.shell;
  shell.screen.Locate(3, 1);
  shell.screen.Print("Zeroing in progress ... ");
  // The 17 columns are blanked before the command goes out, so that an earlier reply is not read
  // as the answer to "Z".
  arvik::WriteStatusLine(shell, arvik::STATUS_REPLY_COL, std::string(17, ' '));
  shell.link.SendCommand("Z");
  arvik::ClearWorkArea(shell);
}

void AuxKill(Manvi& m) {
  // The stop must go out before the throw, because the throw ends this function.
  if (!m.no_bridge) m.shell.link.WriteStop();
  throw platform::Abandon{arvik::RECOVER_AUX};
}

// Page and palette are set first, since an abandoned function may have left them changed; "R" is
// sent only when there is a bridge to take it.
void RecoverAux(Manvi& m) {
  arvik::Shell& shell = m.shell;
  shell.screen.SetPages(1, 1);
  shell.screen.SetPalette(0, 0);
  shell.screen.SetPalette(7, 7);
  LoadSettings(m);
  if (!m.no_bridge) shell.link.SendCommand("R");
  throw platform::SwitchScreen{arvik::AUX_SCREEN};
}

}  // namespace manvi
