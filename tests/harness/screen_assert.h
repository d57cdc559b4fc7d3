#pragma once
// Screen assertions for tests: rows compared as text with a readable diff, attribute checks and
// a text dump of a page.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace harness {

// The characters of `page` from (row, col) on equal `text` (CP437 bytes). On a mismatch the
// message shows the whole row, expected and actual, with a caret under the first difference.
::testing::AssertionResult ScreenRowMatches(const platform::Screen& screen, int page, int row,
                                            int col, std::string_view text);

// Every cell of `len` columns from (row, col) of `page` has the attribute `attr`; with
// `blink_only` only the blink bit is compared (it must equal the blink bit of `attr`).
::testing::AssertionResult ScreenAttrMatches(const platform::Screen& screen, int page, int row,
                                             int col, int len, uint8_t attr, bool blink_only);

// The page as 25 lines "NN |<80 characters>|"; characters outside printable ASCII as '?'. With
// `attributes` each row is followed by two lines of hex digits, one per cell: "NNf|" the low
// nibble of the attribute (foreground), "NNb|" the high nibble (background, +8 when blinking).
std::string DumpScreen(const platform::Screen& screen, int page, bool attributes = false);

}  // namespace harness

// Row text of the written page.
#define EXPECT_SCREEN_ROW(screen, row, col, text) \
  EXPECT_TRUE(::harness::ScreenRowMatches((screen), (screen).WrittenPage(), (row), (col), (text)))
#define ASSERT_SCREEN_ROW(screen, row, col, text) \
  ASSERT_TRUE(::harness::ScreenRowMatches((screen), (screen).WrittenPage(), (row), (col), (text)))
// Row text of a given page.
#define EXPECT_PAGE_ROW(screen, page, row, col, text) \
  EXPECT_TRUE(::harness::ScreenRowMatches((screen), (page), (row), (col), (text)))

// Attributes of the written page.
#define EXPECT_SCREEN_ATTR(screen, row, col, len, attr)                                           \
  EXPECT_TRUE(::harness::ScreenAttrMatches((screen), (screen).WrittenPage(), (row), (col), (len), \
                                           (attr), false))
#define EXPECT_SCREEN_BLINK(screen, row, col, len)                                                \
  EXPECT_TRUE(::harness::ScreenAttrMatches((screen), (screen).WrittenPage(), (row), (col), (len), \
                                           0x80, true))
#define EXPECT_SCREEN_STEADY(screen, row, col, len)                                               \
  EXPECT_TRUE(::harness::ScreenAttrMatches((screen), (screen).WrittenPage(), (row), (col), (len), \
                                           0x00, true))
