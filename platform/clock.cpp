/*
 * Supplies time of day, date and elapsed seconds from two sources: the machine, or a counter that
 * the caller advances. Both reduce their state to seconds of the day and share the same helpers,
 * so readings and texts have one format. The machine clock measures elapsed time on the steady
 * clock and takes the calendar from the system clock, unless its speed differs from 1.
 */
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform {

float ElapsedSeconds(float start, float now) {
  float elapsed = now - start;
  // From 86390 to 10 the difference is -86380, and adding a day gives 20 seconds. Only one
  // midnight is made good, so the interval has to be shorter than a day.
  if (elapsed < 0) elapsed += static_cast<float>(SECONDS_PER_DAY);
  return elapsed;
}

namespace {

// Seconds of day as the programs read them: single precision and always below a whole day
// (86399.996 would round up to 86400 in a float).
float TimerFromSecondsOfDay(double seconds_of_day) {
  float timer = static_cast<float>(seconds_of_day);
  if (timer >= static_cast<float>(SECONDS_PER_DAY)) {
    // Floats lie 1/128 second apart here, so 86399.998 rounds to 86400 and is set back to
    // 86399.9921875.
    timer = std::nextafter(static_cast<float>(SECONDS_PER_DAY), 0.0f);
  }
  return timer;
}

std::string FormatDate(int year, int month, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
  return text;
}

std::string FormatTime(double seconds_of_day) {
  int s = static_cast<int>(std::floor(seconds_of_day)) % 86400;
  // The remainder keeps its sign in C++: -1 becomes 86399, shown as 23:59:59.
  if (s < 0) s += 86400;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return text;
}

class RealClock : public Clock {
 public:
  explicit RealClock(double speed)
      : speed_(speed),
        start_(std::chrono::steady_clock::now()),
        origin_(std::chrono::system_clock::now()) {}

  double Now() const override { return speed_ * RealElapsed(); }
  double Rate() const override { return speed_; }

  float Timer() const override {
    std::tm local{};
    double fraction = LocalNow(local);
    return TimerFromSecondsOfDay(local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                                 fraction);
  }

  std::string DateText() const override {
    std::tm local{};
    LocalNow(local);
    return FormatDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  }

  std::string TimeText() const override {
    std::tm local{};
    LocalNow(local);
    return FormatTime(local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec);
  }

  bool IsVirtual() const override { return false; }

 private:
  double RealElapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

  // Local broken-down time now (sped up from the start when the clock runs fast); returns the
  // fraction of the current second.
  double LocalNow(std::tm& local) const {
    auto now = std::chrono::system_clock::now();
    // The calendar then counts from construction: at speed 60, two real seconds move it 120
    // seconds on. At speed 1, adjustments of the system clock show in the time of day but not in
    // Now().
    if (speed_ != 1) {
      now = origin_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                          std::chrono::duration<double>(Now()));
    }
    std::time_t whole = std::chrono::system_clock::to_time_t(now);
    localtime_r(&whole, &local);
    auto since_whole = now - std::chrono::system_clock::from_time_t(whole);
    double fraction = std::chrono::duration<double>(since_whole).count();
    return fraction < 0 ? 0 : (fraction >= 1 ? 0.999999 : fraction);
  }

  double speed_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::system_clock::time_point origin_;
};

}  // namespace

std::unique_ptr<Clock> MakeRealClock(double speed) {
  // Zero, negative and NaN speeds fail the test and fall back to 1.
  return std::make_unique<RealClock>(speed > 0 ? speed : 1.0);
}

VirtualClock::VirtualClock(double seconds_of_day, int year, int month, int day)
    : start_of_day_(seconds_of_day), year_(year), month_(month), day_(day) {}

float VirtualClock::Timer() const {
  double since_start_day = start_of_day_ + now_;
  return TimerFromSecondsOfDay(std::fmod(since_start_day, SECONDS_PER_DAY));
}

std::string VirtualClock::DateText() const {
  using namespace std::chrono;
  double since_start_day = start_of_day_ + now_;
  // Starting at 86000 with 1000 seconds gone, 87000 / 86400 floors to 1, so the date is one day
  // on; the sys_days arithmetic carries over month and year ends.
  auto days_on = static_cast<int>(std::floor(since_start_day / SECONDS_PER_DAY));
  sys_days first{year_month_day{std::chrono::year{year_}, std::chrono::month{unsigned(month_)},
                                std::chrono::day{unsigned(day_)}}};
  year_month_day today{first + days{days_on}};
  return FormatDate(int(today.year()), int(unsigned(today.month())), int(unsigned(today.day())));
}

std::string VirtualClock::TimeText() const {
  return FormatTime(std::fmod(start_of_day_ + now_, SECONDS_PER_DAY));
}

void VirtualClock::AdvanceTo(double t) {
  if (t > now_) now_ = t;
}

}  // namespace platform
