/*
 * Builds pauses, key waits and sounds on Idle, which renders, works out the earliest time
 * something is due, sleeps or jumps there and then pumps the watched ports. Idle may return early
 * or for no visible reason, so callers loop: they poll events, check their own deadline and idle
 * for what is left.
 */
#include "platform/runtime.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/serial_port.h"

namespace platform {

namespace {
// Infinity lets std::min take any finite time over it.
constexpr double NEVER = std::numeric_limits<double>::infinity();
}

Runtime::Runtime(Clock& clock, KeySource& keys, Sound& sound)
    : clock_(clock), keys_(keys), sound_(sound), events_(keys) {}

// A port added twice is still pumped once per pass. The list holds a bare pointer and has no
// removal, so the port must outlive its use here.
void Runtime::WatchPort(SerialPort& port) {
  if (std::find(ports_.begin(), ports_.end(), &port) == ports_.end()) ports_.push_back(&port);
}

void Runtime::PumpPorts() {
  for (SerialPort* port : ports_) port->Pump();
}

void Runtime::Idle(double max_seconds) {
  if (renderer_) {
    if (graphics_.Active()) {
      renderer_->RenderGraphics(screen_, graphics_);
    } else {
      renderer_->Render(screen_);
    }
  }
  keys_.BeforeIdle();
  if (events_.EventPending()) return;
  if (clock_.IsVirtual()) {
    IdleVirtual(max_seconds);
  } else {
    IdleReal(max_seconds);
  }
}

// At time 10 with a limit of 0.5 s and a byte due at 10.2, the clock moves to 10.2.
void Runtime::IdleVirtual(double max_seconds) {
  auto* clock = dynamic_cast<VirtualClock*>(&clock_);
  double now = clock_.Now();
  double wake = max_seconds < 0 ? NEVER : now + std::max(max_seconds, IDLE_MIN_S);
  for (SerialPort* port : ports_) {
    double t = port->NextArrivalTime();
    // A negative time means nothing is scheduled. A time already past counts as now, so the clock
    // is never moved back.
    if (t >= 0) wake = std::min(wake, std::max(t, now));
  }
  double key_time = keys_.NextKeyTime();
  if (key_time >= 0) wake = std::min(wake, std::max(key_time, now));
  // Nothing scheduled can wake the program: on a virtual clock it would wait forever.
  if (wake == NEVER || !clock) throw ScenarioStalled{now};
  clock->AdvanceTo(wake);
  PumpPorts();
}

void Runtime::IdleReal(double max_seconds) {
  double now = clock_.Now();
  double wake = max_seconds < 0 ? NEVER : now + std::max(max_seconds, IDLE_MIN_S);
  // Simulated ports and scripted keys on the real clock name their times instead of a
  // descriptor.
  for (SerialPort* port : ports_) {
    double t = port->NextArrivalTime();
    // A past time needs no clamping here, since it becomes a poll timeout of 0.
    if (t >= 0) wake = std::min(wake, t);
  }
  double key_time = keys_.NextKeyTime();
  if (key_time >= 0) wake = std::min(wake, key_time);

  std::vector<pollfd> fds;
  int key_fd = keys_hung_up_ ? -1 : keys_.PollDescriptor();
  // The key descriptor must be added first, because its result is read from fds[0] below.
  if (key_fd >= 0) fds.push_back({key_fd, POLLIN, 0});
  for (SerialPort* port : ports_) {
    int fd = port->PollDescriptor();
    if (fd >= 0) fds.push_back({fd, POLLIN, 0});
  }
  if (fds.empty() && wake == NEVER) throw ScenarioStalled{now};

  int timeout_ms = -1;
  if (wake != NEVER) {
    // Clock seconds become real milliseconds: at rate 2, half a second is 250 ms. Rounding up
    // avoids waking just short of the deadline and polling again with almost nothing left.
    double ms = std::ceil((wake - now) / clock_.Rate() * 1000.0);
    timeout_ms = ms <= 0 ? 0 : (ms >= INT_MAX ? INT_MAX : static_cast<int>(ms));
  }
  int ready = ::poll(fds.data(), fds.size(), timeout_ms);
  if (ready > 0 && key_fd >= 0) {
    short events = fds[0].revents;
    // A terminal that hung up stays readable for ever; polling it again would spin.
    if (events & (POLLHUP | POLLERR | POLLNVAL)) keys_hung_up_ = true;
  }
  // ready < 0 is EINTR (a signal, say a window change): the caller simply loops.
  PumpPorts();
}

// The end is fixed once, so early returns from Idle do not lengthen the wait. Events are polled at
// least once, even for zero seconds.
void Runtime::WaitOut(double seconds) {
  double end = clock_.Now() + seconds;
  for (;;) {
    events_.PollEvents();
    double left = end - clock_.Now();
    if (left <= 0) return;
    Idle(left);
  }
}

void Runtime::Beep() {
  sound_.Beep(clock_.Now());
  WaitOut(BEEP_S);
}

void Runtime::Tone(double hz, double ticks) {
  sound_.Tone(hz, ticks, clock_.Now());
  WaitOut(ticks * CLOCK_TICK_S);
}

// Events are polled before the time is checked, so input that has already arrived ends even a
// zero-length pause.
void Pause(Runtime& rt, double seconds) {
  Events& events = rt.events();
  events.TakeActivity();  // only what happens during the pause ends it
  double end = rt.clock().Now() + seconds;
  for (;;) {
    if (events.PollEvents()) return;
    if (events.TakeActivity()) return;
    double left = end - rt.clock().Now();
    if (left <= 0) return;
    rt.Idle(left);
  }
}

// With no limit given, a ScenarioStalled from Idle passes through to the caller.
Key WaitKey(Runtime& rt) {
  Events& events = rt.events();
  for (;;) {
    events.PollEvents();
    if (std::optional<Key> key = events.Inkey()) return *key;
    rt.Idle(-1);
  }
}

}  // namespace platform
