#pragma once
// The programs' timed pause and the emptying of the instrument's serial input. Both let key and
// serial events run between their steps and block in the runtime's idle wait, never spinning.

namespace platform {
class Runtime;
class SerialPort;
}  // namespace platform

namespace lib {

inline constexpr float DRAIN_QUIET_TIME = 0.1f;

// Returns once more than `seconds` have passed since the call (seconds-since-midnight clock,
// across midnight too).
void WaitSeconds(platform::Runtime& rt, float seconds);

// Discards everything the port receives until it has been quiet for more than
// DRAIN_QUIET_TIME. A receive error of the port goes to the caller.
void DrainInput(platform::Runtime& rt, platform::SerialPort& port);

}  // namespace lib
