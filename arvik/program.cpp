/*
 * Drives the program as a loop over numbered screens and fills the tables that the loop looks them
 * up in. A screen moves to another by throwing SwitchScreen, gives up its work by throwing
 * Abandon, or simply returns, which leads to MAIN. RegisterArvikScreens must run before
 * RunScreens, because with empty tables the loop would only go round without entering anything.
 * The handlers work on the one Shell passed to them.
 */
#include "arvik/program.h"

#include <memory>
#include <optional>
#include <string>

#include "arvik/aux_screen.h"
#include "arvik/dialogs.h"
#include "arvik/evaluation_road.h"
#include "arvik/main_screen.h"
#include "arvik/settings.h"
#include "arvik/shell.h"
#include "arvik/text_viewer.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/serial_port.h"

namespace arvik {

// A character damaged on the line outside a reply line (inside a sample block or while
// draining): the exchange cannot be trusted any more.
void ShowReceiveError(Shell& shell, const std::string& what) {
  auto& screen = shell.screen;
  screen.PrintLine();
  screen.PrintLine();
  screen.PrintLine("F A T A L   E R R O R ");
  screen.PrintLine();
  screen.PrintLine("Receive error: " + what);
  shell.rt.Beep();
  platform::Pause(shell.rt, 1.0);
  shell.rt.Beep();
  screen.PrintLine();
  screen.PrintLine("Press any key to abort program ");
  // With the keys disabled, none of them can start its own action while the message waits for a
  // key.
  for (int k = 1; k <= platform::KEY_COUNT; ++k)
    shell.rt.events().SetState(k, platform::KeyState::Disabled);
  // A failure, whichever key ends it (Ctrl+Q too).
  shell.exit_code = 1;
  platform::WaitKey(shell.rt);
  ExitProgram(shell);
}

void RunScreens(Shell& shell, int first) {
  int target = first;
  std::optional<int> recovery;
  for (;;) {
    try {
      if (recovery) {
        const int r = *recovery;
        // Cleared before the call, so that a recovery which returns is not run a second time; an
        // Abandon thrown inside it sets a new one.
        recovery.reset();
        auto it = shell.recoveries.find(r);
        if (it != shell.recoveries.end()) it->second(shell);
      } else {
        auto it = shell.screens.find(target);
        if (it != shell.screens.end()) it->second(shell);
      }
      // A screen or recovery that returns, or one that is not there, leads back to MAIN.
      target = MAIN_SCREEN;
    } catch (const platform::SwitchScreen& to) {
      target = to.target;
      recovery.reset();
    } catch (const platform::Abandon& abandon) {
      recovery = abandon.recovery;
    } catch (const platform::SerialReceiveError& e) {
      // An exception thrown in a catch block does not reach the handlers beside it, so a
      // SwitchScreen from the fatal screen needs this inner try. Anything else thrown there, such
      // as ProgramEnd, leaves the loop.
      try {
        ShowReceiveError(shell, e.what());
      } catch (const platform::SwitchScreen& to) {
        target = to.target;
      }
    }
  }
}

void RegisterArvikScreens(Shell& shell) {
  shell.screens[INSTRUMENT_INIT] = [](Shell& s) { InitializeInstrument(s); };
  shell.screens[MAIN_SCREEN] = [](Shell& s) { EnterMainScreen(s); };
  RegisterAuxAndServiceScreens(shell);
  shell.recoveries[RECOVER_MAIN] = [](Shell& s) { RecoverAfterStop(s); };

  shell.show_text_file = [](Shell& s, const std::string& file_name) {
    return ShowTextFile(s.rt, file_name, s.screen.CursorRow(), s.screen.CursorCol(),
                        [&s] { MissingHelpFile(s); });
  };

  // The result files chosen stay open from one specimen to the next.
  auto evaluation = std::make_shared<EvaluationState>();
  // The shared pointer captured here keeps the state alive after this function returns, while the
  // context is built anew at each entry.
  shell.screens[SPECIMEN_INPUT_SCREEN] = [evaluation](Shell& s) {
    EvaluationContext ctx;
    ctx.hooks.load_settings = [&s] { LoadSettings(s); };
    ctx.hooks.reload_pafa = [&s] { LoadOrientationAndFactors(s); };
    ctx.hooks.help = [&s] { ShowMainHelp(s); };
    ctx.hooks.main_kill = [&s] {
      s.current_activity = 0;
      StopMeasurement(s);
    };
    ctx.hooks.enter_main_screen = [] { throw platform::SwitchScreen{MAIN_SCREEN}; };
    ctx.hooks.exit_program = [&s] { ExitProgram(s); };
    ctx.hooks.sound_alarm = [&s] { SoundAlarm(s); };
    ctx.hooks.clear_soft_keys = [&s] { ClearSoftKeys(s); };
    ctx.p = &s.orientation;
    ctx.factors = &s.factors;
    ctx.holder = &s.settings.holder;
    ctx.act_vol = &s.settings.actual_volume;
    ctx.start_directory = s.start_directory;
    ctx.evaluate = [&s, evaluate = SpinEvaluation(&s.SpinValues(), &s.bulk.value, &s.orientation,
                                                  &s.settings.actual_volume)] {
      // The result is kept in the shell as well as returned to the evaluation.
      return s.evaluation = evaluate();
    };
    RunEvaluation(s.rt, *evaluation, ctx);
  };
}

}  // namespace arvik
