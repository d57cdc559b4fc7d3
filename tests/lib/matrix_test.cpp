/*
 * Checks the matrix routines against small cases worked by hand, for fixed sizes and for bounds
 * chosen at run time. The routines write into an output argument, which may also be an input in
 * the two products tested for it. Index bounds must agree, not just sizes, or DimensionMismatch is
 * thrown. The last test ties packing, tensor rotation and the 6 x 6 component transform together
 * by reaching one result in two ways.
 */
#include "lib/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lib {
namespace {

TEST(MatrixOps, ProductsAndQuadraticForm) {
  const Matrix3 a{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}};
  const Vector3 x{1, -1, 2};
  Vector3 y;
  MultiplyMatrixVector(a, x, y);
  EXPECT_EQ(y, (Vector3{5, 11, 19}));

  const Matrix3 b{{0, 1, 0}, {1, 0, 0}, {0, 0, 2}};
  Matrix3 ab;
  MultiplyMatrices(a, b, ab);
  EXPECT_EQ(ab, (Matrix3{{2, 1, 6}, {5, 4, 12}, {8, 7, 20}}));

  float s = 0;
  ComputeQuadraticForm(x, a, s);
  // x' A x = x . (A x)
  EXPECT_FLOAT_EQ(s, 5 - 11 + 38);
}

TEST(MatrixOps, OutputMayBeAnInput) {
  const Matrix3 r{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
  Matrix3 v{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  // The first row of the product is minus the old row 2, and the second is the old row 1. Writing
  // directly into v would lose row 1 before it is needed.
  MultiplyMatrices(r, v, v);
  EXPECT_EQ(v, (Matrix3{{-4, -5, -6}, {1, 2, 3}, {7, 8, 9}}));
  Vector3 x{1, 2, 3};
  MultiplyMatrixVector(r, x, x);
  EXPECT_EQ(x, (Vector3{-2, 1, 3}));
}

TEST(MatrixOps, GeneralBoundsAndRectangularTransform) {
  // A 2 x 3 contrast carries a 3 x 3 covariance into a 2 x 2 one.
  const FixedMatrix<2, 3> b{{1, -1, 0}, {0, 0, 1}};
  const Matrix3 w{{4, 1, 2}, {1, 3, 0.5f}, {2, 0.5f, 5}};
  Matrix2 g;
  // Computes B W B'. The first contrast is x1 - x2, so its variance is 4 + 3 - 2 * 1 = 5, and its
  // covariance with x3 is 2 - 0.5 = 1.5.
  TransformTensor(b, w, g);
  EXPECT_FLOAT_EQ(g(1, 1), 4 + 3 - 2 * 1);
  EXPECT_FLOAT_EQ(g(1, 2), 2 - 0.5f);
  EXPECT_FLOAT_EQ(g(2, 1), 2 - 0.5f);
  EXPECT_FLOAT_EQ(g(2, 2), 5);

  // Run-time bounds other than 1: the products run over the common ranges.
  Matrix m(0, 1, 5, 6);
  m(0, 5) = 1, m(0, 6) = 2, m(1, 5) = 3, m(1, 6) = 4;
  // x shares the column range 5-6 of m, and y its row range 0-1.
  Vector x(5, 6), y(0, 1);
  x(5) = 1, x(6) = 1;
  MultiplyMatrixVector(m, x, y);
  EXPECT_FLOAT_EQ(y(0), 3);
  EXPECT_FLOAT_EQ(y(1), 7);
}

TEST(MatrixOps, MismatchedBoundsRaiseCode13AndComputeNothing) {
  const Matrix3 a = Matrix3::Identity();
  const Vector6 x6{1, 2, 3, 4, 5, 6};
  // The nines mark the output: finding them intact afterwards shows that the bounds are checked
  // before anything is written.
  Vector3 y{9, 9, 9};
  try {
    MultiplyMatrixVector(a, x6, y);
    FAIL() << "no mismatch raised";
  } catch (const DimensionMismatch& e) {
    EXPECT_EQ(e.code(), 13);
  }
  EXPECT_EQ(y, (Vector3{9, 9, 9}));

  // The size is 3 x 3, but the rows run from 0 to 2 and the output's from 1 to 3.
  Matrix shifted(0, 2, 1, 3);
  Matrix3 out;
  EXPECT_THROW(MultiplyMatrices(shifted, a, out), DimensionMismatch);
  float s = 0;
  EXPECT_THROW(ComputeQuadraticForm(Vector(0, 2), a, s), DimensionMismatch);
  Matrix2 small;
  EXPECT_THROW(TransformTensor(a, a, small), DimensionMismatch);
  Matrix6 big;
  EXPECT_THROW(NormalizeEigenvectorSigns(a, big, 1), DimensionMismatch);
}

TEST(MatrixOps, NormalizeEigenvectorSigns) {
  const Matrix3 v{{1, 2, 3}, {4, 5, 6}, {-1, 0, 2}};
  Matrix3 w;
  // Mode 0 copies the matrix. Modes 1 and -1 both negate a column whose third element is negative:
  // column 1 ends in -1 and is turned, while columns ending in 0 and 2 stay.
  NormalizeEigenvectorSigns(v, w, 0);
  EXPECT_EQ(w, v);
  NormalizeEigenvectorSigns(v, w, -1);
  EXPECT_EQ(w, (Matrix3{{-1, 2, 3}, {-4, 5, 6}, {1, 0, 2}}));
  Matrix3 same = v;
  NormalizeEigenvectorSigns(same, same, 1);
  EXPECT_EQ(same, w);
}

TEST(MatrixOps, PackTensorBothWays) {
  Matrix3 a{{1, 4, 6}, {4, 2, 5}, {6, 5, 3}};
  TensorComponents6 v;
  // The packed order is 11, 22, 33, 12, 23, 13, so a(2, 3) = 5 comes before a(1, 3) = 6.
  PackTensor(a, v, 1);
  EXPECT_EQ(v, (TensorComponents6{1, 2, 3, 4, 5, 6}));
  Matrix3 back;
  // Mode 0 goes the other way and fills both halves of the symmetric matrix.
  PackTensor(back, v, 0);
  EXPECT_EQ(back, a);
}

TEST(MatrixOps, ComponentTransformMatchesTensorRotation) {
  Matrix6 t;
  BuildComponentTransform(Matrix3::Identity(), t);
  EXPECT_EQ(t, Matrix6::Identity());

  // A rotation about a skew axis: T v(K) must equal v(R K R').
  const float c = std::cos(0.7f), s = std::sin(0.7f);
  const Matrix3 rz{{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
  const Matrix3 rx{{1, 0, 0}, {0, c, -s}, {0, s, c}};
  Matrix3 r;
  MultiplyMatrices(rz, rx, r);
  // The six components differ, so a swapped pair in the packing order or in T would change the
  // result.
  Matrix3 k{{3, 0.5f, -1}, {0.5f, 2, 0.25f}, {-1, 0.25f, 1}};
  TensorComponents6 vk, tv, vrot;
  PackTensor(k, vk, 1);
  // One route packs K and multiplies by T; the other rotates K as a tensor and packs afterwards.
  // Both must use the same component order to agree.
  BuildComponentTransform(r, t);
  MultiplyMatrixVector(t, vk, tv);
  Matrix3 rk;
  TransformTensor(r, k, rk);
  PackTensor(rk, vrot, 1);
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(tv(i), vrot(i), 1e-5) << i;
}

}  // namespace
}  // namespace lib
