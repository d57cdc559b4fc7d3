#pragma once
// Development aids: a vector or a matrix on the screen, six numbers a line, fixed-point
// ("######.#####") or, with sci != 0, exponent form (" ##.####^^^^"); each row (and the vector)
// ends its line, an empty line closes the output.

#include <string_view>

#include "lib/matrix_ops.h"
#include "platform/screen.h"

namespace lib {

inline std::string_view MatrixPrintMask(int sci) {
  return sci == 0 ? "######.#####" : " ##.####^^^^";
}

namespace detail {
template <class Get>
void PrintRow(platform::Screen& screen, int low, int high, int sci, Get get) {
  int on_line = 0;
  for (int j = low; j <= high; ++j) {
    screen.PrintUsing(MatrixPrintMask(sci), get(j));
    if (++on_line == 6 && j < high) {
      screen.PrintLine();
      on_line = 0;
    }
  }
  screen.PrintLine();
}
}  // namespace detail

template <VectorLike V>
void PrintVector(platform::Screen& screen, const V& v, int sci) {
  detail::PrintRow(screen, v.Low(), v.High(), sci, [&](int j) { return v(j); });
  screen.PrintLine();
}

template <MatrixLike M>
void PrintMatrix(platform::Screen& screen, const M& a, int sci) {
  for (int i = a.RowLow(); i <= a.RowHigh(); ++i) {
    detail::PrintRow(screen, a.ColLow(), a.ColHigh(), sci, [&](int j) { return a(i, j); });
  }
  screen.PrintLine();
}

}  // namespace lib
