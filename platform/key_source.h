#pragma once
// Where keys come from: the terminal, or a script on the virtual clock.

#include <optional>

#include "platform/keys.h"

namespace platform {

class KeySource {
 public:
  virtual ~KeySource() = default;
  // A key that has arrived by now, if any; never blocks.
  virtual std::optional<Key> NextKey() = 0;
  // For the idle wait: a descriptor readable when keys arrive (terminal) ...
  virtual int PollDescriptor() const { return -1; }
  // ... or the monotonic time the next scripted key is due (< 0: none scheduled).
  virtual double NextKeyTime() const { return -1; }
  // The program is about to block in its idle wait (the screen is complete for now): a script
  // may release keys that wait for a text on the screen.
  virtual void BeforeIdle() {}
};

}  // namespace platform
