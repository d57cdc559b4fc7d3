/*
 * Compares EigenDecompose on symmetric matrices of order 2, 3 and 6 with an independent
 * double-precision solution. CheckAgainstReference copies a matrix to double, solves it with
 * ReferenceEigen, and compares values and vectors within bounds scaled by the element type's
 * epsilon and the largest element. The small hand-made cases fix what those bounds leave open: the
 * order of equal values, exact results for diagonal input, refusal of wrong shapes, and a return
 * on infinite or NaN input.
 */
#include "lib/eigen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace lib {
namespace {

// Independent reference: classical Jacobi in double precision, run to machine precision.
struct RefEigen {
  std::vector<double> values;                // descending
  std::vector<std::vector<double>> vectors;  // vectors[j] belongs to values[j]
};

// Each sweep rotates through the pairs (p, q), zeroing a[p][q] in turn, until the off-diagonal
// part is negligible or 100 sweeps are done. The same rotations are gathered in v, whose columns
// become the eigenvectors. The matrix is taken by value because it is overwritten.
RefEigen ReferenceEigen(std::vector<std::vector<double>> a) {
  const int n = static_cast<int>(a.size());
  std::vector<std::vector<double>> v(n, std::vector<double>(n, 0));
  for (int i = 0; i < n; ++i) v[i][i] = 1;
  for (int iter = 0; iter < 100; ++iter) {
    double off = 0, diagonal = 0;
    for (int p = 0; p < n; ++p) {
      diagonal += a[p][p] * a[p][p];
      for (int q = p + 1; q < n; ++q) off += a[p][q] * a[p][q];
    }
    // Both sums hold squares, so 1e-34 stands for an off-diagonal part about 1e-17 of the whole,
    // below double rounding. The zero test is needed for the null matrix, where 0 < 0 would be
    // false.
    if (off == 0 || off < 1e-34 * (diagonal + off)) break;
    for (int p = 0; p < n; ++p) {
      for (int q = p + 1; q < n; ++q) {
        if (a[p][q] == 0) continue;
        // The rotated element vanishes when tan(2 theta) = 2 a[p][q] / (a[q][q] - a[p][p]). atan2
        // also copes with equal diagonal elements: for {{2, 1}, {1, 2}} it gives theta = pi / 4,
        // and the diagonal becomes 1 and 3.
        const double theta = 0.5 * std::atan2(2 * a[p][q], a[q][q] - a[p][p]);
        const double c = std::cos(theta), s = std::sin(theta);
        // Columns first, then rows: together they form J' A J, which keeps the matrix symmetric
        // and its eigenvalues unchanged. Both old elements are saved before writing, since each
        // new one needs the pair.
        for (int k = 0; k < n; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < n; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        // The vectors take the column step alone, because V is the running product of the
        // rotations.
        for (int k = 0; k < n; ++k) {
          const double vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
    }
  }
  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) idx[i] = i;
  // Sorting indices rather than values keeps each value with its column of v.
  std::stable_sort(idx.begin(), idx.end(), [&](int x, int y) { return a[x][x] > a[y][y]; });
  RefEigen r;
  for (int j : idx) {
    r.values.push_back(a[j][j]);
    std::vector<double> col(n);
    for (int i = 0; i < n; ++i) col[i] = v[i][j];
    r.vectors.push_back(col);
  }
  return r;
}

// Single matrices agree to a few single roundings, double ones to a few double roundings.
template <int N, class T>
void CheckAgainstReference(const FixedMatrix<N, N, T>& a) {
  const double eps = std::numeric_limits<T>::epsilon();
  std::vector<std::vector<double>> ad(N, std::vector<double>(N));
  double norm = 0;
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) {
      ad[i - 1][j - 1] = a(i, j);
      norm = std::max(norm, std::fabs(static_cast<double>(a(i, j))));
    }
  const RefEigen ref = ReferenceEigen(ad);
  const FixedMatrix<N, N, T> before = a;
  const BasicEigenSet<N, T> e = EigenDecompose(a);
  EXPECT_EQ(a, before);
  for (int j = 1; j <= N; ++j) {
    // For a single-precision 3 x 3 matrix with largest element 1 the bound is 32 * 1.19e-7 * 3,
    // about 1.1e-5.
    EXPECT_NEAR(e.L(j, j), ref.values[j - 1], 32 * eps * norm * N) << "value " << j;
    for (int i = 1; i <= N; ++i) {
      if (i != j) {
        // Compared exactly: the off-diagonal elements of L must be cleared, not merely small.
        EXPECT_EQ(e.L(i, j), T{0});
      }
    }
    if (j > 1) {
      EXPECT_GE(e.L(j - 1, j - 1), e.L(j, j));
    }
  }
  // Vectors up to sign, where the eigenvalue is well separated from its neighbours.
  for (int j = 1; j <= N; ++j) {
    double gap = 1e300;
    for (int k = 0; k < N; ++k)
      if (k != j - 1) gap = std::min(gap, std::fabs(ref.values[j - 1] - ref.values[k]));
    // Vectors of nearly equal eigenvalues can turn within their common plane after a tiny rounding
    // change, so comparing them would mean nothing. With norm 1, a gap of 0.005 is skipped.
    if (gap < 1e-2 * norm) continue;
    double dot = 0, len = 0;
    for (int i = 1; i <= N; ++i) {
      dot += e.V(i, j) * ref.vectors[j - 1][i - 1];
      len += e.V(i, j) * e.V(i, j);
    }
    EXPECT_NEAR(std::sqrt(len), 1.0, 100 * eps);
    // The product of two unit vectors is +1 or -1 when they lie on one line, so fabs drops the
    // free sign. Vector errors grow as the gap shrinks, hence the division by it.
    EXPECT_NEAR(std::fabs(dot), 1.0, 1000 * eps * norm / gap) << "vector " << j;
  }
}

TEST(EigenDecompose, RandomSymmetricMatricesMatchDoubleReference) {
  // A fixed seed repeats the same matrices from run to run with a given standard library, so a
  // failure can be reproduced.
  std::mt19937 rng(20240601);
  std::uniform_real_distribution<float> u(-1, 1);
  std::uniform_int_distribution<int> scale_exp(-9, 3);
  for (int trial = 0; trial < 200; ++trial) {
    // Scales run from 1e-9 to 1e3, so a convergence limit that is absolute rather than relative to
    // the matrix would show up.
    const float scale = std::pow(10.0f, static_cast<float>(scale_exp(rng)));
    Matrix3 a3;
    for (int i = 1; i <= 3; ++i)
      for (int j = i; j <= 3; ++j) a3(i, j) = a3(j, i) = u(rng) * scale;
    CheckAgainstReference(a3);
    FixedMatrix<2, 2> a2;
    a2(1, 1) = u(rng) * scale, a2(2, 2) = u(rng) * scale;
    a2(1, 2) = a2(2, 1) = u(rng) * scale;
    CheckAgainstReference(a2);
  }
  for (int trial = 0; trial < 30; ++trial) {
    Matrix6 a6;
    for (int i = 1; i <= 6; ++i)
      for (int j = i; j <= 6; ++j) a6(i, j) = a6(j, i) = u(rng);
    CheckAgainstReference(a6);
  }
}

// The double routine at any scale a double holds, far beyond the single range (a typed reading
// of 1e30 makes a tensor whose squares a single sum cannot hold).
TEST(EigenDecompose, DoubleMatricesMatchTheReferenceAtEveryScale) {
  std::mt19937 rng(20261227);
  std::uniform_real_distribution<double> u(-1, 1);
  for (double scale : {1e-30, 1e-3, 1.0, 1e30, 1e60}) {
    for (int trial = 0; trial < 40; ++trial) {
      DoubleMatrix3 a;
      for (int i = 1; i <= 3; ++i)
        for (int j = i; j <= 3; ++j) a(i, j) = a(j, i) = u(rng) * scale;
      CheckAgainstReference(a);
    }
  }
  // Values that differ by 1e-7 of their size (an anisotropy of 0.00001 %) stay apart.
  const DoubleMatrix3 near{{1e-3 + 1e-10, 0, 2e-11}, {0, 1e-3, 0}, {2e-11, 0, 1e-3 - 1e-10}};
  const auto e = EigenDecompose(near);
  // The middle axis is not coupled, and the block {{m + d, x}, {x, m - d}} has the values m +-
  // hypot(d, x). The spread is therefore about 2.04e-10, checked to about 9e-19.
  EXPECT_NEAR(e.L(1, 1) - e.L(3, 3), 2 * std::hypot(1e-10, 2e-11), 4 * DBL_EPSILON * 1e-3);
}

TEST(EigenDecompose, NearlyIsotropicTensorAtSusceptibilityScale) {
  // A mean of 1e-3 SI with an anisotropy of a few per mille, as the spinner measures.
  const Matrix3 a{
      {1.002e-3f, 1e-6f, -2e-6f}, {1e-6f, 0.999e-3f, 0.5e-6f}, {-2e-6f, 0.5e-6f, 1e-3f}};
  CheckAgainstReference(a);
}

TEST(EigenDecompose, DiagonalInputIsSortedWithoutRotation) {
  const Matrix3 a{{1, 0, 0}, {0, 3, 0}, {0, 0, 2}};
  const EigenSet e = EigenDecompose(a);
  // Exact equality is possible because a diagonal matrix needs reordering but no arithmetic.
  EXPECT_EQ(e.L, (Matrix3{{3, 0, 0}, {0, 2, 0}, {0, 0, 1}}));
  EXPECT_EQ(e.V, (Matrix3{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}));  // columns e2, e3, e1
}

TEST(EigenDecompose, TiesKeepTheirDiagonalOrder) {
  const Matrix3 a{{2, 0, 0}, {0, 5, 0}, {0, 0, 2}};
  const EigenSet e = EigenDecompose(a);
  EXPECT_EQ(e.L, (Matrix3{{5, 0, 0}, {0, 2, 0}, {0, 0, 2}}));
  EXPECT_EQ(e.V, (Matrix3{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}));  // e2, then e1 before e3

  // With three equal zeros the diagonal order stands, so the vectors must be the untouched unit
  // axes.
  const EigenSet zero = EigenDecompose(Matrix3{});
  EXPECT_EQ(zero.V, Matrix3::Identity());
}

TEST(EigenDecompose, TwoByTwo) {
  const Matrix2 a{{2, 1}, {1, 2}};
  const BasicEigenSet<2> e = EigenDecompose(a);
  EXPECT_NEAR(e.L(1, 1), 3, 1e-6);
  EXPECT_NEAR(e.L(2, 2), 1, 1e-6);
  const float r = 1 / std::sqrt(2.0f);
  EXPECT_NEAR(std::fabs(e.V(1, 1)), r, 1e-6);
  // Comparing the two components with each other fixes the direction without fixing the sign.
  EXPECT_NEAR(e.V(1, 1), e.V(2, 1), 1e-6);   // +-(1, 1)/sqrt 2
  EXPECT_NEAR(e.V(1, 2), -e.V(2, 2), 1e-6);  // +-(1, -1)/sqrt 2
  EXPECT_NEAR(std::fabs(e.V(1, 2)), r, 1e-6);
}

TEST(EigenDecompose, GeneralMatrixOutputsAndBadShapes) {
  Matrix a(3, 3);
  // Axes 1 and 3 form the block {{4, 1}, {1, 2}} with values 3 +- sqrt 2, about 4.414 and 1.586;
  // axis 2 adds 1. The three differ, so strict comparisons hold below.
  a(1, 1) = 4, a(2, 2) = 1, a(3, 3) = 2, a(1, 3) = a(3, 1) = 1;
  Matrix l(3, 3), v(3, 3);
  EigenDecompose(a, l, v);
  EXPECT_GT(l(1, 1), l(2, 2));
  EXPECT_GT(l(2, 2), l(3, 3));
  Matrix wrong(2, 2);
  EXPECT_THROW(EigenDecompose(a, wrong, v), DimensionMismatch);
  // Three rows and three columns are not enough: indices from 0 to 2 do not match outputs indexed
  // from 1 to 3.
  EXPECT_THROW(EigenDecompose(Matrix(0, 2, 0, 2), l, v), DimensionMismatch);
}

TEST(EigenDecompose, NonFiniteInputEnds) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // No result is checked, since returning at all is the requirement. Comparisons with NaN are
  // false, so a loop that waits for a small remainder might otherwise never end.
  EigenDecompose(Matrix3{{1, inf, 0}, {inf, 2, 0}, {0, 0, 3}});
  EigenDecompose(Matrix3{{nan, 1, 0}, {1, 2, 0}, {0, 0, 3}});
  EigenDecompose(Matrix3{{inf, 1, 0}, {1, 2, 0}, {0, 0, 3}});
  SUCCEED();
}

}  // namespace
}  // namespace lib
