// Typed readings that run past the end of their row: the measuring screen above the entry must
// stay where it is.

#include <gtest/gtest.h>

#include <string>

#include "lib/number_format.h"
#include "manvi_fixture.h"

namespace manvi_test {
namespace {

const Tensor6 SPECIMEN{3.10e-4, 3.00e-4, 2.88e-4, 4.0e-6, -2.0e-6, 3.0e-6};
constexpr float HOLDER = -8.0e-6f;

using LongTypedLine = NoBridgeScenario;

TEST_F(LongTypedLine, NeitherScrollsTheGridNorLeavesItsText) {
  AtMain(F(1));
  TypeReadings(SPECIMEN, HOLDER, {1});
  // Three rows of letters (asked again), then three rows of digits before the real value.
  s.keys().When(23, 1, "Position  2", std::string(200, 'x') + "\r");
  s.keys().When(23, 1, "Position  2", std::string(190, '1') + "\b\b\b\b\b\b\b\b\b\b\b\r");
  TypeReadings(SPECIMEN, HOLDER, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  s.keys().When(17, 53, "Std. error :", CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  auto& screen = s.screen();
  EXPECT_SCREEN_ROW(screen, 4, 17, "DATA MEASURED");
  EXPECT_SCREEN_ROW(screen, 7, 4,
                    lib::FormatEngineering(static_cast<float>(DesignReading(SPECIMEN, 1)), 4));
  EXPECT_SCREEN_ROW(screen, 11, 4,
                    lib::FormatEngineering(static_cast<float>(DesignReading(SPECIMEN, 3)), 4));
  EXPECT_SCREEN_ROW(screen, 17, 53, "Std. error :");
  for (int row = 20; row <= 24; ++row) {
    EXPECT_EQ(Row(row).find_first_not_of(' '), std::string::npos)
        << "row " << row << ": " << Row(row);
  }
}

}  // namespace
}  // namespace manvi_test
