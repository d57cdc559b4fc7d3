#pragma once
// Time as the programs read it: seconds since midnight in single precision, date and time texts.
// A real clock follows the machine; a virtual clock moves only when the program idles.

#include <memory>
#include <string>

namespace platform {

inline constexpr double SECONDS_PER_DAY = 86400.0;

// Elapsed time between two seconds-since-midnight readings; a negative difference means the
// clock passed midnight, and a day is added.
float ElapsedSeconds(float start, float now);

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic seconds since the clock was made; all deadlines are in this time base.
  virtual double Now() const = 0;
  // Seconds since midnight, single precision (the original's TIMER).
  virtual float Timer() const = 0;
  // "mm-dd-yyyy" and "hh:mm:ss".
  virtual std::string DateText() const = 0;
  virtual std::string TimeText() const = 0;
  virtual bool IsVirtual() const = 0;
  // Clock seconds per wall-clock second of a real clock (a demo may run faster than life).
  virtual double Rate() const { return 1.0; }
};

// The machine's clock; with `speed` above 1 it runs that many times faster from now on, the
// time of day and the date with it.
std::unique_ptr<Clock> MakeRealClock(double speed = 1.0);

class VirtualClock : public Clock {
 public:
  // Starts at `seconds_of_day` on the given date.
  VirtualClock(double seconds_of_day, int year = 2026, int month = 12, int day = 27);
  double Now() const override { return now_; }
  float Timer() const override;
  std::string DateText() const override;
  std::string TimeText() const override;
  bool IsVirtual() const override { return true; }
  // Moves time forward (never back).
  void AdvanceTo(double t);

 private:
  double start_of_day_;
  int year_, month_, day_;
  double now_ = 0;
};

}  // namespace platform
