#include "arvik/aux_keys.h"

#include <string>

#include "arvik/belt.h"
#include "arvik/dialogs.h"
#include "arvik/main_screen.h"
#include "arvik/screens.h"
#include "arvik/settings.h"
#include "arvik/shell.h"
#include "lib/pafa_dialogs.h"
#include "lib/waits.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace arvik {

namespace {

// A PAFA.SAV dialog on the popup page; page 1 comes back unchanged underneath. Every MAIN entry
// loads the file again, so what the dialog saves is what the measurements use.
template <typename Dialog>
void OnPopupPage(Shell& shell, Dialog dialog) {
  auto& screen = shell.screen;
  ClearSoftKeys(shell);
  const int row = screen.CursorRow(), col = screen.CursorCol();
  screen.SetPages(2, 2);
  // The whole page above the label row: the factor list needs rows 1-21 beside the legend.
  screen.SetViewport(1, 24);
  lib::PafaFile file;
  std::string error;
  if (file.Open(std::string(lib::PAFA_FILE_NAME), false, &error)) {
    dialog(file);
  } else {
    screen.ClearViewport();
    screen.PrintLine(std::string(lib::PAFA_FILE_NAME) + " cannot be opened: " + error);
    platform::Pause(shell.rt, 3.0);
  }
  screen.SetPages(1, 1);
  screen.SetViewport(3, 24);
  screen.Locate(row, col);
}

}  // namespace

void EditOrientationMenu(Shell& shell) {
  OnPopupPage(shell, [&shell](lib::PafaFile& file) {
    lib::OrientationParameters p;
    lib::EditOrientationParameters(shell.rt, file, p, lib::ORIENTATION_OFFER_CHANGE);
  });
}

void EditFactorsMenu(Shell& shell) {
  OnPopupPage(shell, [&shell](lib::PafaFile& file) {
    lib::FactorSelection selection;
    lib::EditAnisotropyFactors(shell.rt, file, selection, 1);
  });
}

void ShowAuxHelp(Shell& shell) {
  // The same road as MAIN's help: the viewer, or the missing-file path to MAIN.
  ShowMainHelp(shell);
}

void ArmAuxKill(Shell& shell) {
  ClearSoftKeys(shell);
  shell.rt.events().Bind(9, [&shell] { KillActivity(shell); });
  shell.rt.events().SetState(9, platform::KeyState::Enabled);
  shell.screen.SetKeyLabel(9, " Kill ");
}

void KillActivity(Shell& shell) {
  shell.link.SetArrivalEnabled(true);
  shell.link.WriteStop();
  lib::WaitSeconds(shell.rt, 0.5f);
  throw platform::Abandon{RECOVER_AUX};
}

void RecoverAfterAuxKill(Shell& shell) {
  LoadSettings(shell);
  shell.link.SendCommand("R");
  EnableBelt(shell);
  shell.link.SendCommand("u");
  shell.manual_range = 0;
  ClearWorkArea(shell);
  throw platform::SwitchScreen{AUX_SCREEN};
}

}  // namespace arvik
