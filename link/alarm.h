#pragma once
// The alarm of fatal conditions: three beeps one second apart; a key ends a pause early.

namespace platform {
class Runtime;
}

namespace bridge_link {

void SoundAlarm(platform::Runtime& rt);

}  // namespace bridge_link
