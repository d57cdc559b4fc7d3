/*
 * Alternates beeps with pauses, returning right after the third beep.
 */
#include "link/alarm.h"

#include "platform/runtime.h"

namespace bridge_link {

void SoundAlarm(platform::Runtime& rt) {
  rt.Beep();
  platform::Pause(rt, 1.0);
  rt.Beep();
  platform::Pause(rt, 1.0);
  rt.Beep();
}

}  // namespace bridge_link
