/*
 * Sorts incoming keys into event slots and an ordinary key buffer, and runs at most one waiting
 * handler per poll. Polling and reading the buffer both drain the key source first; a key either
 * marks a slot as pending or joins the buffer. Reading the buffer runs no handler, so it can leave
 * an event waiting for the next poll. The serial arrival has no press to remember and asks its
 * port for waiting bytes instead.
 */
#include "platform/events.h"

#include <stdexcept>
#include <string>

#include "platform/key_source.h"
#include "platform/serial_port.h"

namespace platform {

namespace {

// Marks a handler as running for its lifetime, also when it leaves by an exception.
class RunningGuard {
 public:
  explicit RunningGuard(bool& running) : running_(running) { running_ = true; }
  ~RunningGuard() { running_ = false; }
  RunningGuard(const RunningGuard&) = delete;
  RunningGuard& operator=(const RunningGuard&) = delete;

 private:
  bool& running_;
};

}  // namespace

Events::Events(KeySource& keys) : keys_(keys) {}

Events::Slot& Events::FunctionSlot(int key) {
  if (key < 1 || key > static_cast<int>(fkeys_.size())) {
    throw std::out_of_range("function key " + std::to_string(key));
  }
  return fkeys_[key - 1];
}

const Events::Slot& Events::FunctionSlot(int key) const {
  return const_cast<Events*>(this)->FunctionSlot(key);
}

void Events::Bind(int key, Handler handler) {
  FunctionSlot(key).handler = std::move(handler);
}

void Events::SetState(int key, KeyState state) {
  Slot& slot = FunctionSlot(key);
  slot.state = state;
  // Without this, a press held while the key was suspended would still run after the key had been
  // disabled and enabled again.
  if (state == KeyState::Disabled) slot.pending = false;
}

KeyState Events::State(int key) const {
  return FunctionSlot(key).state;
}

void Events::DropPending(int key) {
  FunctionSlot(key).pending = false;
}

void Events::BindCtrlQ(Handler handler) {
  ctrl_q_.handler = std::move(handler);
}

void Events::SetCtrlQState(KeyState state) {
  ctrl_q_.state = state;
  if (state == KeyState::Disabled) ctrl_q_.pending = false;
}

void Events::BindServiceChord(Handler handler) {
  service_.handler = std::move(handler);
}

void Events::SetServiceChordState(KeyState state) {
  service_.state = state;
  if (state == KeyState::Disabled) service_.pending = false;
}

void Events::BindArrival(SerialPort& port, Handler handler) {
  // Only the address is kept, so the port must outlive its use here.
  arrival_port_ = &port;
  arrival_slot_.handler = std::move(handler);
}

void Events::SetArrivalEnabled(bool enabled) {
  arrival_enabled_ = enabled;
}

void Events::Press(Slot& slot) {
  // A repeated press keeps its first place and adds no second run: after F3, F5, F3 the orders are
  // F3 = 1 and F5 = 2, and F3 runs once, first.
  if (!slot.pending) slot.press_order = ++presses_;
  slot.pending = true;
}

void Events::Route(const Key& key) {
  activity_ = true;
  Slot* slot = nullptr;
  if (key.kind == KeyKind::Char && key.code == CHAR_CTRL_Q) {
    slot = &ctrl_q_;
  } else if (key.kind == KeyKind::ServiceChord) {
    slot = &service_;
  } else if (int n = key.FunctionNumber(); n != 0) {
    slot = &fkeys_[n - 1];
  }
  // A key whose event is off (or has nothing to run) is an ordinary key.
  if (slot && slot->state != KeyState::Disabled && slot->handler) {
    Press(*slot);
  } else {
    buffer_.push_back(key);
  }
}

void Events::PumpKeys() {
  while (std::optional<Key> key = keys_.NextKey()) Route(*key);
}

bool Events::Runnable(const Slot& slot) const {
  return slot.pending && slot.state == KeyState::Enabled && !slot.running && slot.handler;
}

bool Events::ArrivalRunnable() {
  return arrival_enabled_ && arrival_port_ && arrival_slot_.handler && !arrival_slot_.running &&
         arrival_port_->Waiting() > 0;
}

Events::Slot* Events::NextEvent() {
  if (Runnable(ctrl_q_)) return &ctrl_q_;
  if (Runnable(service_)) return &service_;
  Slot* first = nullptr;
  for (Slot& slot : fkeys_) {
    if (Runnable(slot) && (!first || slot.press_order < first->press_order)) first = &slot;
  }
  if (first) return first;
  if (ArrivalRunnable()) return &arrival_slot_;
  return nullptr;
}

bool Events::EventPending() {
  return NextEvent() != nullptr;
}

bool Events::PollEvents() {
  PumpKeys();
  Slot* slot = NextEvent();
  if (!slot) return false;
  // Cleared before the handler runs, so a press that comes in meanwhile is kept for another run,
  // and a handler that throws is not run again for the same press.
  slot->pending = false;
  activity_ = true;
  // A copy: the handler may bind its own key anew while it runs.
  Handler handler = slot->handler;
  RunningGuard guard(slot->running);
  handler();
  return true;
}

std::optional<Key> Events::Inkey() {
  PumpKeys();
  if (buffer_.empty()) return std::nullopt;
  Key key = buffer_.front();
  buffer_.pop_front();
  return key;
}

bool Events::KeyWaiting() {
  PumpKeys();
  return !buffer_.empty();
}

void Events::FlushKeys() {
  // Fetching first makes the flush cover keys typed but not yet taken from the source; presses
  // held for events stay pending.
  PumpKeys();
  buffer_.clear();
}

bool Events::TakeActivity() {
  // Keys still in the source thus count for this call, not for the next one.
  PumpKeys();
  bool was = activity_;
  activity_ = false;
  return was;
}

}  // namespace platform
