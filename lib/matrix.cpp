/*
 * Packs symmetric tensors into six components and builds the 6x6 matrix that carries those
 * components into another frame; both functions must keep the same component order.
 */
#include "lib/matrix_ops.h"

namespace lib {

template <class T>
void PackTensor(FixedMatrix<3, 3, T>& a, FixedVector<6, T>& v, int mode) {
  for (int i = 1; i <= 3; ++i) {
    // Runs 2, 3, 1, so components 4 to 6 are K12, K23, K31.
    const int next = i % 3 + 1;
    if (mode == 1) {
      v(i) = a(i, i);
      v(i + 3) = a(i, next);
    } else {
      a(i, i) = v(i);
      a(i, next) = v(i + 3);
      a(next, i) = v(i + 3);
    }
  }
}

template <class T>
void BuildComponentTransform(const FixedMatrix<3, 3, T>& r, FixedMatrix<6, 6, T>& t) {
  // Index pair (i, j) of each component.
  static constexpr int PAIR[7][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {1, 2}, {2, 3}, {3, 1}};
  for (int a = 1; a <= 6; ++a) {
    const int i = PAIR[a][0], j = PAIR[a][1];
    for (int b = 1; b <= 3; ++b) t(a, b) = r(i, b) * r(j, b);
    for (int b = 4; b <= 6; ++b) {
      const int k = PAIR[b][0], l = PAIR[b][1];
      // An off-diagonal component stands for both K(k,l) and K(l,k), hence two products.
      t(a, b) = r(i, k) * r(j, l) + r(i, l) * r(j, k);
    }
  }
}

// The template bodies are in this source file, so each precision needs its line here.
template void PackTensor(Matrix3&, TensorComponents6&, int);
template void PackTensor(DoubleMatrix3&, DoubleComponents6&, int);
template void BuildComponentTransform(const Matrix3&, Matrix6&);
template void BuildComponentTransform(const DoubleMatrix3&, DoubleMatrix6&);

}  // namespace lib
