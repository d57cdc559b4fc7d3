// Runs of the older programs against the simulated interface unit: whole runs to the normal
// end with their curve files, rejected readings and the point they step back, STOP.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>

#include "older_fixture.h"
#include "temperature/curve_file.h"

namespace iface_test {
namespace {

struct Point {
  double temp = 0, tsusc = 0;
  long time = 0;
};

// Every data line exactly as the curve file's format writes it, its time rising.
std::vector<Point> CheckDataLines(const std::vector<std::string>& lines) {
  std::vector<Point> points;
  long last_time = -1;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::istringstream in(lines[i]);
    double f[9] = {};
    for (double& x : f) in >> x;
    const Point p{f[0], f[1], static_cast<long>(f[7])};
    EXPECT_EQ(lines[i],
              temperature::CurveLine(static_cast<float>(p.temp), static_cast<float>(p.tsusc / 1e6),
                                     static_cast<int>(p.time)))
        << "line " << i;
    EXPECT_GT(p.time, last_time) << "line " << i;
    last_time = p.time;
    points.push_back(p);
  }
  return points;
}

class WholeRun : public OlderTest, public ::testing::WithParamInterface<Program> {
 protected:
  WholeRun() : OlderTest(GetParam()) {}
};

TEST_P(WholeRun, RunsFromStartToTheNormalEnd) {
  const bool cryostat = Cryostat();
  if (!cryostat) {
    // A short programme: heated to 150, cooled below 100.
    SetItem("TEVIK.SAV", 4, 150, "TEMPMAX");
    SetItem("TEVIK.SAV", 5, 100, "TEMPMIN");
    SetItem("TEVIK.SAV", 6, 3, "HEAT RATE");
  }
  AnswerDialog("run1", 'F');
  Start();
  ExitAfterRun();
  const auto wall = std::chrono::steady_clock::now();
  EXPECT_EQ(Run(), 0) << s.Dump();
  const double wall_s =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();

  const auto lines = CurveLines("run1");
  ASSERT_GT(lines.size(), 10u) << s.Dump();
  EXPECT_EQ(lines[0], temperature::CurveFileHeader("   EMPTY"));
  const auto points = CheckDataLines(lines);
  const std::string measure(GetParam().variant->link.measure_command);
  EXPECT_EQ(static_cast<long>(points.size()), Count(measure)) << "every reading on disk";
  EXPECT_EQ(points.front().time, 0);
  if (cryostat) {
    EXPECT_GE(points.back().temp, 20) << "ends above Tmax";
    EXPECT_LE(points[points.size() - 2].temp, 20);
  } else {
    double hottest = -300;
    for (const auto& p : points) hottest = std::max(hottest, p.temp);
    EXPECT_GE(hottest, 145) << "heated to Tmax - 5";
    EXPECT_LE(points.back().temp, 100) << "ends below Tmin (the file rounds to a tenth)";
  }
  EXPECT_EQ(Count("B"), 0);
  EXPECT_EQ(Count("S"), 0) << "a normal end sends no stop";
  EXPECT_EQ(unit.HeaterDigits(), 0) << "the heating is off";
  std::printf("%s: %zu points, %ld s of run, %.3f s wall\n", GetParam().name, points.size(),
              points.back().time, wall_s);
}

INSTANTIATE_TEST_SUITE_P(Programs, WholeRun, ::testing::ValuesIn(PROGRAMS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace iface_test

namespace iface_test {
namespace {

class LongRun : public OlderTest {
 protected:
  explicit LongRun(double start = 36000.0) : OlderTest(PROGRAMS[2], start) {}  // TEVIK44
};

// No run-time limit: a run whose clock started more than nine hours ago (set back at its third
// reading) goes on, its TIME column past what 16 bits hold, until STOP.
TEST_F(LongRun, RunLongerThanNineHoursGoesOn) {
  policy.hook = [this, count = 0](const std::string& command) mutable {
    if (command != "G" || ++count != 3) return;
    // As far into the run as the heating check is.
    older_->program.run.run_start_time -= 33000;
    older_->program.run.watchdog_time += 33000;
  };
  AnswerDialog("long1");
  Start();
  s.keys().When(2, 1, "006: susc", platform::Key::Function(5));
  PressWhenLabel(10, " EXIT ");
  EXPECT_EQ(Run(), 0) << s.Dump();
  const auto points = CheckDataLines(CurveLines("long1"));
  ASSERT_GE(points.size(), 5u) << s.Dump();
  EXPECT_LT(points[1].time, 100);
  EXPECT_GT(points[2].time, 33000) << "past nine hours and 32767 s";
  EXPECT_EQ(unit.HeaterDigits(), 0);
}

class MidnightRun : public LongRun {
 protected:
  MidnightRun() : LongRun(86399.0 - 600) {}
};

// Started ten minutes before midnight: the TIME column keeps rising across it.
TEST_F(MidnightRun, TimeKeepsRisingAcrossMidnight) {
  SetItem("TEVIK.SAV", 4, 150, "TEMPMAX");
  SetItem("TEVIK.SAV", 5, 100, "TEMPMIN");
  SetItem("TEVIK.SAV", 6, 3, "HEAT RATE");
  AnswerDialog("night1");
  Start();
  ExitAfterRun();
  EXPECT_EQ(Run(), 0) << s.Dump();
  const auto points = CheckDataLines(CurveLines("night1"));
  ASSERT_GT(points.size(), 10u);
  EXPECT_GT(points.back().time, 600) << "the run went on past midnight";
  EXPECT_LT(points.back().time, 86400);
}

}  // namespace
}  // namespace iface_test

namespace iface_test {
namespace {

class RowTwo : public OlderTest, public ::testing::WithParamInterface<Program> {
 protected:
  RowTwo() : OlderTest(GetParam()) {}
};

// Row 2 of a furnace run: "Heat: " at column 47 with all four digits (TEVIK44) or at 48 with
// the last three (TEVIK45), the limits at columns 59 and 70.
TEST_P(RowTwo, HeatAndLimitsColumns) {
  const bool tevik44 = std::string(GetParam().name) == "Tevik44";
  std::string row;
  eyes.watch = [&](const platform::Screen& screen) {
    const std::string r = screen.RowText(screen.ShownPage(), 2);
    if (r.rfind("003: susc", 0) == 0) row = r;
  };
  AnswerDialog("run1");
  Start();
  s.keys().When(2, 1, "004: susc", platform::Key::Function(5));
  PressWhenLabel(10, " EXIT ");
  EXPECT_EQ(Run(), 0) << s.Dump();
  ASSERT_FALSE(row.empty());
  EXPECT_EQ(row.substr(tevik44 ? 46 : 47, 6), "Heat: ") << row;
  EXPECT_EQ(row.substr(58, 11), "Tmax: 700  ") << row;
  EXPECT_EQ(row.substr(69, 10), "Tmin: 40  ") << row;
  const std::string shown = row.substr(tevik44 ? 52 : 53, tevik44 ? 4 : 3);
  EXPECT_EQ(shown.find_first_not_of("0123456789"), std::string::npos) << row;
}

INSTANTIATE_TEST_SUITE_P(Furnaces, RowTwo, ::testing::Values(PROGRAMS[2], PROGRAMS[3]),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace iface_test

namespace iface_test {
namespace {

// TEVIK44's own fatal screen: "Error : " and the message, no headline below it. A furnace
// that has not risen 5 degrees in 300 s of run fails the heating check.
TEST_F(LongRun, Tevik44FatalScreenIsItsOwnForm) {
  policy.hook = [this, count = 0](const std::string& command) mutable {
    if (command == "G" && ++count == 3) older_->program.run.run_start_time -= 400;
  };
  AnswerDialog("run1");
  Start();
  s.keys().When(1, 55, "< CR > abort program", "\r");
  EXPECT_EQ(Run(), 1) << s.Dump();
  EXPECT_TRUE(harness::ScreenRowMatches(s.screen(), s.screen().WrittenPage(), 1, 1,
                                        "Error : Wrong heating or temperature sensor"))
      << s.Dump();
  EXPECT_FALSE(ShownAnywhere("F A T A L"));
}

}  // namespace
}  // namespace iface_test

namespace iface_test {
namespace {

struct CurveScreenCase {
  const Program* program;
  int16_t tmax;
  int16_t tmin;
  const char* limits;  // columns 59-80 of row 2, or null: no limits on the curve screen
};

class CurveScreenRows : public OlderTest, public ::testing::WithParamInterface<CurveScreenCase> {
 protected:
  CurveScreenRows() : OlderTest(*GetParam().program) {}
};

// The curve screen as it is built: F2 and F3 labelled with one blank (no ETAL, no CALIB), and
// the cryostats' limits printed as the system prints an integer (sign place, digits, blank).
TEST_P(CurveScreenRows, LabelsAndLimits) {
  const CurveScreenCase& c = GetParam();
  const std::string file(Variant().settings_file_name);
  SetItem(file, 4, c.tmax, "TEMPMAX");
  SetItem(file, 5, c.tmin, "TEMPMIN");
  std::string row, f2, f3;
  eyes.watch = [&](const platform::Screen& screen) {
    if (!row.empty() || screen.KeyLabel(10) != " EXIT ") return;
    row = screen.RowText(screen.ShownPage(), 2);
    f2 = screen.KeyLabel(2);
    f3 = screen.KeyLabel(3);
  };
  AnswerDialog("run1");
  PressWhenLabel(10, " EXIT ");
  EXPECT_EQ(Run(), 0) << s.Dump();
  ASSERT_FALSE(row.empty());
  EXPECT_EQ(f2, " ");
  EXPECT_EQ(f3, " ");
  if (c.limits) {
    EXPECT_EQ(row.substr(58), c.limits) << row;
  } else {
    EXPECT_EQ(row.find("Tmax:"), std::string::npos) << row;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, CurveScreenRows,
    ::testing::Values(CurveScreenCase{&PROGRAMS[0], 20, -190, "Tmax: 20   Tmin:-190  "},
                      CurveScreenCase{&PROGRAMS[1], -5, -192, "Tmax:-5    Tmin:-192  "},
                      CurveScreenCase{&PROGRAMS[2], 700, 40, nullptr},
                      CurveScreenCase{&PROGRAMS[3], 150, 100, nullptr}),
    [](const auto& info) { return std::string(info.param.program->name); });

}  // namespace
}  // namespace iface_test

namespace iface_test {
namespace {

struct BuiltCase {
  const Program* program;
  float temperature;
  float point_count;
  bool counts_cleared;
  const char* f2_label;
};

class CurveScreenBuilt : public OlderTest, public ::testing::WithParamInterface<BuiltCase> {
 protected:
  CurveScreenBuilt() : OlderTest(*GetParam().program) {}
};

// What the curve screen does with the repeat counters and F2/F3 as it is built: cleared and
// labelled before the first point, TEVIK44L only while the cryostat is above 0 degrees.
TEST_P(CurveScreenBuilt, RepeatCountersAndLabels) {
  const BuiltCase& c = GetParam();
  s.keys().When(25, 1, "F1:temp", platform::Key::Char(17));
  EXPECT_EQ(Run([&](iface::OlderProgram& older) {
              auto& p = older.program;
              p.current_temperature = c.temperature;
              p.point_count = c.point_count;
              older.link_state.unbalance_count = 4;
              older.link_state.overflow_count = 7;
              p.curve_screen_built();
              EXPECT_EQ(older.link_state.unbalance_count, c.counts_cleared ? 0 : 4);
              EXPECT_EQ(older.link_state.overflow_count, c.counts_cleared ? 0 : 7);
              EXPECT_EQ(p.screen.KeyLabel(2), c.f2_label);
              EXPECT_EQ(p.screen.KeyLabel(3), c.f2_label);
              p.point_count = 0;
            }),
            0)
      << s.Dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, CurveScreenBuilt,
                         ::testing::Values(BuiltCase{&PROGRAMS[1], 0, 0, false, ""},
                                           BuiltCase{&PROGRAMS[1], -150, 0, false, ""},
                                           BuiltCase{&PROGRAMS[1], 0.5f, 0, true, " "},
                                           BuiltCase{&PROGRAMS[0], -150, 0, true, " "},
                                           BuiltCase{&PROGRAMS[2], 25, 0, true, " "},
                                           BuiltCase{&PROGRAMS[3], 25, 3, false, " "}));

}  // namespace
}  // namespace iface_test
