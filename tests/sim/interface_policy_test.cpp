// The older programs' demo operator reads the screen and works the bridge's front panel.

#include "sim/interface_policy.h"

#include <gtest/gtest.h>

#include "tests/sim/interface_fixture.h"

namespace sim {
namespace {

using testing::UnitOnLine;
using testing::Variant;

void Show(platform::Screen& screen, int row, const std::string& text) {
  screen.Locate(row, 1);
  screen.Print(text + std::string(80 - text.size(), ' '));
}

TEST(InterfaceDemoPolicy, TurnsTheRangeSelectorOnceForEachRequest) {
  UnitOnLine line(Variant("bxm4-tq5-furnace"));
  platform::Screen screen;
  InterfaceDemoPolicy policy(screen, line.unit());
  line.unit().SetPolicy(&policy);
  policy.Watch();  // the operator has set the range for the standard: 2.56E-03 on position 7
  EXPECT_EQ(line.bench().range_position, 7);
  line.bench().range_position = 5;  // 1e-6 per digit: the standard's 2.56E-03 overflows
  EXPECT_EQ(line.Exchange("m").bytes, "+1999  5\r\n");
  Show(screen, 1, "RANGE OVERFLOW   --> Set Range Selector");
  policy.Watch();
  policy.Watch();  // the same message, rendered again
  EXPECT_EQ(line.bench().range_position, 6);
  Show(screen, 1, "Waiting for data ...");
  EXPECT_EQ(line.Exchange("m").bytes, "+1280  6\r\n");
  Show(screen, 1, "RANGE OVERFLOW   --> Set Range Selector");
  EXPECT_EQ(line.Exchange("m").bytes, "+0512  7\r\n");  // the operator acts before the reading
}

TEST(InterfaceDemoPolicy, SetsTheZeroAndPlacesTheRunsItem) {
  UnitOnLine line(Variant("bxm4-tq4-cryostat"));
  platform::Screen screen;
  InterfaceDemoPolicy policy(screen, line.unit());
  line.unit().SetPolicy(&policy);
  line.bench().zero_set = false;
  EXPECT_EQ(line.Exchange("G").bytes, "E1\r\n");
  Show(screen, 1, "E1   --> Check Zero Setting");
  EXPECT_EQ(line.Exchange("G").bytes, "+0512 07\r\n");
  // The curve-file dialog's choice reaches the vessel through the temperature operator.
  Show(screen, 5, "Do you measure free cryostat or specimen [F/S] ? F");
  policy.Watch();
  EXPECT_EQ(line.unit().vessel().bench().load, CoilLoad::EmptyUnit);
  // The empty cryostat's few 1E-06 SI want the most sensitive positions.
  EXPECT_LE(line.bench().range_position, 2);
  EXPECT_EQ(line.Exchange("G").bytes.substr(5),
            " 0" + std::to_string(line.bench().range_position) + "\r\n");
}

TEST(InterfaceDemoPolicy, FittingRangePositions) {
  EXPECT_EQ(FittingRangePosition(2.56e-3), 7);  // 5120 digits of 1e-6 need position 7's 5e-6
  EXPECT_EQ(FittingRangePosition(4e-6), 1);
  EXPECT_EQ(FittingRangePosition(-4e-4), 4);              // 1600 digits of 0.5e-6
  EXPECT_EQ(FittingRangePosition(1.0), RANGE_POSITIONS);  // nothing holds it: the least sensitive
}

}  // namespace
}  // namespace sim
