// Whole runs of TEVIK and TEVIKL against the simulated instruments: from START to the normal
// end, with the curve file, the graph and the heater as they are left.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "lib/settings.h"
#include "run_fixture.h"
#include "temperature/curve_file.h"
#include "temperature/variant.h"

namespace temperature_test {
namespace {

using temperature::TEVIK_VARIANT;
using temperature::TEVIKL_VARIANT;

// The five zero fields between TSUSC and TIME, and the last one, as the mask prints them.
constexpr std::string_view ZERO_FIELDS = "     0.00 0.000           0        0        0";
constexpr std::string_view LAST_FIELD = "       0";

void SetItem(const std::string& file, int16_t item, float value, std::string_view name) {
  lib::LibraryCommon common;
  common.settings_file_name = file;
  ASSERT_TRUE(lib::WriteSettingsItem(common, item, value, name));
}

// Every data line in the mask's layout, its time rising from 0; returns the parsed lines.
std::vector<ParsedLine> CheckDataLines(const std::vector<std::string>& lines) {
  std::vector<ParsedLine> parsed;
  long last_time = -1;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const ParsedLine p = ParseCurveLine(line);
    EXPECT_TRUE(p.ok) << "line " << i << ": " << line;
    if (line.size() == 77) {
      EXPECT_EQ(line.substr(16, ZERO_FIELDS.size()), ZERO_FIELDS) << line;
      EXPECT_EQ(line.substr(69), LAST_FIELD) << line;
      EXPECT_EQ(line,
                temperature::CurveLine(static_cast<float>(p.temp),
                                       static_cast<float>(p.tsusc / 1e6), static_cast<int>(p.time)))
          << "line " << i;
    } else {
      EXPECT_NE(line.find('%'), std::string::npos) << "a longer line only for overflow: " << line;
    }
    if (i == 1) {
      EXPECT_EQ(p.time, 0);
    }
    EXPECT_GT(p.time, last_time) << "line " << i;
    last_time = p.time;
    parsed.push_back(p);
  }
  return parsed;
}

double WallSeconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

class FurnaceRun : public RunTest, public ::testing::WithParamInterface<int> {
 protected:
  FurnaceRun() : RunTest(TEVIK_VARIANT) {}
};

INSTANTIATE_TEST_SUITE_P(Rates, FurnaceRun, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Rate" + std::to_string(info.param); });

TEST_P(FurnaceRun, RunsFromStartToTheNormalEnd) {
  const int rate = GetParam();
  if (rate < 4) SetItem("TEVIK.SAV", 6, static_cast<float>(rate), "HEAT RATE");
  if (rate == 4) {
    // The extra rate is chosen in the menu only: F3, 4, Enter keeps the change temperature.
    s.keys().When(25, 1, "F1:temp", platform::Key::Function(3));
    s.keys().Type(0, "4\r\r");
  }
  float first_axis_top = 0, last_axis_top = 0;
  bool snapshot = false;
  policy.hook = [&](sim::TemperatureDevice& d, const std::string& command) {
    // The heating goes off at the normal end: the graph is finished.
    if (command == "H" && d.Commands().back() == "H0000" &&
        ShownAnywhere("Heating is switching off") && program_ && program_->point_count > 0 &&
        !snapshot) {
      snapshot = SaveGraph("furnace-rate" + std::to_string(rate));
    }
    if (command != "B" || !program_ || program_->point_count < 2) return;
    if (first_axis_top == 0) first_axis_top = program_->axis_top_si;
    last_axis_top = program_->axis_top_si;
  };
  AnswerDialog("run1");
  Start();
  ExitAfterRun();
  const auto wall = std::chrono::steady_clock::now();
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  const double wall_s = WallSeconds(wall);

  const auto lines = CurveLines("run1");
  ASSERT_GT(lines.size(), 10u) << s.Dump();
  EXPECT_EQ(lines[0], temperature::CurveFileHeader("  NONAME"));
  const auto points = CheckDataLines(lines);
  EXPECT_EQ(static_cast<long>(points.size()), Count("B")) << "every measured point on disk";
  double hottest = -300;
  for (const auto& p : points) hottest = std::max(hottest, p.temp);
  EXPECT_GE(hottest, 695) << "heated to Tmax - 5";
  EXPECT_LT(points.back().temp, 40) << "ends below Tmin";
  EXPECT_GE(points[points.size() - 2].temp, 40) << "the first point below Tmin ends it";
  EXPECT_LE(points.back().time, 32400);
  EXPECT_EQ(device.HeaterPower(), 0);
  EXPECT_NE(first_axis_top, last_axis_top) << "the automatic axis was rescaled";
  EXPECT_EQ(RunLog(), "");
  EXPECT_TRUE(snapshot);
  std::printf("furnace rate %d: %zu points, %ld s of run, %.3f s wall\n", rate, points.size(),
              points.back().time, wall_s);
}

class CryostatRun : public RunTest {
 protected:
  CryostatRun() : RunTest(TEVIKL_VARIANT) {}
};

TEST_F(CryostatRun, RunsFromStartToTheNormalEnd) {
  AnswerDialog("cold1", 'F');
  Start();
  ExitAfterRun();
  const auto wall = std::chrono::steady_clock::now();
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  const double wall_s = WallSeconds(wall);

  const auto lines = CurveLines("cold1");
  ASSERT_GT(lines.size(), 10u) << s.Dump();
  EXPECT_EQ(lines[0], temperature::CurveFileHeader("   EMPTY"));
  const auto points = CheckDataLines(lines);
  EXPECT_EQ(static_cast<long>(points.size()), Count("B"));
  EXPECT_LE(points.front().temp, -190 - 2.5 + 0.5) << "started after the offer";
  // The file rounds to a tenth: the last point was above 20, the one before at most 20.
  EXPECT_GE(points.back().temp, 20) << "ends above Tmax";
  EXPECT_LE(points[points.size() - 2].temp, 20);
  EXPECT_EQ(Count("S"), 0) << "a normal end sends no stop";
  EXPECT_EQ(device.HeaterPower(), 0);
  std::printf("cryostat run: %zu points, %ld s of run, %.3f s wall\n", points.size(),
              points.back().time, wall_s);
}

}  // namespace
}  // namespace temperature_test
