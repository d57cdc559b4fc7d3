#pragma once
// Eigen-decomposition of symmetric matrices by cyclic threshold Jacobi rotations, results sorted
// by descending eigenvalue (equal values keep their diagonal order). Single matrices are rotated
// in single (each expression evaluated in double), double matrices in double.

#include <vector>

#include "lib/matrix_ops.h"

namespace lib {

inline constexpr float JACOBI_TOLERANCE = 1.0E-10f;

// L: diagonal matrix of the eigenvalues in descending order; V: column j is the unit
// eigenvector of L(j, j). For a tensor: principal values k1 >= k2 >= k3 and their directions.
template <int N, class T = float>
struct BasicEigenSet {
  FixedMatrix<N, N, T> L;
  FixedMatrix<N, N, T> V;
};
using EigenSet = BasicEigenSet<3>;

namespace detail {
// The rotations on an n x n work copy held row by row. On return w holds the rotated matrix
// (eigenvalues on its diagonal) and v the accumulated rotations; order(j) is the 0-based
// column of the j-th largest eigenvalue. T is float or double.
template <class T>
void JacobiRotate(int n, std::vector<T>& w, std::vector<T>& v, std::vector<int>& order,
                  std::vector<T>& values);
}  // namespace detail

// n is the upper bound of A's first index; A, L and V are indexed 1..n (A itself is left
// unchanged; L and V may be the same objects as A). Operands not indexed 1..n throw
// DimensionMismatch. Symmetry is not checked. The rotations run in A's precision.
template <MatrixLike A, MatrixLike LM, MatrixLike VM>
void EigenDecompose(const A& a, LM& l, VM& v) {
  const int n = a.RowHigh();
  auto square_1n = [n](const auto& m) {
    return m.RowLow() == 1 && m.ColLow() == 1 && m.RowHigh() == n && m.ColHigh() == n;
  };
  if (!square_1n(a) || !square_1n(l) || !square_1n(v)) throw DimensionMismatch("EigenDecompose");
  if (n < 1) return;
  using T = MatrixElement<A>;
  const size_t nn = static_cast<size_t>(n);
  std::vector<T> w(nn * nn), rot, values;
  std::vector<int> order;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) w[(i - 1) * nn + (j - 1)] = a(i, j);
  }
  detail::JacobiRotate(n, w, rot, order, values);
  for (int j = 1; j <= n; ++j) {
    const size_t src = static_cast<size_t>(order[j - 1]);
    for (int i = 1; i <= n; ++i) {
      v(i, j) = static_cast<MatrixElement<VM>>(rot[(i - 1) * nn + src]);
      l(i, j) = 0;
    }
    l(j, j) = static_cast<MatrixElement<LM>>(values[j - 1]);
  }
}

template <int N, class T>
BasicEigenSet<N, T> EigenDecompose(const FixedMatrix<N, N, T>& a) {
  BasicEigenSet<N, T> e;
  EigenDecompose(a, e.L, e.V);
  return e;
}

}  // namespace lib
