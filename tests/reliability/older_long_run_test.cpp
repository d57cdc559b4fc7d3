// A whole furnace run of TEVIK44 on the virtual clock at its slowest heating rate, its run clock
// set nine hours on early: past
// 999 points and past 32767 s of run, every reading on disk as a whole line with its time rising,
// and no more memory than a run stopped at its 50th point.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "temperature/curve_file.h"
#include "tests/iface/older_fixture.h"
#include "tests/reliability/curve_durability.h"
#include "tests/reliability/peak_memory.h"

namespace reliability {
namespace {

using iface_test::PROGRAMS;

constexpr int NINE_HOURS_S = 33000;

class OlderLongRun : public iface_test::OlderTest {
 protected:
  OlderLongRun() : OlderTest(PROGRAMS[2]) {}  // TEVIK44

  // The run in a child process: to its normal end, or stopped when point `stop_at` is shown.
  // The readings taken and the size of the simulator's record of commands (which grows with the
  // run, and is no part of the program) are left in `report` for the parent.
  void RunChild(int stop_at, const char* report) {
    // Nine hours on at the third reading, as far into the run as the heating check is.
    policy.hook = [this, count = 0](const std::string& command) mutable {
      if (command != "G" || ++count != 3) return;
      auto& run = older_->program.run;
      run.run_start_time -= NINE_HOURS_S;
      run.watchdog_time += NINE_HOURS_S;
    };
    iface_test::SetItem("TEVIK.SAV", 6, 1, "HEAT RATE");
    AnswerDialog("long");
    Start();
    if (stop_at > 0) {
      s.keys().When(2, 1, ShownPointText(stop_at), platform::Key::Function(5));
      PressWhenLabel(10, " EXIT ");
    } else {
      ExitAfterRun();
    }
    const int code = Run();
    const long record_kb =
        static_cast<long>(unit.Commands().capacity() * sizeof(std::string) / 1024);
    std::ofstream(report) << Count("G") << " " << code << " " << unit.HeaterDigits() << " "
                          << record_kb << "\n";
  }
};

TEST_F(OlderLongRun, PastAThousandPointsAndNineHoursEveryPointOnDisk) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps freed memory: resident sizes say nothing here";
#endif
  const long short_kb = PeakRssOfChild([&] { RunChild(50, "short"); });
  std::filesystem::remove("long.cur");
  const long run_kb = PeakRssOfChild([&] { RunChild(0, "whole"); });

  long readings = 0, record_kb = 0, short_record_kb = 0, ignored = 0;
  int code = -1, heater = -1;
  std::ifstream("whole") >> readings >> code >> heater >> record_kb;
  std::ifstream("short") >> ignored >> ignored >> ignored >> short_record_kb;
  EXPECT_EQ(code, 0);
  EXPECT_EQ(heater, 0) << "the heating is off at the end";

  const auto lines = CurveLines("long");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], temperature::CurveFileHeader("   EMPTY"));
  long last_time = -1;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    float temp = 0, susc = 0;
    long time = 0;
    ASSERT_EQ(std::sscanf(lines[k].c_str(), "%f %f %*f %*f %*f %*f %*f %ld", &temp, &susc, &time),
              3)
        << "line " << k << ": " << lines[k];
    EXPECT_EQ(lines[k], temperature::CurveLine(temp, susc / 1e6f, static_cast<int>(time)))
        << "line " << k;
    ASSERT_GT(time, last_time) << "line " << k;
    last_time = time;
  }
  const long points = static_cast<long>(lines.size()) - 1;
  EXPECT_EQ(points, readings) << "every reading on disk";
  EXPECT_GT(points, 999);
  EXPECT_GT(last_time, 32767);
  std::printf(
      "TEVIK44: %ld points, %ld s of run, peak RSS %ld kB (50 points: %ld kB; simulator's record "
      "%ld kB)\n",
      points, last_time, run_kb, short_kb, record_kb - short_record_kb);
  EXPECT_LT(run_kb - short_kb - (record_kb - short_record_kb), 1024) << "memory grew with the run";
}

}  // namespace
}  // namespace reliability
