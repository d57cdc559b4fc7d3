#include "lib/fits.h"

#include <cmath>

#include "lib/matrix_ops.h"
#include "lib/rounding.h"

namespace lib {
namespace {

// Builds P = G X' from the design matrix x (n x 2); G is the full 2 x 2 inverse or only the
// inverse of the diagonal.
void BuildOperator(FitOperator& op, const Matrix& x, int gap, bool full_inverse) {
  const int n = x.RowHigh();
  Matrix xt(2, n);
  for (int i = 1; i <= n; ++i) {
    xt(1, i) = x(i, 1);
    xt(2, i) = x(i, 2);
  }
  // The normal matrix and its determinant are formed in double and stored as singles: the
  // restarted design's columns are not orthogonal and the determinant cancels heavily.
  double a11 = 0, a12 = 0, a22 = 0;
  for (int i = 1; i <= n; ++i) {
    a11 += static_cast<double>(x(i, 1)) * x(i, 1);
    a12 += static_cast<double>(x(i, 1)) * x(i, 2);
    a22 += static_cast<double>(x(i, 2)) * x(i, 2);
  }
  op.a = Matrix2{{static_cast<float>(a11), static_cast<float>(a12)},
                 {static_cast<float>(a12), static_cast<float>(a22)}};
  Matrix g(2, 2);
  if (full_inverse) {
    const double det = a11 * a22 - a12 * a12;
    if (det != 0) {
      g(1, 1) = static_cast<float>(a22 / det);
      g(2, 2) = static_cast<float>(a11 / det);
      g(1, 2) = static_cast<float>(-a12 / det);
      g(2, 1) = static_cast<float>(-a12 / det);
    }
  } else {
    // A degenerate column (a window too short to hold it) contributes nothing.
    g(1, 1) = a11 != 0 ? static_cast<float>(1 / a11) : 0.0f;
    g(2, 2) = a22 != 0 ? static_cast<float>(1 / a22) : 0.0f;
  }
  op.g = Matrix2{{g(1, 1), g(1, 2)}, {g(2, 1), g(2, 2)}};
  op.p = Matrix(2, n);
  MultiplyMatrices(g, xt, op.p);
  op.n = n;
  op.gap = gap;
  op.built = true;
  ++op.builds;
}

bool NeedsBuild(const FitOperator& op, int n, int gap) {
  return !op.built || op.n != n || op.gap != gap;
}

void ApplyBulkOperator(const FitOperator& op, const Vector& y, Vector2& b, float& err) {
  Vector bv(2);
  MultiplyMatrixVector(op.p, y, bv);
  b = Vector2{bv(1), bv(2)};
  const int n = y.High();
  // The two sums are formed in double so that a level far from zero does not drown the
  // spread in rounding.
  double sum = 0, sum_sq = 0;
  for (int i = 1; i <= n; ++i) {
    sum += y(i);
    sum_sq += static_cast<double>(y(i)) * y(i);
  }
  const float ss = n > 0 ? static_cast<float>(sum_sq - sum * sum / n) : 0.0f;
  float q = 0;
  ComputeQuadraticForm(b, op.a, q);
  float s2 = n > 2 ? (ss - q) / static_cast<float>(n - 2) : 0.0f;
  if (!(s2 >= 0)) s2 = 0;
  err = std::sqrt(op.g(1, 1) * s2);
}

}  // namespace

void FitBulkThreePhase(FitOperators& ops, const Vector& y, int gap, Vector2& b, float& err) {
  FitOperator& op = ops.bulk_three_phase;
  const int n = y.High();
  if (NeedsBuild(op, n, gap)) {
    const int h = static_cast<int>(RoundHalfEven(n / 2.0));
    const int l = gap + h;
    Matrix x(n, 2);
    float level = -0.5f;
    int j = 0;
    for (int t = 1; t <= 2 * l && j < n; ++t) {
      ++j;
      x(j, 1) = level;
      x(j, 2) = static_cast<float>(t - l) - 0.5f;
      if (2 * t == h || 2 * t == 2 * l + h) {
        t += gap;
        level = -level;
      }
    }
    BuildOperator(op, x, gap, false);
  }
  ApplyBulkOperator(op, y, b, err);
}

void FitBulkTwoPhase(FitOperators& ops, const Vector& y, int gap, Vector2& b, float& err) {
  FitOperator& op = ops.bulk_two_phase;
  const int n = y.High();
  if (NeedsBuild(op, n, gap)) {
    const int h = static_cast<int>(RoundHalfEven(n / 2.0));
    const float g = static_cast<float>(gap + 1) / 2;
    Matrix x(n, 2);
    for (int i = 1; i <= n; ++i) {
      if (i <= h) {
        x(i, 1) = 0.5f;
        x(i, 2) = static_cast<float>(i) - g - static_cast<float>(h);
      } else {
        x(i, 1) = -0.5f;
        x(i, 2) = static_cast<float>(i) + g - static_cast<float>(h) - 1;
      }
    }
    BuildOperator(op, x, gap, true);
  }
  ApplyBulkOperator(op, y, b, err);
}

void FitSpinHarmonic(FitOperators& ops, const Vector& y, Vector2& b) {
  FitOperator& op = ops.spin;
  const int n = y.High();
  if (NeedsBuild(op, n, 0)) {
    const int q = static_cast<int>(RoundHalfEven(n / 5.0));
    const int m = n - q;
    const float two_pi = 8 * std::atan(1.0f);
    const float step = m > 0 ? two_pi / static_cast<float>(m) : 0.0f;
    Matrix x(n, 2);
    for (int i = 1; i <= n; ++i) {
      if (i <= m) x(i, 1) = std::cos(static_cast<float>(i) * step - step / 2);
    }
    for (int i = q + 1; i <= n; ++i)
      x(i, 2) = std::cos(static_cast<float>(i - q) * step - step / 2);
    BuildOperator(op, x, 0, false);
  }
  Vector bv(2);
  MultiplyMatrixVector(op.p, y, bv);
  b = Vector2{bv(1), bv(2)};
}

void RotateCoefPair(RotationCache& cache, float& x, float& y, float angle) {
  if (!cache.valid || angle != cache.angle || angle == 0) {
    cache.co = std::cos(angle);
    cache.si = std::sin(angle);
    cache.angle = angle;
    cache.valid = true;
  }
  const float xr = cache.co * x - cache.si * y;
  const float yr = cache.si * x + cache.co * y;
  x = xr;
  y = yr;
}

}  // namespace lib
