#pragma once
// For tests that a program idles without spinning: the process's CPU time, and a key source
// that presses Ctrl+Q at one moment of the clock and nothing before.

#include <sys/resource.h>

#include <optional>

#include "platform/clock.h"
#include "platform/key_source.h"
#include "platform/keys.h"

namespace harness {

inline double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class QuitAt : public platform::KeySource {
 public:
  QuitAt(const platform::Clock& clock, double at) : clock_(clock), at_(at) {}
  std::optional<platform::Key> NextKey() override {
    if (sent_ || clock_.Now() < at_) return std::nullopt;
    sent_ = true;
    return platform::Key::Char(platform::CHAR_CTRL_Q);
  }
  double NextKeyTime() const override { return sent_ ? -1 : at_; }

 private:
  const platform::Clock& clock_;
  double at_;
  bool sent_ = false;
};

}  // namespace harness
