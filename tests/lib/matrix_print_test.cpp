/*
 * Checks the screen layout of PrintVector and PrintMatrix, calling them in turn so that the matrix
 * starts where the vector left the cursor.
 */
#include "lib/matrix_print.h"

#include <gtest/gtest.h>

#include "tests/harness/screen_assert.h"

namespace lib {
namespace {

TEST(MatrixPrint, SixNumbersALineAndAClosingEmptyLine) {
  platform::Screen screen;
  screen.SetViewport(1, 24);
  // Seven numbers are one more than a line holds: six cells of 12 columns take 72, and the seventh
  // wraps.
  Vector v(7);
  for (int i = 1; i <= 7; ++i) v(i) = static_cast<float>(i) / 4;
  PrintVector(screen, v, 0);
  EXPECT_SCREEN_ROW(
      screen, 1, 1,
      "     0.25000     0.50000     0.75000     1.00000     1.25000     1.50000        ");
  EXPECT_SCREEN_ROW(screen, 2, 1, "     1.75000 ");
  EXPECT_EQ(screen.CursorRow(), 4);  // row 3 is the closing empty line

  const Matrix2 m{{1, -2}, {1e-5f, 3e4f}};
  PrintMatrix(screen, m, 1);
  EXPECT_SCREEN_ROW(screen, 4, 1, "  1.0000E+00 -2.0000E+00");
  EXPECT_SCREEN_ROW(screen, 5, 1, "  1.0000E-05  3.0000E+04");
  // Two matrix rows and the closing empty line move the cursor from row 4 to 7.
  EXPECT_EQ(screen.CursorRow(), 7);
}

}  // namespace
}  // namespace lib
