#pragma once
// One program run's platform: clock, screen, events, sound and the serial ports it watches.
// Every wait of a program ends up in Idle(), which blocks (poll() on the terminal and serial
// descriptors, or a jump of the virtual clock) until input may have arrived or the time is up.

#include <vector>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/graphics_screen.h"
#include "platform/key_source.h"
#include "platform/screen.h"
#include "platform/sound.h"

namespace platform {

class SerialPort;

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(const Screen& screen) = 0;
  // In graphics mode; a renderer that shows no graphics shows the text layer.
  virtual void RenderGraphics(const Screen& text, const GraphicsScreen& graphics) {
    (void)graphics;
    Render(text);
  }
};

// Thrown by Idle() on a virtual clock when nothing can ever wake the program: a scenario whose
// script ran out while the program waits for a key.
struct ScenarioStalled {
  double at;
};

class Runtime {
 public:
  Runtime(Clock& clock, KeySource& keys, Sound& sound);

  Clock& clock() { return clock_; }
  Screen& screen() { return screen_; }
  GraphicsScreen& graphics() { return graphics_; }
  Events& events() { return events_; }

  void WatchPort(SerialPort& port);
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }

  // Blocks until a key or a serial byte may have arrived, or `max_seconds` have passed
  // (max_seconds < 0: no limit). Renders the screen first. Returns at once when an event is
  // pending. A wait with a limit lasts at least IDLE_MIN_S, so a loop that idles with a
  // deadline always moves on, even on the virtual clock.
  void Idle(double max_seconds);
  static constexpr double IDLE_MIN_S = 0.001;

  // Sound with its duration waited out (events run meanwhile).
  void Beep();
  void Tone(double hz, double ticks);

 private:
  void IdleVirtual(double max_seconds);
  void IdleReal(double max_seconds);
  void PumpPorts();
  // Waits `seconds` on the clock with events polled; keys do not end it.
  void WaitOut(double seconds);

  Clock& clock_;
  KeySource& keys_;
  Sound& sound_;
  Screen screen_;
  GraphicsScreen graphics_{screen_};
  Events events_;
  std::vector<SerialPort*> ports_;
  Renderer* renderer_ = nullptr;
  bool keys_hung_up_ = false;  // the key descriptor reported a hang-up: poll it no more
};

// The waits every program uses; all poll events on every pass.
// A timed pause that ends early when a key arrives or an event is taken (the key stays waiting).
void Pause(Runtime& rt, double seconds);
// Waits for one key from the key buffer and takes it.
Key WaitKey(Runtime& rt);

}  // namespace platform
