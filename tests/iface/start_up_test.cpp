// Start-up of the four older programs against the simulated interface unit: banner, set-up,
// initialisation and cooling test, the parameter menu, the dialog and the curve screen.

#include <gtest/gtest.h>

#include "older_fixture.h"

namespace iface_test {
namespace {

class StartUp : public OlderTest, public ::testing::WithParamInterface<Program> {
 protected:
  StartUp() : OlderTest(GetParam()) {}
};

TEST_P(StartUp, ReachesTheCurveScreenAndLeavesWithF10) {
  struct Expect {
    const char* banner;
    int column;
    const char* menu_title;
  };
  const std::string name = GetParam().name;
  const Expect e =
      name == "Tevik45l"
          ? Expect{"P R O G R A M   T E V I K  4 5 L", 23, " *** Program  TEVIK45L  ***"}
      : name == "Tevik44l"
          ? Expect{"P R O G R A M   T E V I K  4 4 L", 23, " *** Program  TEVIK44L  ***"}
      : name == "Tevik44"
          ? Expect{"P R O G R A M   T E V I K  4 4", 24, " *** Program  TEVIK44 ***"}
          : Expect{"P R O G R A M   T E V I K  4 5", 24, " *** Program  TEVIK45  ***"};
  bool banner = false, menu = false;
  eyes.watch = [&](const platform::Screen& screen) {
    if (screen.RowText(screen.ShownPage(), 10).find(e.banner) == std::size_t(e.column - 1))
      banner = true;
    if (screen.RowText(screen.ShownPage(), 1).rfind(e.menu_title, 0) == 0) menu = true;
  };
  AnswerDialog("run1", 'F');
  PressWhenLabel(10, " EXIT ");
  EXPECT_EQ(Run(), 0) << s.Dump();
  EXPECT_TRUE(banner);
  EXPECT_TRUE(menu);
  EXPECT_EQ(opened_line.baud, 300);
  EXPECT_EQ(opened_line.parity, 'E');
  EXPECT_EQ(opened_line.data_bits, 7);
  const auto lines = CurveLines("run1");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 16), "  TEMP    TSUSC ");
  const auto& c = unit.Commands();
  const bool tq4 = name == "Tevik44l" || name == "Tevik44";
  EXPECT_EQ(c.front(), tq4 ? "=S" : "t");
  EXPECT_EQ(Count("C") > 0, name != "Tevik44l") << "TEVIK44L tests the cooling only after E8";
  EXPECT_EQ(Count("Y") > 0, name == "Tevik45l") << "only TEVIK45L checks for the cryostat";
  EXPECT_EQ(Count("B"), 0);
  EXPECT_EQ(Count("Z"), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, StartUp, ::testing::ValuesIn(PROGRAMS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace iface_test
