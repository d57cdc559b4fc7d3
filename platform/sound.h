#pragma once
// Beep and tones. The terminal rings its bell; headless runs record every sound for tests.
// The runtime waits out the durations on its clock (Runtime::Beep, Runtime::Tone).

#include <vector>

namespace platform {

inline constexpr double CLOCK_TICK_S = 1.0 / 18.2;
inline constexpr double BEEP_S = 0.25;

class Sound {
 public:
  virtual ~Sound() = default;
  virtual void Beep(double at) = 0;
  virtual void Tone(double hz, double ticks, double at) = 0;
};

class RecordingSound : public Sound {
 public:
  struct Event {
    double at;     // monotonic clock time
    double hz;     // 0 for a beep
    double ticks;  // 0 for a beep
  };
  void Beep(double at) override { events_.push_back({at, 0, 0}); }
  void Tone(double hz, double ticks, double at) override { events_.push_back({at, hz, ticks}); }
  const std::vector<Event>& events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<Event> events_;
};

}  // namespace platform
