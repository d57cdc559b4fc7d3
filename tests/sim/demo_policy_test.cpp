// The demo operator reads what the screen asks for and places items accordingly.

#include "sim/demo_policy.h"

#include <gtest/gtest.h>

#include "sim/screen_cues.h"

namespace sim {
namespace {

using Kind = ScreenCue::Kind;

// Checks how text on the screen becomes a cue and how the cue changes the bench. PrintAt paints
// the text at a row and column, ReadScreenCue turns it into a kind and a number or into nothing,
// and DemoBenchPolicy applies the result when BeforeMeasurement is called. The policy looks at the
// screen it was built with, so the text must be painted before that call. A prompt that is wiped
// before the measurement reaches the policy only through WatchingRenderer.
void PrintAt(platform::Screen& screen, int row, int col, const std::string& text) {
  screen.Locate(row, col);
  screen.Print(text);
}

TEST(ScreenCues, WhatEachScreenAsksFor) {
  struct Case {
    const char* name;
    // Row, column and text of each piece to paint. Some cues need two pieces, such as the title
    // MAIN and a star in row 24.
    std::vector<std::tuple<int, int, std::string>> texts;
    std::optional<Kind> kind;
    int number;
  };
  // In row 24 the star moves by 8 columns: 4, 12 and 20 are axes 1 to 3, and 28 is the bulk
  // position. Several cases guard against matching a loose word: the holder table also says
  // "Bulk", the bulk series mentions the holder in small letters, and a star without MAIN asks for
  // nothing. Direction 12 is accepted, while 16 gives no cue.
  const Case cases[] = {
      {"axis 1", {{1, 31, "MAIN  "}, {24, 4, "*"}}, Kind::SpinAxis, 1},
      {"axis 2", {{1, 31, "MAIN  "}, {24, 12, "*"}}, Kind::SpinAxis, 2},
      {"axis 3", {{1, 31, "MAIN  "}, {24, 20, "*"}}, Kind::SpinAxis, 3},
      {"bulk", {{1, 31, "MAIN  "}, {24, 28, "*"}}, Kind::BulkPosition, 0},
      {"marker off MAIN", {{1, 31, "SERV"}, {24, 12, "*"}}, std::nullopt, 0},
      {"MAIN idle", {{1, 31, "MAIN  "}}, std::nullopt, 0},
      {"holder table", {{3, 1, "HOLDER"}, {3, 23, "Bulk"}}, Kind::EmptyHolder, 0},
      {"holder title", {{4, 14, "H O L D E R"}}, Kind::EmptyHolder, 0},
      {"holder guidance", {{4, 1, "HOLDER measurement is repeated 3 times"}}, Kind::EmptyHolder, 0},
      {"calibration", {{5, 1, "CALIBRATION"}}, Kind::Standard, 0},
      {"calibration title", {{4, 14, "C A L I B R A T I O N"}}, Kind::Standard, 0},
      {"next direction", {{21, 29, "Next direction  7              "}}, Kind::Direction, 7},
      {"repeat", {{22, 22, "Direction to be repeated ? 12"}}, Kind::Direction, 12},
      {"no such direction", {{21, 29, "Next direction  16"}}, std::nullopt, 0},
      {"bulk series", {{3, 1, "Measurement of bulk susceptibility only"}}, Kind::BulkPosition, 0},
      {"bulk series after a holder",
       {{3, 1, "The holder susceptibility is -8.000E-06"},
        {6, 1, "To  finish  measurements,  type  Q "}},
       Kind::BulkPosition,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh screen for each case, so that text from the one before cannot supply a cue.
    platform::Screen screen;
    for (const auto& [row, col, text] : c.texts) PrintAt(screen, row, col, text);
    const auto cue = ReadScreenCue(screen);
    // Has to be an ASSERT: the lines below dereference both optionals, and after it they are
    // either both set or both empty.
    ASSERT_EQ(cue.has_value(), c.kind.has_value());
    if (!cue) continue;
    EXPECT_EQ(cue->kind, *c.kind);
    EXPECT_EQ(cue->number, c.number);
  }
}

TEST(DemoPolicy, PlacesItemsForEachMeasurement) {
  platform::Screen screen;
  DemoBenchPolicy policy(screen);
  Bench bench;

  PrintAt(screen, 5, 1, "CALIBRATION");
  policy.BeforeMeasurement(bench, 'B');
  EXPECT_EQ(bench.item, CoilItem::Standard);

  // Without clearing, CALIBRATION would stay on the screen beside HOLDER and two cues would
  // compete.
  screen.ClearScreen();
  PrintAt(screen, 3, 1, "HOLDER");
  policy.BeforeMeasurement(bench, 'A');
  EXPECT_EQ(bench.item, CoilItem::EmptyHolder);

  screen.ClearScreen();
  PrintAt(screen, 1, 31, "MAIN  ");
  PrintAt(screen, 24, 12, "*");
  policy.BeforeMeasurement(bench, 'A');
  EXPECT_EQ(bench.item, CoilItem::Specimen);
  // The star at column 12 is the second axis mark. A spin measurement has no static direction,
  // hence the 0 below.
  EXPECT_EQ(bench.axis, 2);
  EXPECT_EQ(bench.direction, 0);

  // A screen that asks for nothing leaves the bench alone (the anisotropy test measures what
  // sits in the holder).
  screen.ClearScreen();
  policy.BeforeMeasurement(bench, 'A');
  EXPECT_EQ(bench.axis, 2);
}

TEST(DemoPolicy, StaticSequenceKeepsTheDirectionAskedLast) {
  platform::Screen screen;
  DemoBenchPolicy policy(screen);
  WatchingRenderer renderer(policy, nullptr);
  Bench bench;
  PrintAt(screen, 4, 17, "DATA MEASURED");
  PrintAt(screen, 21, 29, "Next direction  9              ");
  renderer.Render(screen);                       // the program waits for the space bar
  PrintAt(screen, 21, 1, std::string(79, ' '));  // and clears the row before its reading
  // Row 21 is blank by now, so the 9 can only come from what the policy saw during Render. No
  // results are painted either, so taking the first direction not shown would give 1 and fail.
  policy.BeforeMeasurement(bench, 'B');
  EXPECT_EQ(bench.item, CoilItem::Specimen);
  EXPECT_EQ(bench.direction, 9);
}

TEST(DemoPolicy, WithoutWatchingTakesTheFirstDirectionNotShown) {
  platform::Screen screen;
  DemoBenchPolicy policy(screen);
  Bench bench;
  PrintAt(screen, 4, 17, "DATA MEASURED");
  // Fills the result table for directions 1 to 6, five to a column: rows 7, 9, 11, 13 and 15, with
  // the next column 14 further right. Direction 6 lands at row 7, column 18, which leaves row 9,
  // column 18, the place of direction 7, as the first blank.
  for (int d = 1; d <= 6; ++d)
    PrintAt(screen, 7 + 2 * ((d - 1) % 5), 4 + 14 * ((d - 1) / 5), " 3.012E-04");
  // There is no prompt on the screen and no renderer to have seen one, so the gaps in the table
  // alone decide.
  policy.BeforeMeasurement(bench, 'B');
  EXPECT_EQ(bench.direction, 7);
}

}  // namespace
}  // namespace sim
