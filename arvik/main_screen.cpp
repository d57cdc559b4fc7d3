/*
 * Runs the MAIN screen as an endless loop that is left by exceptions: SwitchScreen for another
 * screen, Abandon for Stop and Kill. EnterMainScreen resets the state and falls into MainMenu,
 * which rebuilds the keys and polls for events on every pass. The handlers record the running axis
 * in shell.current_activity, and RecoverAfterStop uses that number to decide which result to
 * discard before it enters the loop again.
 */
#include "arvik/main_screen.h"

#include <string>

#include "arvik/belt.h"
#include "arvik/dialogs.h"
#include "arvik/main_keys.h"
#include "arvik/measurement.h"
#include "arvik/settings.h"
#include "arvik/shell.h"
#include "arvik/status_line.h"
#include "lib/waits.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace arvik {

void BlankRow(Shell& shell, int row) {
  shell.screen.Locate(row, 1);
  shell.screen.Print(std::string(platform::SCREEN_COLS, ' '));
  // Printing a full row moves the cursor on, so it is set back to the start for the caller's next
  // text.
  shell.screen.Locate(row, 1);
}

void ShowExitAndClear(Shell& shell) {
  auto& screen = shell.screen;
  screen.Locate(10, 33);
  screen.Print("<CTRL+Q>  EXIT");
  shell.rt.Beep();
  platform::Pause(shell.rt, 2.0);

  for (int k = 1; k <= platform::KEY_COUNT; ++k) screen.SetKeyLabel(k, " ");
  screen.SetPages(1, 1);
  screen.ClearScreen();
  screen.SetViewport(3, 24);
}

void InitializeInstrument(Shell& shell) {
  auto& rt = shell.rt;
  auto& screen = shell.screen;
  auto& link = shell.link;

  ShowExitAndClear(shell);
  screen.Locate(3, 1);
  WriteStatusLine(shell, 1, std::string(platform::SCREEN_COLS, ' '));
  // Discards bytes that arrived earlier, so they are not taken for the answer to the first
  // command.
  link.DrainInput();

  screen.Locate(3, 1);
  screen.Print("Initialization in progress ...");
  platform::Pause(rt, 1.0);
  link.SendCommand("i");
  link.SendCommand("u");
  screen.Locate(3, 1);
  // The added blanks wipe what a short reply would leave of the progress message on this row.
  screen.PrintLine(link.LastReply() + std::string(60, ' '));
  platform::Pause(rt, 1.0);

  link.SendCommand("R");
  screen.PrintLine(link.LastReply());
  platform::Pause(rt, 1.0);

  // The row is remembered so that the reply can overwrite the progress message once zeroing is
  // done.
  const int zeroing_row = screen.CursorRow();
  screen.Print("Zeroing in progress ... ");
  link.SendCommand("Z");
  screen.Locate(zeroing_row, 1);
  screen.Print(link.LastReply());
  screen.NextZone();
  screen.PrintLine(std::string(50, ' '));
  platform::Pause(rt, 1.0);

  link.SendCommand("i");
  screen.PrintLine(link.LastReply());

  rt.Tone(440, 1);
  lib::WaitSeconds(rt, 1.5f);

  ClearWorkArea(shell);
  // Both values must be set before EnterMainScreen, which does not return and builds the key row
  // from belt_enabled.
  shell.belt_enabled = true;
  shell.manual_range = 0;
  EnterMainScreen(shell);
}

void EnterMainScreen(Shell& shell) {
  auto& screen = shell.screen;
  screen.ResetPalette();
  LoadSettings(shell);
  LoadOrientationAndFactors(shell);
  WriteStatusLine(shell, STATUS_TITLE_COL, shell.variant.main_title);
  ClearWorkArea(shell);
  // With the flags cleared, F5 stays off until the three axes and the bulk have been measured
  // again.
  for (int i = 1; i <= 4; ++i) shell.MeasurementDone(i) = false;
  ShowBeltField(shell);
  shell.current_activity = 0;
  MainMenu(shell);
}

// Binds all ten handlers whatever the state; the plan then decides which keys can fire. The axis
// handlers note their number before measuring, so that a Stop in the middle knows which row to
// blank.
void SetMainKeys(Shell& shell) {
  auto& events = shell.rt.events();
  auto& screen = shell.screen;
  events.Bind(1, [&shell] {
    shell.current_activity = 1;
    MeasureAxis(shell, 1);
  });
  events.Bind(2, [&shell] {
    shell.current_activity = 2;
    MeasureAxis(shell, 2);
  });
  events.Bind(3, [&shell] {
    shell.current_activity = 3;
    MeasureAxis(shell, 3);
  });
  events.Bind(4, [&shell] { MeasureBulk(shell); });
  events.Bind(5, [] { throw platform::SwitchScreen{SPECIMEN_INPUT_SCREEN}; });
  events.Bind(6, [&shell] { EditActualVolume(shell); });
  events.Bind(7, [&shell] { ShowMainHelp(shell); });
  events.Bind(8, [&shell] { StopMeasurement(shell); });
  events.Bind(9, [&shell] {
    // Zero is set before the stop so that recovery takes its last branch, a full new entry of
    // MAIN, instead of dropping one measurement.
    shell.current_activity = 0;
    StopMeasurement(shell);
  });
  events.Bind(10, [] { throw platform::SwitchScreen{AUX_SCREEN}; });

  std::array<bool, 4> done{};
  for (int i = 1; i <= 4; ++i) done[i - 1] = shell.MeasurementDone(i);
  const KeyRowPlan plan = MainKeyPlan(shell.belt_enabled, done);
  for (int k = 1; k <= platform::KEY_COUNT; ++k) {
    screen.SetKeyLabel(k, plan[k - 1].label);
    events.SetState(
        k, plan[k - 1].enabled ? platform::KeyState::Enabled : platform::KeyState::Disabled);
  }
}

// The keys are set again on each pass because a handler may have changed the done flags, the belt
// state or the labels. The loop idles only when the poll reports nothing, so waiting events are
// worked off first.
void MainMenu(Shell& shell) {
  auto& events = shell.rt.events();
  for (;;) {
    events.SetServiceChordState(platform::KeyState::Enabled);
    shell.screen.ShowKeyLabels(true);
    SetMainKeys(shell);
    if (!events.PollEvents()) shell.rt.Idle(-1);
  }
}

void StopMeasurement(Shell& shell) {
  // F8 goes off first, so a second press cannot start another stop while this one is under way.
  shell.rt.events().SetState(8, platform::KeyState::Disabled);
  shell.screen.SetKeyLabel(8, " ");
  shell.link.WriteStop();
  shell.link.SetArrivalEnabled(true);
  throw platform::Abandon{RECOVER_MAIN};
}

// Discards just the interrupted measurement and keeps the other done flags, so the operator
// repeats one step. The last branch ends in EnterMainScreen, which does not return; the closing
// lines therefore serve the first two.
void RecoverAfterStop(Shell& shell) {
  LoadSettings(shell);
  const int activity = shell.current_activity;
  if (activity >= 1 && activity <= 3) {
    shell.MeasurementDone(activity) = false;
    // Axes 1 to 3 have their results on rows 5, 7 and 9.
    BlankRow(shell, 2 * activity + 3);
    BlankRow(shell, 23);
    BlankRow(shell, 24);
  } else if (activity == 4) {
    shell.MeasurementDone(4) = false;
    for (int row = 13; row <= 24; ++row) BlankRow(shell, row);
  } else {
    ClearWorkArea(shell);
    EnableBelt(shell);
    EnterMainScreen(shell);
  }
  ShowBeltField(shell);
  shell.current_activity = 0;
  MainMenu(shell);
}

void ShowMainHelp(Shell& shell) {
  auto& screen = shell.screen;
  const int row = screen.CursorRow(), col = screen.CursorCol();
  const std::string file(shell.variant.help_file_name);
  bool shown = false;
  if (shell.show_text_file) {
    try {
      shown = shell.show_text_file(shell, file);
    } catch (const platform::SwitchScreen&) {
      throw;
    } catch (const platform::Abandon&) {
      throw;
    } catch (const platform::ProgramEnd&) {
      throw;
    } catch (...) {
      shown = false;
    }
  }
  if (!shown) MissingHelpFile(shell);
  screen.Locate(row, col);
}

void OnServiceKey(Shell& shell) {
  // The chord may come while the banner's palette or a view on page 2 is showing.
  shell.screen.SetPages(1, 1);
  shell.screen.ResetPalette();
  shell.screen.Color(7, 0);
  // Comes after the page, palette and colour are restored, so the clearing works on page 1 in the
  // normal colours.
  ClearWorkArea(shell);
  throw platform::SwitchScreen{SERVICE_SCREEN};
}

}  // namespace arvik
