/*
 * Completes a set of hooks so that the evaluation can call every one of them without testing for
 * empty ones. The set is taken by value, and the finished copy is returned. Default hooks keep a
 * reference to the runtime, which must therefore outlive them.
 */
#include "arvik/evaluation_hooks.h"

#include <string>

#include "arvik/text_viewer.h"
#include "link/alarm.h"
#include "platform/outcomes.h"

namespace arvik {

void SoundAlarmOn(platform::Runtime& rt) {
  bridge_link::SoundAlarm(rt);
}

void ClearSoftKeysOn(platform::Runtime& rt) {
  for (int k = 1; k <= 10; ++k) {
    rt.events().SetState(k, platform::KeyState::Disabled);
    rt.screen().SetKeyLabel(k, " ");
  }
}

EvaluationHooks WithDefaultHooks(EvaluationHooks hooks, platform::Runtime& rt,
                                 std::string_view help_file) {
  auto nothing = [] {};
  if (!hooks.help && !help_file.empty()) {
    // The name is copied into the hook, since the view passed in may be gone when help is called.
    // This comes before the fallback below, which fills help only if it is still empty.
    hooks.help = [&rt, file = std::string(help_file)] {
      ShowTextFile(rt, file, rt.screen().CursorRow(), rt.screen().CursorCol());
    };
  }
  if (!hooks.load_settings) hooks.load_settings = nothing;
  if (!hooks.reload_pafa) hooks.reload_pafa = nothing;
  if (!hooks.help) hooks.help = nothing;
  if (!hooks.main_kill) hooks.main_kill = nothing;
  if (!hooks.enter_main_screen) hooks.enter_main_screen = nothing;
  if (!hooks.exit_program) hooks.exit_program = [] { throw platform::ProgramEnd{0}; };
  if (!hooks.sound_alarm) hooks.sound_alarm = [&rt] { SoundAlarmOn(rt); };
  if (!hooks.clear_soft_keys) hooks.clear_soft_keys = [&rt] { ClearSoftKeysOn(rt); };
  return hooks;
}

}  // namespace arvik
