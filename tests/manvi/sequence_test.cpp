// The fifteen-direction sequence as the operator meets it: without a bridge (typed readings)
// and with the simulated bridge.

#include <gtest/gtest.h>

#include "lib/number_format.h"
#include "manvi_fixture.h"
#include "platform/number_text.h"

namespace manvi_test {
namespace {

const Tensor6 SPECIMEN{3.10e-4, 3.00e-4, 2.88e-4, 4.0e-6, -2.0e-6, 3.0e-6};
// Has to equal the HOLDER item of ManviSettingsItems: it is added to the typed readings, and the
// program takes its saved value off again.
constexpr float HOLDER = -8.0e-6f;

using NoBridge = NoBridgeScenario;

// The readings are typed with the holder included, yet the grid must show them without it.
// Directions run down the five rows 7 to 15 and then on to the next column, so direction 7 is
// second in the middle column.
TEST_F(NoBridge, TypedReadingsFillTheGridAndTheFit) {
  AtMain(F(1));
  TypeReadings(SPECIMEN, HOLDER, AllDirections());
  s.keys().When(17, 53, "Std. error :", CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_TRUE(opened_port.empty()) << "no port without a bridge";
  auto& screen = s.screen();
  EXPECT_SCREEN_ROW(screen, 4, 17, "DATA MEASURED");
  EXPECT_SCREEN_ROW(screen, 4, 57, "RESIDUALS [%]");
  // Direction 7 at row 9, column 18; direction 15 at row 15, column 32.
  EXPECT_SCREEN_ROW(screen, 9, 18,
                    lib::FormatEngineering(static_cast<float>(DesignReading(SPECIMEN, 7)), 4));
  EXPECT_SCREEN_ROW(screen, 15, 32,
                    lib::FormatEngineering(static_cast<float>(DesignReading(SPECIMEN, 15)), 4));
  EXPECT_SCREEN_ROW(screen, 7, 4,
                    lib::FormatEngineering(static_cast<float>(DesignReading(SPECIMEN, 1)), 4));
  // Readings that follow the design: no residuals (rounding may leave a "-0.00").
  for (int row = 7; row <= 15; row += 2)
    for (int col = 49; col <= 65; col += 8) EXPECT_EQ(Row(row).substr(col - 1 + 4, 4), "0.00");
  // The number is eight characters wide. Its first four must be blank here, so a minus sign is not
  // accepted, whereas the residuals above are compared from their fifth character on.
  EXPECT_EQ(Row(17).substr(52, 16), "Std. error :    ");
  EXPECT_EQ(Row(17).substr(68, 4), "0.00");
  EXPECT_SCREEN_ROW(screen, 18, 1, "Anisotropy test   : ");
  EXPECT_SCREEN_ROW(screen, 19, 1, "Confidence angles : ");
  // No "Next direction" once the sequence is through.
  EXPECT_EQ(RowWith(screen, "Next direction"), 0);
  // NumberText keeps seven digits, which for readings near 3e-4 means an error of up to 5e-11,
  // well inside the tolerance.
  for (int n = 1; n <= 6; ++n)
    EXPECT_NEAR(program.fit.K(n), SPECIMEN[n - 1], 1e-9) << "component " << n;
  EXPECT_TRUE(s.sound().events().size() >= 1u);
}

}  // namespace
}  // namespace manvi_test

namespace manvi_test {
namespace {

TEST_F(NoBridge, F2StepsBackDuringTheSequenceAndRepeatsAfterIt) {
  AtMain(F(1));
  // Direction 1 asked: F2 asks direction 1 again.
  s.keys().When(23, 1, "Position  1", F(2));
  // This first entry for direction 1 answers the prompt that F2 brought back; the run then goes on
  // to the prompt for direction 9.
  TypeReadings(SPECIMEN, HOLDER, {1, 2, 3, 4, 5, 6, 7, 8});
  // Direction 9 asked: F2 asks direction 8 again; a value typed for 8 replaces the old one.
  s.keys().When(23, 1, "Position  9", F(2));
  // 0.5 is more than a thousand times a real reading. It stays in place through the first fit, so
  // the checks at the end hold only if the later repeat of direction 8 replaces it.
  s.keys().When(23, 1, "Position  8", "0.5\r");
  s.keys().When(23, 1, "Position  9", "0\r");
  // Back once more from 10 to 9: the 0 typed for 9 is replaced.
  s.keys().When(23, 1, "Position 10", F(2));
  TypeReadings(SPECIMEN, HOLDER, {9, 10, 11, 12, 13, 14, 15});
  s.keys().When(17, 53, "Std. error :", F(2));
  // 0 and 16 are asked again; 8 is measured anew.
  s.keys().When(22, 22, "Direction to be repeated ? ", "0\r");
  s.keys().When(22, 22, "Direction to be repeated ? ", "16\r");
  s.keys().When(22, 22, "Direction to be repeated ? ", "8\r");
  TypeReadings(SPECIMEN, HOLDER, {8});
  // The clock ends the run, since "Std. error :" was already shown by the first fit and could not
  // mark the second.
  s.keys().At(1000.0, CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  for (int n = 1; n <= 6; ++n)
    EXPECT_NEAR(program.fit.K(n), SPECIMEN[n - 1], 1e-9) << "component " << n;
  // Half a step of the seven typed digits is 5e-11, which leaves room for the rounding to float.
  EXPECT_NEAR(program.readings(8), DesignReading(SPECIMEN, 8), 1e-10);
  EXPECT_NEAR(program.fit.s0, 0.0, 1e-9);
}

TEST_F(NoBridge, ACorrectedDirectionRefreshesTheFit) {
  AtMain(F(1));
  TypeReadings(SPECIMEN, HOLDER, {1, 2});
  // The error of 2e-5 is roughly 7 % of the reading and spoils the first fit. After direction 3 is
  // typed again, s0 and the residuals on the screen must both return to zero.
  s.keys().When(23, 1, "Position  3",
                NumberText(DesignReading(SPECIMEN, 3) + HOLDER + 2e-5) + "\r");
  TypeReadings(SPECIMEN, HOLDER, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  s.keys().When(17, 53, "Std. error :", F(2));
  s.keys().When(22, 22, "Direction to be repeated ? ", "3\r");
  TypeReadings(SPECIMEN, HOLDER, {3});
  s.keys().At(1000.0, CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  EXPECT_NEAR(program.fit.s0, 0.0, 1e-9);
  for (int row = 7; row <= 15; row += 2)
    for (int col = 49; col <= 65; col += 8) EXPECT_EQ(Row(row).substr(col - 1 + 4, 4), "0.00");
}

// The expected texts are built from the program's own results, so this checks which value stands
// where and in what format, not the arithmetic behind it.
TEST_F(NoBridge, TheFitOfNoisyReadingsIsShownBesideTheGrid) {
  AtMain(F(1));
  const double noise[15] = {1.1e-6,  -0.4e-6, 0.9e-6, -1.3e-6, 0.2e-6, 0.6e-6, -0.8e-6, 1.5e-6,
                            -0.1e-6, -1.0e-6, 0.7e-6, -0.6e-6, 0.3e-6, 1.2e-6, -0.9e-6};
  for (int d = 1; d <= 15; ++d) {
    char prompt[16];
    std::snprintf(prompt, sizeof prompt, "Position %2d", d);
    s.keys().When(23, 1, prompt,
                  NumberText(DesignReading(SPECIMEN, d) + HOLDER + noise[d - 1]) + "\r");
  }
  s.keys().When(17, 53, "Std. error :", CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  const manvi::DirectionFit& fit = program.fit;
  // Line n holds the residuals of directions n, n + 5 and n + 10: for n = 2, row 9 shows those of
  // 2, 7 and 12.
  for (int n = 1; n <= 5; ++n) {
    EXPECT_SCREEN_ROW(s.screen(), 5 + 2 * n, 49,
                      platform::FormatUsing("#####.##", fit.Residual(n)) +
                          platform::FormatUsing("#####.##", fit.Residual(n + 5)) +
                          platform::FormatUsing("#####.##", fit.Residual(n + 10)));
  }
  EXPECT_SCREEN_ROW(s.screen(), 17, 53,
                    "Std. error :" + platform::FormatUsing("#####.##", fit.s_percent));
  const auto& r = program.stats.result;
  EXPECT_SCREEN_ROW(s.screen(), 18, 1,
                    "Anisotropy test   : " + platform::FormatUsing("#####.#", r.f) + "  " +
                        platform::FormatUsing("#####.#", r.f12) + "  " +
                        platform::FormatUsing("#####.#", r.f23));
  EXPECT_SCREEN_ROW(s.screen(), 19, 1,
                    "Confidence angles : " + platform::FormatUsing("#####.#", r.E(1, 1)) + "  " +
                        platform::FormatUsing("#####.#", r.E(1, 2)) + "  " +
                        platform::FormatUsing("#####.#", r.E(1, 3)));
  // Noise near 1e-6 on readings near 3e-4 is about 0.3 %, so these bounds make sure that the rows
  // compared above did not just hold zeros.
  EXPECT_GT(fit.s_percent, 0.05f);
  EXPECT_GT(r.f, 10.0f);
}

}  // namespace
}  // namespace manvi_test
