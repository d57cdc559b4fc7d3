/*
 * Drives the curve screen of the two program variants with scripted keys and checks what an
 * operator and the device would notice. Some tests run the whole screen through RunCurveScreen;
 * others call the drawing functions directly inside RunStage, after preparing fonts, graphics mode
 * and viewport themselves. Results are read afterwards from the text rows, the framebuffer, the
 * recorded line traffic and the returned settings. The key scripts wait for a text at a given row
 * and column, so a change to a label or its position also stops the keys that depend on it.
 */
#include "temperature/curve_screen.h"

#include <gtest/gtest.h>

#include "platform/graphics_screen.h"
#include "temperature/curve_fonts.h"
#include "temperature/curve_graph.h"
#include "tests/temperature/stage_fixture.h"

namespace temperature_test {
namespace {

using platform::Key;
// Ctrl and a letter give the letter's place in the alphabet, and Q is the 17th.
const Key CTRL_Q = Key::Char(17);

class TeviklCurveScreen : public StageTest {
 protected:
  TeviklCurveScreen() : StageTest(temperature::TEVIKL_VARIANT) {}
};

class TevikCurveScreen : public StageTest {
 protected:
  TevikCurveScreen() : StageTest(temperature::TEVIK_VARIANT) {}
};

// Times of the "T" exchanges.
std::vector<double> TemperatureTimes(const link_test::ScriptedBridge& bridge) {
  std::vector<double> times;
  // One index serves both lists, so this relies on received() and times() having an entry each for
  // the same exchange.
  for (std::size_t i = 0; i < bridge.received().size(); ++i)
    if (bridge.received()[i] == "T") times.push_back(bridge.times()[i]);
  return times;
}

TEST_F(TeviklCurveScreen, HeaderKeysAndTheTemperatureEverySecond) {
  // An unoffered key once the labels show; it does nothing.
  s.keys().When(25, 1,
                "1Menu   2       3       4       5       6       7       8       9       0 EXIT ",
                "x");
  // Ends the otherwise endless measuring loop at 20 s, with exit code 0.
  s.keys().At(20.0, CTRL_Q);
  EXPECT_EQ(RunCurveScreen(), 0);
  EXPECT_SCREEN_ROW(screen(), 2, 35, "Temp:  20.0");
  EXPECT_SCREEN_ROW(screen(), 2, 61, "Tmax:  20  ");
  EXPECT_SCREEN_ROW(screen(), 2, 72, "Tmin:-190");
  auto times = TemperatureTimes(bridge);
  // Gaps below 1.5 s put twelve readings within 16.5 s, so they fit into the 20 s even with some
  // start-up time.
  ASSERT_GE(times.size(), 12u);
  for (std::size_t i = 1; i < times.size(); ++i) {
    // One reading, then one second.
    EXPECT_GT(times[i] - times[i - 1], 1.0);
    EXPECT_LT(times[i] - times[i - 1], 1.5);
  }
  EXPECT_EQ(bridge.received().size(), times.size());  // nothing else is sent
  auto& g = s.runtime().graphics();
  EXPECT_EQ(g.Viewport(), temperature::GRAPH_VIEWPORT);
  EXPECT_EQ(g.PixelAt(320, 200), 8);
  EXPECT_EQ(g.PixelAt(1, 200), 15);  // the border
}

TEST_F(TevikCurveScreen, MenuKeyBarRebuildsTheScreenAndExitStaysOffered) {
  s.keys().When(2, 35, "Temp:", Key::Function(5));  // not offered: nothing happens
  s.keys().When(2, 35, "Temp:", Key::Function(1));
  s.keys().When(1, 1, " Select Key F1...F5", Key::Function(4));
  s.keys().When(1, 6, "linger", "5\r");
  s.keys().When(25, 1, "1Menu  ", "x");
  s.keys().When(2, 35, "Temp:", Key::Function(10));
  EXPECT_EQ(RunCurveScreen(), 0);
  EXPECT_TRUE(seen.Saw("F1:temp  F2:susc  F3:heat  F4:ling  F5:CONT"));
  // The answer "5" must reach both the settings in memory and the stored LINGER record, while the
  // run stays active through the rebuild.
  EXPECT_EQ(result.settings.linger_minutes, 5);
  EXPECT_EQ(result.run_active, 1);
  EXPECT_EQ(Record(7), lib::FormatSettingsRecord(5, "LINGER"));
  // The furnace program shows its limits only while it measures.
  EXPECT_SCREEN_ROW(screen(), 2, 61, "                    ");
  EXPECT_EQ(s.runtime().graphics().Mode(), platform::ScreenMode::Graphics);
}

TEST_F(TevikCurveScreen, FirstReadingOutOfScaleEndsTheProgram) {
  // The program waits at this prompt before it ends, so without the key the stage would not
  // finish.
  s.keys().When(1, 55, "< CR > abort program", "\r");
  EXPECT_EQ(RunStage([](auto& p) {
              temperature::LoadCurveFonts(p);
              p.rt.graphics().SetMode(platform::ScreenMode::Graphics);
              p.screen.SetViewport(1, 2);
              temperature::DrawCurveFrame(p, 5.0e-7f, "run.cur");
            }),
            1);
  // The message takes 16 columns and the 38 blanks fill up to column 54, which puts the prompt at
  // column 55.
  EXPECT_SCREEN_ROW(screen(), 1, 1,
                    "Missing furnace " + std::string(38, ' ') + "< CR > abort program");
  EXPECT_EQ(s.sound().events().size(), 3u);
}

TEST_F(TeviklCurveScreen, RunStateFollowsTheGraph) {
  EXPECT_EQ(RunStage([](auto& p) {
              temperature::LoadCurveFonts(p);
              p.rt.graphics().SetMode(platform::ScreenMode::Graphics);
              temperature::OpenGraphViewport(p.rt.graphics(), 8, 15);
              p.curve.curve_file_name = "cold.clw";
              p.y_axis_min = 5e-5f;
              p.y_axis_max = 2e-4f;
              temperature::DrawCurveFrame(p, 1e-4f, p.curve.curve_file_name);
              EXPECT_NEAR(p.axis_top_si, 2e-4, 1e-10);
              p.current_temperature = -150;
              temperature::PlotCurvePoint(p, 1e-4f, 1);
              EXPECT_EQ(p.last_plotted_temperature, -150);
              p.curve.point_temperatures[1] = -150;
              p.curve.point_susceptibilities[1] = 1e-4f;
              // Two points are counted but only index 1 holds a stored one; index 0 is not used.
              // The redraw lowers the count to 1 and replaces the 1.5e-4 passed in with the stored
              // 1e-4.
              p.point_count = 2;
              p.redraw_request = 1;
              float value = 1.5e-4f;
              temperature::RedrawCurve(p, value);
              EXPECT_EQ(p.point_count, 1);
              EXPECT_EQ(p.redraw_request, 0);
              EXPECT_FLOAT_EQ(value, 1e-4f);
            }),
            0);
}

}  // namespace
}  // namespace temperature_test
