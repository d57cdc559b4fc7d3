#pragma once
// Key and serial events. Handlers run only from PollEvents, which every wait and loop calls, so
// a handler runs between two steps of the interrupted code. A handler that returns normally
// continues the interrupted step; it may also throw SwitchScreen, Abandon or ProgramEnd
// (platform/outcomes.h).
//
// A function key is enabled (a press runs its handler at the next poll), disabled (a press is
// lost as an event and goes to the key buffer like any other key) or suspended (a press is
// held and runs when the key is enabled again). A running handler holds its own key: presses of
// it wait until the handler ends; other enabled keys may interrupt it (handlers nest).

#include <array>
#include <deque>
#include <functional>
#include <optional>

#include "platform/keys.h"

namespace platform {

class KeySource;
class SerialPort;

enum class KeyState { Enabled, Disabled, Suspended };

using Handler = std::function<void()>;

class Events {
 public:
  explicit Events(KeySource& keys);

  // Function keys 1-10.
  void Bind(int key, Handler handler);
  void SetState(int key, KeyState state);
  KeyState State(int key) const;
  // Drops a press of `key` that is held or pending.
  void DropPending(int key);

  // Program-wide user keys: Ctrl+Q (every lock state) and the hidden service chord.
  void BindCtrlQ(Handler handler);
  void SetCtrlQState(KeyState state);
  void BindServiceChord(Handler handler);
  void SetServiceChordState(KeyState state);

  // The serial arrival event: pending while enabled and bytes are waiting on `port`.
  void BindArrival(SerialPort& port, Handler handler);
  void SetArrivalEnabled(bool enabled);
  bool ArrivalEnabled() const { return arrival_enabled_; }

  // Takes new keys from the source, then runs one pending enabled event to completion.
  // Returns true when a handler ran.
  bool PollEvents();

  // The key buffer: keys that no enabled event took.
  std::optional<Key> Inkey();
  bool KeyWaiting();
  void FlushKeys();

  // True when a key arrived or an event was taken since the last call (timed pauses end early).
  bool TakeActivity();

 private:
  void PumpKeys();
  struct Slot {
    Handler handler;
    KeyState state = KeyState::Disabled;
    bool pending = false;
    bool running = false;
  };
  KeySource& keys_;
  std::array<Slot, 10> fkeys_{};
  Slot ctrl_q_, service_;
  SerialPort* arrival_port_ = nullptr;
  Handler arrival_handler_;
  bool arrival_enabled_ = false;
  std::deque<Key> buffer_;
  bool activity_ = false;
};

}  // namespace platform
