/*
 * Checks time keeping on two clocks: a virtual one that a test moves by hand and one that reads
 * the machine's local time. The virtual clock is built from a second of the day and a date;
 * AdvanceTo moves it, and the timer, time text and date text must then agree. ElapsedSeconds is
 * tested alone first and then used to compare the real clock's two readings.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <regex>

namespace platform {
namespace {

TEST(ElapsedSecondsTest, AddsADayWhenTheClockPassedMidnight) {
  struct Case {
    float start, now, elapsed;
  };
  // A reading below the start means midnight has passed, so a day is added: 1 - 86399 + 86400 = 2.
  // The last row shows the price: one second backwards counts as 86399 seconds.
  const Case cases[] = {
      {10.0f, 12.5f, 2.5f},        // same day
      {86399.0f, 1.0f, 2.0f},      // across midnight
      {86399.5f, 86399.5f, 0.0f},  // no time passed
      {0.0f, 86399.0f, 86399.0f},  // nearly a day, no wrap
      {43200.0f, 43199.0f, 86399.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ElapsedSeconds(c.start, c.now), c.elapsed) << c.start << " -> " << c.now;
  }
}

TEST(VirtualClockTest, StartsAtTheGivenTimeAndDate) {
  VirtualClock clock(86399.0);
  EXPECT_TRUE(clock.IsVirtual());
  // Now counts from the clock's creation, while Timer is the second of the day: 86399 is 23:59:59.
  EXPECT_EQ(clock.Now(), 0.0);
  EXPECT_FLOAT_EQ(clock.Timer(), 86399.0f);
  EXPECT_EQ(clock.DateText(), "12-27-2026");
  EXPECT_EQ(clock.TimeText(), "23:59:59");
}

TEST(VirtualClockTest, RollsTheDateAtMidnight) {
  struct Case {
    int year, month, day;
    const char* next_date;
  };
  const Case cases[] = {
      {2026, 12, 27, "12-28-2026"},
      {2026, 12, 31, "01-01-2027"},
      {2028, 2, 28, "02-29-2028"},  // leap year
      {2027, 2, 28, "03-01-2027"},
  };
  for (const Case& c : cases) {
    VirtualClock clock(86399.5, c.year, c.month, c.day);
    // 86399.5 + 1.0 is 86400.5, half a second into the next day.
    clock.AdvanceTo(1.0);
    EXPECT_EQ(clock.DateText(), c.next_date);
    EXPECT_EQ(clock.TimeText(), "00:00:00");
    EXPECT_NEAR(clock.Timer(), 0.5f, 1e-3);
  }
}

TEST(VirtualClockTest, ReadsOnAfterSeveralDays) {
  VirtualClock clock(3600.0, 2026, 12, 27);
  // 3600 + 61 = 3661 seconds into the third day after the start, which is 01:01:01.
  clock.AdvanceTo(3 * SECONDS_PER_DAY + 61.0);
  EXPECT_EQ(clock.DateText(), "12-30-2026");
  EXPECT_EQ(clock.TimeText(), "01:01:01");
  EXPECT_FLOAT_EQ(clock.Timer(), 3661.0f);
}

TEST(VirtualClockTest, NeverMovesBack) {
  VirtualClock clock(0.0);
  clock.AdvanceTo(5.0);
  clock.AdvanceTo(2.0);
  EXPECT_EQ(clock.Now(), 5.0);
}

TEST(VirtualClockTest, TimerStaysBelowAWholeDay) {
  // 86399.998 would round to 86400 in single precision; the reading must not show a new day
  // before the date changes.
  VirtualClock clock(86399.998);
  // Floats just below 86400 lie 1/128 apart, so the largest reading allowed here is about
  // 86399.992.
  EXPECT_LT(clock.Timer(), 86400.0f);
  EXPECT_GT(clock.Timer(), 86399.9f);
  EXPECT_EQ(clock.DateText(), "12-27-2026");
}

TEST(RealClockTest, ReadsLocalTimeInTheProgramsFormats) {
  auto clock = MakeRealClock();
  EXPECT_FALSE(clock->IsVirtual());
  EXPECT_TRUE(std::regex_match(clock->DateText(), std::regex(R"(\d\d-\d\d-\d{4})")));
  EXPECT_TRUE(std::regex_match(clock->TimeText(), std::regex(R"(\d\d:\d\d:\d\d)")));
  float timer = clock->Timer();
  EXPECT_GE(timer, 0.0f);
  EXPECT_LT(timer, 86400.0f);
  // The time text and the timer tell the same time (unless midnight passed in between).
  const std::string text = clock->TimeText();
  float from_text = std::stoi(text.substr(0, 2)) * 3600.0f + std::stoi(text.substr(3, 2)) * 60.0f +
                    std::stoi(text.substr(6, 2));
  // The text has whole seconds only, so the timer may run almost a second ahead of it. A timer
  // behind the text would come out as nearly a day and fail.
  EXPECT_LT(ElapsedSeconds(from_text, clock->Timer()), 2.0f);
  double a = clock->Now();
  double b = clock->Now();
  EXPECT_GE(b, a);
}

}  // namespace
}  // namespace platform
