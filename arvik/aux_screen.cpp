/*
 * Runs the key loop of the AUX screen from a table. AuxMenu binds, labels and enables the ten keys
 * anew on each pass and then polls the events. It has no return path: a handler such as
 * LeaveForMain ends the loop by throwing an outcome. The registration stores the menus and the
 * Kill recoveries in the shell's tables under the constants that such outcomes carry.
 */
#include "arvik/aux_screen.h"

#include "arvik/aux_keys.h"
#include "arvik/belt.h"
#include "arvik/bulk_series.h"
#include "arvik/calibration.h"
#include "arvik/dialogs.h"
#include "arvik/holder.h"
#include "arvik/screens.h"
#include "arvik/service_screen.h"
#include "arvik/shell.h"
#include "arvik/status_line.h"
#include "arvik/ud_panel.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace arvik {

const AuxVariant ARVIK_AUX = {
    .belt_field = true,
    .clear_each_pass = false,
    .keys = {{
        {" Bulk ", [](Shell& s) { MeasureBulkSeries(s, ARVIK_BULK_SERIES); }, false},
        {" Etal ", EditCalibrationStandard, false},
        {"  Cal ", RunCalibration, true},
        {"  Hol ", MeasureHolder, true},
        {" Orpar", EditOrientationMenu, false},
        {" Anfac", EditFactorsMenu, false},
        {" Help ", ShowAuxHelp, false},
        {"  U/D ", ShowUpDownPanel, false},
        {" Kill ", KillActivity, false},
        {" Main ", LeaveForMain, false},
    }},
};

void LeaveForMain(Shell&) {
  throw platform::SwitchScreen{MAIN_SCREEN};
}

void AuxMenu(Shell& shell, const AuxVariant& variant) {
  auto& events = shell.rt.events();
  auto& screen = shell.screen;
  shell.link.SetArrivalEnabled(true);
  WriteStatusLine(shell, STATUS_TITLE_COL, shell.variant.aux_title);
  if (variant.belt_field) ShowBeltField(shell);
  for (;;) {
    events.SetServiceChordState(platform::KeyState::Enabled);
    screen.ShowKeyLabels(true);
    if (variant.clear_each_pass) ClearWorkArea(shell);
    for (int k = 1; k <= platform::KEY_COUNT; ++k) {
      const AuxKey& key = variant.keys[k - 1];
      // Worked out on each pass, so a belt change made by a handler shows at once. With the belt
      // disabled, keys 3 and 4 get a blank label and the Disabled state, although their handlers
      // stay bound.
      const bool offered = key.handler && (!key.needs_belt || shell.belt_enabled);
      if (key.handler) events.Bind(k, [&shell, handler = key.handler] { handler(shell); });
      screen.SetKeyLabel(k, offered ? key.label : " ");
      events.SetState(k, offered ? platform::KeyState::Enabled : platform::KeyState::Disabled);
    }
    // Idling is skipped after a handled event, so the labels and states are rebuilt without a
    // wait.
    if (!events.PollEvents()) shell.rt.Idle(-1);
  }
}

void RegisterAuxAndServiceScreens(Shell& shell) {
  shell.screens[AUX_SCREEN] = [](Shell& s) { AuxMenu(s, ARVIK_AUX); };
  shell.recoveries[RECOVER_AUX] = [](Shell& s) { RecoverAfterAuxKill(s); };
  shell.screens[SERVICE_SCREEN] = [](Shell& s) { ServiceMenu(s, ARVIK_SERVICE); };
  shell.recoveries[RECOVER_SERVICE] = [](Shell& s) { RecoverAfterServiceKill(s); };
}

}  // namespace arvik
