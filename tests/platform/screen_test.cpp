/*
 * Checks the text screen: cursor, wrapping, scrolling, print zones, number formats, colours, pages
 * and the key label row. Most tests place the cursor, print, and read the cells back. The cursor,
 * the colour, the viewport and the written page carry over from one call to the next, so the steps
 * within a test depend on their order. The fixture puts text in rows 1 and 2, above the viewport,
 * so that a scroll or clear that reaches too far is noticed. The last test turns to the comparison
 * helpers themselves.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include "tests/harness/screen_assert.h"

namespace platform {
namespace {

// The work-area layout the programs use: status row 1, viewport 3-24, labels on row 25.
class WorkAreaScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    screen.Locate(1, 1);
    screen.Print("STATUS");
    screen.Locate(2, 1);
    screen.Print("ROW TWO");
    screen.SetViewport(3, 24);
  }
  Screen screen;
};

TEST_F(WorkAreaScreen, PrintsAtTheCursorAndReadsBack) {
  screen.Locate(7, 10);
  screen.Print("Range");
  EXPECT_SCREEN_ROW(screen, 7, 10, "Range");
  EXPECT_EQ(screen.CharAt(7, 10), 'R');
  EXPECT_EQ(screen.CharAt(7, 15), ' ');
  EXPECT_EQ(screen.CursorRow(), 7);
  EXPECT_EQ(screen.CursorCol(), 15);
  screen.Print("\xDB");
  // Characters are read back unsigned; a signed char would give a negative number here.
  EXPECT_EQ(screen.CharAt(7, 15), 0xDB);
}

TEST_F(WorkAreaScreen, TextWrapsAtColumn80) {
  screen.Locate(5, 78);
  // Columns 78 to 80 take "ABC", and "DE" goes on in row 6, which leaves the cursor at column 3.
  screen.Print("ABCDE");
  EXPECT_SCREEN_ROW(screen, 5, 78, "ABC");
  EXPECT_SCREEN_ROW(screen, 6, 1, "DE ");
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_EQ(screen.CursorCol(), 3);
}

TEST_F(WorkAreaScreen, WritingColumn80OfTheLastRowDoesNotScroll) {
  screen.Locate(23, 1);
  screen.Print("ABOVE");
  screen.Locate(24, 71);
  // Ten characters from column 71 end exactly at column 80. The wrap stays pending until something
  // more is printed.
  screen.Print("0123456789");
  EXPECT_SCREEN_ROW(screen, 23, 1, "ABOVE");
  EXPECT_SCREEN_ROW(screen, 24, 71, "0123456789");
  EXPECT_EQ(screen.CursorRow(), 24);
  // The next character wraps, and only then the viewport scrolls.
  screen.Print("X");
  EXPECT_SCREEN_ROW(screen, 22, 1, "ABOVE");
  EXPECT_SCREEN_ROW(screen, 23, 71, "0123456789");
  EXPECT_SCREEN_ROW(screen, 24, 1, "X ");
}

TEST_F(WorkAreaScreen, A80CharacterLineEndsOnlyOneLine) {
  screen.Locate(10, 1);
  // The 80th character leaves a wrap pending, and the line end uses it up. Taking both steps would
  // put the cursor on row 12 and leave a blank row after each full line.
  screen.PrintLine(std::string(80, '='));
  EXPECT_EQ(screen.CursorRow(), 11);
  EXPECT_EQ(screen.CursorCol(), 1);
}

TEST_F(WorkAreaScreen, LineEndOnTheLastRowScrollsOnlyTheViewport) {
  screen.Locate(25, 1);
  screen.Print("ROW 25");
  screen.Locate(3, 1);
  screen.Print("FIRST");
  screen.Locate(24, 1);
  screen.Color(7, 1);
  screen.PrintLine("LAST");
  EXPECT_SCREEN_ROW(screen, 1, 1, "STATUS");
  EXPECT_SCREEN_ROW(screen, 2, 1, "ROW TWO");
  EXPECT_SCREEN_ROW(screen, 3, 1, "     ");  // FIRST scrolled out of the viewport
  EXPECT_SCREEN_ROW(screen, 23, 1, "LAST");
  EXPECT_SCREEN_ROW(screen, 24, 1, std::string(80, ' '));
  EXPECT_SCREEN_ROW(screen, 25, 1, "ROW 25");
  // The new row has the current background.
  EXPECT_SCREEN_ATTR(screen, 24, 1, 80, MakeAttr(7, 1));
  EXPECT_EQ(screen.CursorRow(), 24);
}

TEST_F(WorkAreaScreen, CarriageReturnAndLineFeedEndOneLine) {
  screen.Locate(5, 1);
  screen.Print("AB\r\nCD");
  // A carriage return and a line feed from two separate calls still make one line end: "EF" comes
  // on row 7, not 8. The bare line feed in the next call ends a line as well.
  screen.Print("\r");
  screen.Print("\n");
  screen.Print("EF\nGH");
  EXPECT_SCREEN_ROW(screen, 5, 1, "AB ");
  EXPECT_SCREEN_ROW(screen, 6, 1, "CD ");
  EXPECT_SCREEN_ROW(screen, 7, 1, "EF ");
  EXPECT_SCREEN_ROW(screen, 8, 1, "GH ");
}

TEST_F(WorkAreaScreen, PrintZones) {
  struct Case {
    int from;
    int row_after;
    int col_after;
  };
  // Zones start every 14 columns: 1, 15, 29, 43, 57 and 71. From column 14 the next is 15, and
  // from 15 it is already 29. Column 71 starts the last zone of a row, so from there on the cursor
  // goes to column 1 of the next row.
  const Case cases[] = {{1, 5, 15},  {2, 5, 15},  {14, 5, 15}, {15, 5, 29},
                        {57, 5, 71}, {70, 5, 71}, {71, 6, 1},  {80, 6, 1}};
  for (const auto& c : cases) {
    screen.Locate(5, c.from);
    screen.NextZone();
    EXPECT_EQ(screen.CursorRow(), c.row_after) << "from column " << c.from;
    EXPECT_EQ(screen.CursorCol(), c.col_after) << "from column " << c.from;
  }
  // After column 80 was written the zone is on the next line.
  screen.Locate(5, 71);
  screen.Print("0123456789");
  // The pending wrap and the zone step together move down one row, not two.
  screen.NextZone();
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_EQ(screen.CursorCol(), 1);
  // Zones print blanks over what was there.
  screen.Locate(8, 1);
  screen.Print("XXXXXXXXXXXXXXXXXX");
  screen.Locate(8, 1);
  screen.Print("A");
  screen.NextZone();
  screen.Print("B");
  // "A" stays in column 1, blanks replace columns 2 to 14, "B" stands at 15, and the last three of
  // the 18 X's remain.
  EXPECT_SCREEN_ROW(screen, 8, 1, "A             BXXX");
}

TEST_F(WorkAreaScreen, ColumnPlacement) {
  screen.Locate(5, 1);
  screen.Print("Name");
  // "Name" ends in column 4, so 15 blanks bring the cursor to column 20.
  screen.Tab(20);
  screen.Print("|");
  EXPECT_SCREEN_ROW(screen, 5, 1, "Name               |");
  screen.Tab(21);  // already at 21: nothing printed
  EXPECT_EQ(screen.CursorCol(), 21);
  screen.Print("long text");
  // The nine characters moved the cursor from column 21 to 30.
  screen.Tab(25);  // past column 25: column 25 of the next line
  screen.Print("*");
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_SCREEN_ROW(screen, 6, 25, "*");
}

TEST_F(WorkAreaScreen, NumbersMoveToTheNextLineWhenTheyDoNotFit) {
  screen.Locate(5, 1);
  screen.Print("X=");
  // A number takes a leading blank or minus sign and one blank after it: " 5 " and "-.5 ", with no
  // zero before the point.
  screen.PrintNumber(5);
  screen.PrintNumber(-0.5);
  EXPECT_SCREEN_ROW(screen, 5, 1, "X= 5 -.5 ");
  screen.Locate(6, 76);
  screen.PrintNumber(123);  // " 123 " fits exactly in 76-80
  EXPECT_SCREEN_ROW(screen, 6, 76, " 123 ");
  screen.Locate(7, 77);
  // The five characters would need columns 77 to 81. The number is not split but moves down as a
  // whole, leaving 77 to 80 blank.
  screen.PrintNumber(123);
  EXPECT_SCREEN_ROW(screen, 7, 77, "    ");
  EXPECT_SCREEN_ROW(screen, 8, 1, " 123 ");
  // Text, by contrast, wraps.
  screen.Locate(9, 77);
  screen.Print(" 123 ");
  EXPECT_SCREEN_ROW(screen, 9, 77, " 123");
  EXPECT_SCREEN_ROW(screen, 10, 1, " ");
}

TEST_F(WorkAreaScreen, MaskedNumbersOnTheScreen) {
  screen.Locate(5, 10);
  // The mask has 8 places, and the minus sign uses one of the digit places: "  -1.500". The next
  // mask rounds 123.456 to two decimals, "  123.46".
  screen.PrintUsing("####.###", -1.5);
  screen.PrintUsing("#####.##", 123.456);
  EXPECT_SCREEN_ROW(screen, 5, 10, "  -1.500  123.46");
  screen.Locate(6, 1);
  screen.PrintUsing("##.####^^^^", 1.234e-5f);
  // 123.46 needs three places before the point where the mask has two, so the number is printed in
  // full with a % in front rather than cut off.
  screen.PrintUsing("##.##", 123.456);
  EXPECT_SCREEN_ROW(screen, 6, 1, " 1.2340E-05%123.46 ");
  const double values[] = {1, 2, 3};
  screen.Locate(7, 49);
  // Given several values, the mask is used again for each: three times 8 characters, columns 49 to
  // 72.
  screen.PrintUsing("#####.##", values);
  EXPECT_SCREEN_ROW(screen, 7, 49, "    1.00    2.00    3.00");
}

TEST_F(WorkAreaScreen, ClearViewportKeepsTheRowsOutside) {
  screen.Locate(10, 1);
  screen.Print("WORK");
  screen.Locate(25, 1);
  screen.Print("ROW 25");
  screen.Color(7, 4);
  // Rows 3 to 24 become blanks in the current colour and the cursor goes to the upper left of the
  // viewport. The rows outside keep both text and colour.
  screen.ClearViewport();
  EXPECT_SCREEN_ROW(screen, 1, 1, "STATUS");
  EXPECT_SCREEN_ROW(screen, 2, 1, "ROW TWO");
  EXPECT_SCREEN_ROW(screen, 10, 1, "    ");
  EXPECT_SCREEN_ROW(screen, 25, 1, "ROW 25");
  EXPECT_SCREEN_ATTR(screen, 3, 1, 80, MakeAttr(7, 4));
  EXPECT_SCREEN_ATTR(screen, 24, 1, 80, MakeAttr(7, 4));
  EXPECT_SCREEN_ATTR(screen, 2, 1, 7, MakeAttr(7, 0));
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorCol(), 1);
}

TEST_F(WorkAreaScreen, ClearScreenLeavesTheShownLabelRow) {
  screen.Locate(25, 1);
  screen.Print("ROW 25");
  screen.ShowKeyLabels(true);
  // This also clears rows outside the viewport, such as row 1. Row 25 is spared just while the key
  // labels are shown, as the second clear below proves.
  screen.ClearScreen();
  EXPECT_SCREEN_ROW(screen, 1, 1, "      ");
  EXPECT_SCREEN_ROW(screen, 25, 1, "ROW 25");
  screen.ShowKeyLabels(false);
  screen.ClearScreen();
  EXPECT_SCREEN_ROW(screen, 25, 1, "      ");
}

TEST(Screen, ColoursAndBlinking) {
  Screen screen;
  screen.Color(16 + 14, 1);
  screen.Locate(4, 5);
  screen.Print("OUT");
  screen.Color(7, 0);
  screen.Print("IN");
  // A foreground of 16 to 31 means colours 0 to 15 blinking. So 0x9E is 0x80 for blinking, 0x10
  // for background 1 and 0x0E for colour 14.
  EXPECT_EQ(screen.At(1, 4, 5).attr, 0x9E);
  EXPECT_SCREEN_BLINK(screen, 4, 5, 3);
  EXPECT_SCREEN_STEADY(screen, 4, 8, 2);
  EXPECT_SCREEN_ATTR(screen, 4, 8, 2, 0x07);
}

TEST(Screen, SecondPageLeavesTheFirstUnchanged) {
  Screen screen;
  screen.SetViewport(3, 24);
  for (int r = 3; r <= 24; ++r) screen.PrintLine("main page line " + std::to_string(r));
  screen.Locate(1, 1);
  screen.Color(0, 7);
  screen.Print(" MAIN ");
  screen.Color(7, 0);
  // A full copy, held against page 1 cell by cell at the end of the test.
  const Screen before = screen;

  screen.SetPages(2, 2);
  screen.SetViewport(1, 25);
  screen.SetPalette(0, 7);
  screen.SetPalette(7, 0);
  screen.ClearScreen();
  for (int r = 1; r <= 30; ++r) screen.PrintLine("viewer line " + std::to_string(r));
  EXPECT_EQ(screen.ShownPage(), 2);
  EXPECT_PAGE_ROW(screen, 2, 1, 1, "viewer line 7 ");

  screen.SetPages(1, 1);
  screen.ResetPalette();
  for (int r = 1; r <= SCREEN_ROWS; ++r) {
    for (int c = 1; c <= SCREEN_COLS; ++c) {
      ASSERT_EQ(screen.At(1, r, c), before.At(1, r, c)) << "row " << r << ", column " << c;
    }
  }
  EXPECT_EQ(screen.Palette(0), 0);
  EXPECT_EQ(screen.Palette(7), 7);
}

TEST(Screen, ViewerWritesRow25WithoutScrolling) {
  Screen screen;
  screen.SetViewport(1, 25);
  screen.Locate(1, 1);
  for (int r = 1; r <= 25; ++r) {
    screen.Print("  " + std::string(76, static_cast<char>('A' + r % 26)));
    screen.Print("\xDB");
    // No line end after row 25: it would scroll the whole page up. The text fills 79 columns (2 +
    // 76 + 1), so the rows do not wrap either.
    if (r < 25) screen.PrintLine();
  }
  screen.Locate(25, 80);
  screen.Print("\xB2");
  EXPECT_EQ(screen.CharAt(1, 3), 'B');
  // The letter is 'A' + r % 26: row 1 gives 'B' and row 25 gives 'Z'.
  EXPECT_EQ(screen.CharAt(25, 3), 'Z');
  EXPECT_EQ(screen.CharAt(25, 79), 0xDB);
  EXPECT_EQ(screen.CharAt(25, 80), 0xB2);
}

TEST(Screen, KeyLabelRow) {
  Screen screen;
  screen.SetKeyLabel(1, " Spin1");
  screen.SetKeyLabel(5, " Eval ");
  screen.SetKeyLabel(8, "Stop");
  screen.SetKeyLabel(10, " EXIT  more");
  // Each of the ten keys has 8 columns: one digit, six characters of label and a blank gap.
  // Shorter labels are padded and longer ones cut, so " EXIT  more" becomes " EXIT ". Key 10
  // starts at offset 72 and shows the digit 0.
  const std::string row = KeyLabelRowText(screen);
  ASSERT_EQ(row.size(), 80u);
  EXPECT_EQ(row.substr(0, 8), "1 Spin1 ");
  EXPECT_EQ(row.substr(8, 8), "2       ");
  EXPECT_EQ(row.substr(32, 8), "5 Eval  ");
  EXPECT_EQ(row.substr(56, 8), "8Stop   ");
  EXPECT_EQ(row.substr(72, 8), "0 EXIT  ");
  const auto cells = KeyLabelRowCells(screen);
  // The digit and the gap are in 7 on 0; the six label characters between them are reversed.
  EXPECT_EQ(cells[0].attr, MakeAttr(7, 0));
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(cells[i].attr, MakeAttr(0, 7)) << i;
  EXPECT_EQ(cells[7].attr, MakeAttr(7, 0));

  // The label row covers row 25 of the shown page only while it is shown.
  screen.Locate(25, 1);
  screen.Print("under");
  EXPECT_EQ(ShownCell(screen, 25, 1).ch, 'u');
  screen.ShowKeyLabels(true);
  EXPECT_EQ(ShownCell(screen, 25, 1).ch, '1');
  EXPECT_EQ(ShownCell(screen, 25, 3).ch, 'S');
  EXPECT_EQ(ShownCell(screen, 24, 1).ch, ' ');
}

TEST(Screen, VersionGrowsOnEveryChange) {
  Screen screen;
  uint64_t v = screen.Version();
  // Each check takes the current version as its new starting point, so it sees just the call made
  // since the check before.
  auto changed = [&] {
    bool grew = screen.Version() > v;
    v = screen.Version();
    return grew;
  };
  screen.Print("a");
  EXPECT_TRUE(changed());
  screen.Locate(3, 3);
  EXPECT_TRUE(changed());
  screen.Color(2, 0);
  EXPECT_TRUE(changed());
  screen.SetPalette(0, 7);
  EXPECT_TRUE(changed());
  screen.SetKeyLabel(3, "x");
  EXPECT_TRUE(changed());
  screen.ShowKeyLabels(true);
  EXPECT_TRUE(changed());
  screen.SetCursorVisible(true);
  EXPECT_TRUE(changed());
  screen.SetPages(1, 2);
  EXPECT_TRUE(changed());
  // Nothing was changed since the last check, so reading the version must not raise it.
  EXPECT_FALSE(changed());
}

TEST(Screen, OutOfRangeArgumentsAreHarmless) {
  Screen screen;
  // Values outside the screen are pulled to the nearest edge: row 0 becomes 1 and column 99
  // becomes 80.
  screen.Locate(0, 99);
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorCol(), 80);
  // The top is pulled from 30 to 25, and the bottom, which would lie above it, is raised to 25 as
  // well.
  screen.SetViewport(30, 2);
  EXPECT_EQ(screen.ViewTop(), 25);
  EXPECT_EQ(screen.ViewBottom(), 25);
  // Here the bad page is not pulled to the nearest one; the written page stays 1.
  screen.SetPages(3, 0);
  EXPECT_EQ(screen.WrittenPage(), 1);
  // Key 11 and, below, palette entry 16 are one past the last valid ones. There is no result to
  // compare; the calls just have to return.
  screen.SetKeyLabel(11, "nothing");
  screen.SetPalette(16, 3);
  screen.Tab(200);
  EXPECT_EQ(screen.CursorCol(), 80);
}

TEST(ScreenAssert, DiffShowsTheRowAndACaret) {
  Screen screen;
  screen.Locate(2, 1);
  screen.Print("Range 3");
  auto result = harness::ScreenRowMatches(screen, 1, 2, 1, "Range 4");
  EXPECT_FALSE(result);
  std::string message = result.message();
  // The texts differ in their seventh character, so the caret looked for below stands after at
  // least six blanks.
  EXPECT_NE(message.find("column 7"), std::string::npos) << message;
  EXPECT_NE(message.find("|Range 4 "), std::string::npos) << message;
  EXPECT_NE(message.find("|Range 3 "), std::string::npos) << message;
  EXPECT_NE(message.find("      ^"), std::string::npos) << message;
  EXPECT_NE(harness::DumpScreen(screen, 1).find("02 |Range 3 "), std::string::npos);
}

}  // namespace
}  // namespace platform
