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
//
// Ctrl+Q and the service chord follow the same three states; when they are not enabled (or
// have no handler) their keys go to the key buffer. The serial arrival event is level
// triggered: it stays pending while it is enabled and bytes are waiting, so its handler
// disables it (or reads the bytes).
//
// Events that are pending at the same time are taken in this order: Ctrl+Q, the service
// chord, function keys in the order they were pressed, the serial arrival.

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
  // True when a press already taken from the source, or the arrival, waits to run (the idle
  // wait must not block then). Takes no new keys: those wake the idle wait by themselves.
  bool EventPending();

  // The key buffer: keys that no enabled event took.
  std::optional<Key> Inkey();
  bool KeyWaiting();
  void FlushKeys();

  // True when a key arrived or an event was taken since the last call (timed pauses end early).
  bool TakeActivity();

 private:
  struct Slot {
    Handler handler;
    KeyState state = KeyState::Disabled;
    bool pending = false;
    bool running = false;
    unsigned long press_order = 0;  // when the pending press came, for the order of events
  };
  void PumpKeys();
  void Route(const Key& key);
  void Press(Slot& slot);
  bool Runnable(const Slot& slot) const;
  bool ArrivalRunnable();
  // The event PollEvents takes next (nullptr: none; arrival: &arrival_slot_).
  Slot* NextEvent();
  Slot& FunctionSlot(int key);
  const Slot& FunctionSlot(int key) const;

  KeySource& keys_;
  std::array<Slot, 10> fkeys_{};
  Slot ctrl_q_, service_;
  SerialPort* arrival_port_ = nullptr;
  Slot arrival_slot_;  // handler and running flag of the serial arrival event
  bool arrival_enabled_ = false;
  unsigned long presses_ = 0;
  std::deque<Key> buffer_;
  bool activity_ = false;
};

}  // namespace platform
