/*
 * Runs the service screen as an endless loop that binds the function keys, labels them and polls
 * for events; the work itself happens in the key handlers. The screen is left only by exceptions,
 * such as the SwitchScreen of F10 or the Abandon of Kill. The handlers and the labels share
 * shell.manual_range, where 0 means automatic, and the variant decides which tests are offered.
 */
#include "arvik/service_screen.h"

#include <string>

#include "arvik/anisotropy_test.h"
#include "arvik/aux_screen.h"
#include "arvik/belt.h"
#include "arvik/bulk_test.h"
#include "arvik/command_terminal.h"
#include "arvik/dialogs.h"
#include "arvik/screens.h"
#include "arvik/settings.h"
#include "arvik/settings_listing.h"
#include "arvik/shell.h"
#include "arvik/status_line.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace arvik {

const ServiceVariant ARVIK_SERVICE = {
    .belt_field = true,
    .anisotropy_test = true,
    .tests_to_go = "Number of tests to go ",
    .terminal = ARVIK_TERMINAL,
};

void SelectNextRange(Shell& shell) {
  // Steps 0 to 1, 1 to 2 and so on, and 4 back to 1; the bridge gets the digit as text.
  shell.manual_range = shell.manual_range >= 4 ? 1 : shell.manual_range + 1;
  shell.link.SendCommand(std::to_string(shell.manual_range));
}

void SelectAutoRange(Shell& shell) {
  shell.manual_range = 0;
  shell.link.SendCommand("R");
}

void ArmServiceKill(Shell& shell) {
  auto& events = shell.rt.events();
  events.Bind(9, [&shell] { ServiceKill(shell); });
  events.SetState(9, platform::KeyState::Enabled);
  shell.screen.SetKeyLabel(9, " Kill ");
}

void ServiceKill(Shell& shell) {
  if (shell.link.HasPort()) shell.link.WriteStop();
  // The throw skips the rest of the interrupted work, so arrival is switched on here, whatever
  // state that work left it in.
  shell.link.SetArrivalEnabled(true);
  throw platform::Abandon{RECOVER_SERVICE};
}

void RecoverAfterServiceKill(Shell& shell) {
  // Reloading replaces settings in memory that the interrupted work may have changed.
  LoadSettings(shell);
  ClearWorkArea(shell);
  throw platform::SwitchScreen{SERVICE_SCREEN};
}

void ServiceMenu(Shell& shell, const ServiceVariant& variant) {
  auto& screen = shell.screen;
  auto& events = shell.rt.events();
  LoadSettings(shell);
  WriteStatusLine(shell, STATUS_TITLE_COL, shell.variant.service_title);
  {
    // Row 2 blank in normal colours, the work area's cursor kept.
    const int row = screen.CursorRow(), col = screen.CursorCol();
    // The viewport is opened up to reach row 2; its old bounds are restored before the cursor goes
    // back to its place.
    const int top = screen.ViewTop(), bottom = screen.ViewBottom();
    screen.SetViewport(1, 24);
    screen.Color(7, 0);
    screen.Locate(2, 1);
    screen.Print(std::string(platform::SCREEN_COLS, ' '));
    screen.SetViewport(top, bottom);
    screen.Locate(row, col);
  }
  if (variant.belt_field) ShowBeltField(shell);
  for (;;) {
    // Labels and bindings are set again on each pass because the handlers disturb them:
    // ListSettingsFiles, for one, clears the soft keys and hides the labels.
    screen.ShowKeyLabels(true);
    auto refused = [&shell, &variant] {
      return variant.refused_without_bridge && variant.refused_without_bridge(shell);
    };
    // The handlers hold a copy of refused, since it is local to this pass while a binding can
    // outlive it.
    events.Bind(1, [&shell, refused] {
      if (!refused()) SelectNextRange(shell);
    });
    events.Bind(2, [&shell, refused] {
      if (!refused()) SelectAutoRange(shell);
    });
    events.Bind(3, [&shell, &variant, refused] {
      if (!refused()) RunBulkTest(shell, variant.tests_to_go);
    });
    if (variant.anisotropy_test) events.Bind(4, [&shell] { RunAnisotropyTest(shell); });
    events.Bind(5, [&shell, &variant, refused] {
      if (!refused()) RunCommandTerminal(shell, variant.terminal);
    });
    events.Bind(6, [&shell] { ListSettingsFiles(shell); });
    events.Bind(9, [&shell] { ServiceKill(shell); });
    events.Bind(10, [] { throw platform::SwitchScreen{MAIN_SCREEN}; });
    const bool automatic = shell.manual_range == 0;
    // Capitals mark the mode in force: "Range " with " AUTO ", or for instance "RANGE2" with "
    // Auto ".
    const std::string labels[10] = {
        automatic ? "Range " : "RANGE" + std::to_string(shell.manual_range),
        automatic ? " AUTO " : " Auto ",
        " Tbulk ",
        variant.anisotropy_test ? " Tani " : " ",
        "Dircom",
        "  Lst  ",
        " ",
        " ",
        " Kill ",
        " Main ",
    };
    for (int k = 1; k <= platform::KEY_COUNT; ++k) {
      // F4 gets no new handler in a variant without the anisotropy test, so it has to be disabled
      // along with F7 and F8.
      const bool armed = !(k == 7 || k == 8 || (k == 4 && !variant.anisotropy_test));
      screen.SetKeyLabel(k, labels[k - 1]);
      events.SetState(k, armed ? platform::KeyState::Enabled : platform::KeyState::Disabled);
    }
    // Idles only when the poll returned false; otherwise the labels are renewed first.
    if (!events.PollEvents()) shell.rt.Idle(-1);
  }
}

}  // namespace arvik
