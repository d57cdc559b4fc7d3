#pragma once
// What the evaluation road needs from the program shell around it: its settings and parameter
// reloads, the MAIN screen's handlers and the program exits. The shell fills these in; hooks
// left empty get the plain behaviour of WithDefaultHooks.

#include <functional>
#include <string_view>

#include "platform/runtime.h"

namespace arvik {

struct EvaluationHooks {
  std::function<void()> load_settings;  // the settings file into memory
  std::function<void()> reload_pafa;    // P1-P6 and the factor selection, silently when valid
  std::function<void()> help;           // F7 " Help " of the specimen input
  std::function<void()> main_kill;      // F9 " Kill " of the MAIN screen (from the report head on)
  std::function<void()> enter_main_screen;  // leaves for the MAIN screen; does not return
  std::function<void()> exit_program;       // ends the program; does not return
  std::function<void()> sound_alarm;
  std::function<void()> clear_soft_keys;
};

// Three beeps one second apart (a key ends a pause early).
void SoundAlarmOn(platform::Runtime& rt);
// F1-F10 disabled, every label one blank; the label row stays shown.
void ClearSoftKeysOn(platform::Runtime& rt);

// Empty hooks replaced: alarm and key clearing as above, the program exit as ProgramEnd, help as
// the viewer on `help_file` (nothing when it cannot be read), the others doing nothing.
EvaluationHooks WithDefaultHooks(EvaluationHooks hooks, platform::Runtime& rt,
                                 std::string_view help_file = {});

}  // namespace arvik
