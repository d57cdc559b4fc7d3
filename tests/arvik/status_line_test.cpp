// The status line with a result-file path far longer than its 30 columns: the path keeps its end
// behind "...", and the title, the belt field and the reply field stay readable on MAIN, AUX and
// SERV.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "arvik/result_files.h"
#include "tests/arvik/shell_fixture.h"
#include "tests/harness/screen_assert.h"
#include "tests/harness/status_line_recorder.h"

namespace arvik_test {
namespace {

// The mark counts towards the width: 28 is 3 dots, 15 letters and the 10 characters of
// "/X.RAN|ASC". Text of exactly the width is left alone, and a width of 2, too small for the mark,
// gives the last two characters without it.
TEST(ClipStatusPath, KeepsTheEndBehindAMark) {
  struct Case {
    std::string text;
    std::size_t width;
    std::string clipped;
  };
  const Case cases[] = {
      {"/LAB/RUN.RAN|ASC", 28, "/LAB/RUN.RAN|ASC"},
      {std::string(28, 'a'), 28, std::string(28, 'a')},
      {std::string(29, 'a') + "/X.RAN|ASC", 28, "..." + std::string(15, 'a') + "/X.RAN|ASC"},
      {"/home/lab/scratch/lab/DEMO.RAN|ASC", 20, ".../lab/DEMO.RAN|ASC"},
      {"abcdef", 2, "ef"},
  };
  for (const Case& c : cases) {
    const std::string got = arvik::ClipStatusPath(c.text, c.width);
    EXPECT_EQ(got, c.clipped) << c.text;
    EXPECT_LE(got.size(), c.width);
  }
}

class LongPathStatusLine : public ShellScenario {};

TEST_F(LongPathStatusLine, TitleAndFieldsStayReadableOnMainAuxAndServ) {
  const std::filesystem::path folder =
      dir.path() / "results-of-the-laboratory-measuring-campaign" / "specimens of 2026";
  std::filesystem::create_directories(folder);
  const std::string clipped = arvik::ClipStatusPath(folder.string() + "/TRIP.RAN|ASC", 28);
  // Makes sure that the path really is too long; otherwise the checks below would pass without any
  // clipping.
  ASSERT_EQ(clipped.substr(0, 3), "...");

  MeasureAndEvaluateManually(folder.string(), "0");
  s.keys().At(0, platform::Key::Char(platform::CHAR_ESC));
  s.keys().Type(0, "yn");
  // Each key waits for the screen that the one before it opens, so the run goes through MAIN, AUX
  // and SERV in turn.
  s.keys().When(1, 31, "MAIN  ", F(10));
  s.keys().When(1, 31, "AUX ", platform::Key::Service());
  s.keys().When(1, 31, "SERV", CtrlQ());
  // The condition turns true once TRIP.RAN exists, so that lines from before the result file was
  // made can be told apart.
  harness::StatusLineRecorder recorder(
      watching, [&] { return std::filesystem::exists(folder / "TRIP.RAN"); });
  // Must be set before RunArvik, or nothing would be recorded.
  s.runtime().SetRenderer(&recorder);
  ASSERT_EQ(RunArvik(), 0);
  harness::ExpectStatusFieldsIntact(recorder.Under("MAIN"), "MAIN  ", clipped);
  EXPECT_EQ(recorder.Under("MAIN").substr(59, 17), "** BULK          ");
  harness::ExpectStatusFieldsIntact(recorder.Under("AUX "), "AUX ", clipped);
  harness::ExpectStatusFieldsIntact(recorder.Under("SERV"), "SERV", clipped);
  // The path on the screen ends in "RAN|ASC" for a pair of files, so the second one must exist
  // too.
  EXPECT_TRUE(std::filesystem::exists(folder / "TRIP.ASC"));
}

}  // namespace
}  // namespace arvik_test
