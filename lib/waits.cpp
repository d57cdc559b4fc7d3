/*
 * Both waits loop over polling events, measuring the elapsed time and idling for the remainder.
 */
#include "lib/waits.h"

#include "platform/clock.h"
#include "platform/runtime.h"
#include "platform/serial_port.h"

namespace lib {

void WaitSeconds(platform::Runtime& rt, float seconds) {
  const float start = rt.clock().Timer();
  for (;;) {
    rt.events().PollEvents();
    const float elapsed = platform::ElapsedSeconds(start, rt.clock().Timer());
    if (elapsed > seconds) return;
    // Only the remaining time is requested, and the loop measures again in case idling ends early.
    rt.Idle(seconds - elapsed);
  }
}

void DrainInput(platform::Runtime& rt, platform::SerialPort& port) {
  float quiet_start = rt.clock().Timer();
  for (;;) {
    rt.events().PollEvents();
    if (const size_t waiting = port.Waiting(); waiting > 0) {
      port.Read(waiting);
      // Any input restarts the quiet period.
      quiet_start = rt.clock().Timer();
    }
    const float elapsed = platform::ElapsedSeconds(quiet_start, rt.clock().Timer());
    if (port.Waiting() == 0 && elapsed > DRAIN_QUIET_TIME) return;
    rt.Idle(DRAIN_QUIET_TIME - elapsed);
  }
}

}  // namespace lib
