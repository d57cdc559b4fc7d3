// Whole runs of TEVIK and TEVIKL against the simulated instruments: from START to the normal
// end, with the curve file, the graph and the run log as they are left.

#include <gtest/gtest.h>

#include <chrono>

#include "run_fixture.h"
#include "temperature/curve_file.h"
#include "temperature/variant.h"

namespace temperature_test {
namespace {

using temperature::TEVIK_VARIANT;
using temperature::TEVIKL_VARIANT;

class FurnaceRun : public RunTest {
 protected:
  FurnaceRun() : RunTest(TEVIK_VARIANT) {}
};

TEST_F(FurnaceRun, RunsFromStartToTheNormalEnd) {
  AnswerDialog("run1");
  Start();
  ExitAfterRun();
  const auto wall = std::chrono::steady_clock::now();
  EXPECT_EQ(RunProgram(), 0) << s.Dump();
  const double wall_s =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  const auto lines = CurveLines("run1");
  ASSERT_GT(lines.size(), 10u) << s.Dump();
  EXPECT_EQ(lines[0], temperature::CurveFileHeader("  NONAME"));
  std::printf("furnace run: %zu points, %.0f s of run, %.3f s wall\n", lines.size() - 1,
              ParseCurveLine(lines.back()).time * 1.0, wall_s);
}

}  // namespace
}  // namespace temperature_test
