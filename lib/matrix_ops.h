#pragma once
// Products, quadratic form, tensor frame changes, component packing and eigenvector signs.
//
// The general routines take any matrix and vector types with index bounds (the fixed 1-based
// types and Matrix/Vector of lib/matrix_types.h). They first compare the bounds the operation
// needs to agree and throw DimensionMismatch (code 13) without computing anything when one does
// not. Outputs may be the same object as an input: results are formed in a scratch buffer first.

#include <concepts>
#include <type_traits>
#include <utility>
#include <vector>

#include "lib/matrix_types.h"

namespace lib {

template <class M>
concept MatrixLike = requires(const M& m) {
  { m.RowLow() } -> std::convertible_to<int>;
  { m.RowHigh() } -> std::convertible_to<int>;
  { m.ColLow() } -> std::convertible_to<int>;
  { m.ColHigh() } -> std::convertible_to<int>;
  { m(1, 1) } -> std::convertible_to<float>;
};

template <class V>
concept VectorLike = requires(const V& v) {
  { v.Low() } -> std::convertible_to<int>;
  { v.High() } -> std::convertible_to<int>;
  { v(1) } -> std::convertible_to<float>;
};

// The element type of a matrix or vector, and the type a product of two operands is summed in
// (single for single operands, so that their results stay as they were).
template <MatrixLike M>
using MatrixElement = std::remove_cvref_t<decltype(std::declval<const M&>()(1, 1))>;
template <VectorLike V>
using VectorElement = std::remove_cvref_t<decltype(std::declval<const V&>()(1))>;

namespace detail {
template <MatrixLike A, VectorLike X>
bool RowsMatch(const A& a, const X& x) {
  return a.RowLow() == x.Low() && a.RowHigh() == x.High();
}
template <MatrixLike A, VectorLike X>
bool ColsMatch(const A& a, const X& x) {
  return a.ColLow() == x.Low() && a.ColHigh() == x.High();
}
}  // namespace detail

// y := A x
template <MatrixLike A, VectorLike X, VectorLike Y>
void MultiplyMatrixVector(const A& a, const X& x, Y& y) {
  if (!detail::RowsMatch(a, y) || !detail::ColsMatch(a, x)) {
    throw DimensionMismatch("MultiplyMatrixVector");
  }
  using Sum = std::common_type_t<MatrixElement<A>, VectorElement<X>>;
  std::vector<Sum> out;
  out.reserve(static_cast<size_t>(a.RowHigh() - a.RowLow() + 1));
  for (int i = a.RowLow(); i <= a.RowHigh(); ++i) {
    Sum s = 0;
    for (int k = a.ColLow(); k <= a.ColHigh(); ++k) s += a(i, k) * x(k);
    out.push_back(s);
  }
  for (int i = y.Low(); i <= y.High(); ++i) {
    y(i) = static_cast<VectorElement<Y>>(out[static_cast<size_t>(i - y.Low())]);
  }
}

// Y := A B
template <MatrixLike A, MatrixLike B, MatrixLike Y>
void MultiplyMatrices(const A& a, const B& b, Y& y) {
  if (a.ColLow() != b.RowLow() || a.ColHigh() != b.RowHigh() || y.RowLow() != a.RowLow() ||
      y.RowHigh() != a.RowHigh() || y.ColLow() != b.ColLow() || y.ColHigh() != b.ColHigh()) {
    throw DimensionMismatch("MultiplyMatrices");
  }
  using Sum = std::common_type_t<MatrixElement<A>, MatrixElement<B>>;
  std::vector<Sum> out;
  for (int i = a.RowLow(); i <= a.RowHigh(); ++i) {
    for (int j = b.ColLow(); j <= b.ColHigh(); ++j) {
      Sum s = 0;
      for (int k = a.ColLow(); k <= a.ColHigh(); ++k) s += a(i, k) * b(k, j);
      out.push_back(s);
    }
  }
  size_t n = 0;
  for (int i = y.RowLow(); i <= y.RowHigh(); ++i) {
    for (int j = y.ColLow(); j <= y.ColHigh(); ++j) {
      y(i, j) = static_cast<MatrixElement<Y>>(out[n++]);
    }
  }
}

// s := x' A x, formed as t := A' x, then s := x . t
template <VectorLike X, MatrixLike A, class S>
void ComputeQuadraticForm(const X& x, const A& a, S& s) {
  if (!detail::RowsMatch(a, x) || !detail::ColsMatch(a, x)) {
    throw DimensionMismatch("ComputeQuadraticForm");
  }
  using Sum = std::common_type_t<VectorElement<X>, MatrixElement<A>>;
  Sum sum = 0;
  for (int j = a.ColLow(); j <= a.ColHigh(); ++j) {
    Sum t = 0;
    for (int i = a.RowLow(); i <= a.RowHigh(); ++i) t += a(i, j) * x(i);
    sum += x(j) * t;
  }
  s = static_cast<S>(sum);
}

// Y := A Q A': Q carried into the frame whose axes are the rows of A.
template <MatrixLike A, MatrixLike Q, MatrixLike Y>
void TransformTensor(const A& a, const Q& q, Y& y) {
  if (y.RowLow() != a.RowLow() || y.RowHigh() != a.RowHigh() || y.ColLow() != a.RowLow() ||
      y.ColHigh() != a.RowHigh() || q.RowLow() != a.ColLow() || q.RowHigh() != a.ColHigh() ||
      q.ColLow() != a.ColLow() || q.ColHigh() != a.ColHigh()) {
    throw DimensionMismatch("TransformTensor");
  }
  using Sum = std::common_type_t<MatrixElement<A>, MatrixElement<Q>>;
  const int rows = a.RowHigh() - a.RowLow() + 1;
  std::vector<Sum> out(static_cast<size_t>(rows) * static_cast<size_t>(rows));
  std::vector<Sum> t(static_cast<size_t>(a.ColHigh() - a.ColLow() + 1));
  for (int i = a.RowLow(); i <= a.RowHigh(); ++i) {
    for (int k = a.ColLow(); k <= a.ColHigh(); ++k) {
      Sum s = 0;
      for (int l = a.ColLow(); l <= a.ColHigh(); ++l) s += q(k, l) * a(i, l);
      t[static_cast<size_t>(k - a.ColLow())] = s;
    }
    for (int j = a.RowLow(); j <= a.RowHigh(); ++j) {
      Sum s = 0;
      for (int k = a.ColLow(); k <= a.ColHigh(); ++k) {
        s += a(j, k) * t[static_cast<size_t>(k - a.ColLow())];
      }
      out[static_cast<size_t>(j - a.RowLow()) * static_cast<size_t>(rows) +
          static_cast<size_t>(i - a.RowLow())] = s;
    }
  }
  for (int j = a.RowLow(); j <= a.RowHigh(); ++j) {
    for (int i = a.RowLow(); i <= a.RowHigh(); ++i) {
      y(j, i) = static_cast<MatrixElement<Y>>(
          out[static_cast<size_t>(j - a.RowLow()) * static_cast<size_t>(rows) +
              static_cast<size_t>(i - a.RowLow())]);
    }
  }
}

// W := V with every column negated whose last-row element is negative, when flag is non-zero;
// a plain copy when flag is 0. For (north, east, down) eigenvectors this points them downward.
template <MatrixLike V, MatrixLike W>
void NormalizeEigenvectorSigns(const V& v, W& w, int flag) {
  if (w.RowLow() != v.RowLow() || w.RowHigh() != v.RowHigh() || w.ColLow() != v.ColLow() ||
      w.ColHigh() != v.ColHigh()) {
    throw DimensionMismatch("NormalizeEigenvectorSigns");
  }
  using Element = MatrixElement<V>;
  for (int j = v.ColLow(); j <= v.ColHigh(); ++j) {
    const bool flip = flag != 0 && v(v.RowHigh(), j) < 0;
    for (int i = v.RowLow(); i <= v.RowHigh(); ++i) {
      const Element x = v(i, j);
      w(i, j) = static_cast<MatrixElement<W>>(flip ? -x : x);
    }
  }
}

// Mode 1: v from the symmetric A (K11, K22, K33, K12, K23, K31); any other mode: A from v.
// Single and double forms.
template <class T>
void PackTensor(FixedMatrix<3, 3, T>& a, FixedVector<6, T>& v, int mode);

// T such that T v(K) = v(R K R') for the components of PackTensor. Single and double forms.
template <class T>
void BuildComponentTransform(const FixedMatrix<3, 3, T>& r, FixedMatrix<6, 6, T>& t);

template <int ROWS, int COLS, class T>
FixedMatrix<COLS, ROWS, T> Transpose(const FixedMatrix<ROWS, COLS, T>& a) {
  FixedMatrix<COLS, ROWS, T> t;
  for (int i = 1; i <= ROWS; ++i) {
    for (int j = 1; j <= COLS; ++j) t(j, i) = a(i, j);
  }
  return t;
}

}  // namespace lib
