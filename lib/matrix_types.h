#pragma once
// Small matrices and vectors, indexed from 1 so that the tensor code reads like its formulas.
// Fixed-size types (Matrix3, Matrix6, Vector3, ...) keep their bounds 1..N in the type; Matrix and
// Vector carry any index bounds at run time, for the routines that work on arrays of any size
// (least-squares operators, sample windows). Values are single precision as stored; the
// evaluations carry their intermediate tensors in the double forms (DoubleMatrix3, ...).
//
// Every type offers RowLow()/RowHigh()/ColLow()/ColHigh() (matrices) or Low()/High() (vectors)
// and element access through operator(). Indices outside the bounds are a programming error and
// are caught by an assertion.

#include <array>
#include <cassert>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace lib {

// Operands whose index bounds do not agree (the routines' error code 13). The programs never
// raise it; it marks a broken invariant in the calling code, so it is an exception, not a value.
class DimensionMismatch : public std::logic_error {
 public:
  static constexpr int CODE = 13;
  explicit DimensionMismatch(const char* routine) : std::logic_error(routine) {}
  int code() const { return CODE; }
};

template <int ROWS, int COLS, class T = float>
class FixedMatrix {
 public:
  static_assert(ROWS > 0 && COLS > 0);
  using value_type = T;
  constexpr FixedMatrix() = default;
  // Row by row: FixedMatrix<2, 2>{{1, 2}, {3, 4}}.
  constexpr FixedMatrix(std::initializer_list<std::initializer_list<T>> rows) {
    int i = 1;
    for (const auto& row : rows) {
      int j = 1;
      for (T x : row) (*this)(i, j++) = x;
      ++i;
    }
  }
  // The same matrix in another precision (rounded when narrowing).
  template <class U>
  constexpr explicit FixedMatrix(const FixedMatrix<ROWS, COLS, U>& other) {
    for (int i = 1; i <= ROWS; ++i) {
      for (int j = 1; j <= COLS; ++j) (*this)(i, j) = static_cast<T>(other(i, j));
    }
  }

  static constexpr int RowLow() { return 1; }
  static constexpr int RowHigh() { return ROWS; }
  static constexpr int ColLow() { return 1; }
  static constexpr int ColHigh() { return COLS; }

  constexpr T& operator()(int i, int j) {
    assert(i >= 1 && i <= ROWS && j >= 1 && j <= COLS);
    return a_[(i - 1) * COLS + (j - 1)];
  }
  constexpr T operator()(int i, int j) const {
    assert(i >= 1 && i <= ROWS && j >= 1 && j <= COLS);
    return a_[(i - 1) * COLS + (j - 1)];
  }

  static constexpr FixedMatrix Identity() {
    static_assert(ROWS == COLS);
    FixedMatrix m;
    for (int i = 1; i <= ROWS; ++i) m(i, i) = 1;
    return m;
  }

  bool operator==(const FixedMatrix&) const = default;

 private:
  std::array<T, ROWS * COLS> a_{};
};

template <int N, class T = float>
class FixedVector {
 public:
  static_assert(N > 0);
  using value_type = T;
  constexpr FixedVector() = default;
  constexpr FixedVector(std::initializer_list<T> values) {
    int i = 1;
    for (T x : values) (*this)(i++) = x;
  }
  // The same vector in another precision (rounded when narrowing).
  template <class U>
  constexpr explicit FixedVector(const FixedVector<N, U>& other) {
    for (int i = 1; i <= N; ++i) (*this)(i) = static_cast<T>(other(i));
  }

  static constexpr int Low() { return 1; }
  static constexpr int High() { return N; }

  constexpr T& operator()(int i) {
    assert(i >= 1 && i <= N);
    return a_[i - 1];
  }
  constexpr T operator()(int i) const {
    assert(i >= 1 && i <= N);
    return a_[i - 1];
  }

  bool operator==(const FixedVector&) const = default;

 private:
  std::array<T, N> a_{};
};

// A matrix with run-time index bounds (row_low..row_high, col_low..col_high); an empty range
// (high = low - 1) is allowed.
class Matrix {
 public:
  Matrix() = default;
  // rows x cols, indexed from 1.
  Matrix(int rows, int cols) : Matrix(1, rows, 1, cols) {}
  Matrix(int row_low, int row_high, int col_low, int col_high)
      : row_low_(row_low), row_high_(row_high), col_low_(col_low), col_high_(col_high) {
    assert(row_high >= row_low - 1 && col_high >= col_low - 1);
    a_.assign(static_cast<size_t>(Rows()) * static_cast<size_t>(Cols()), 0.0f);
  }

  int RowLow() const { return row_low_; }
  int RowHigh() const { return row_high_; }
  int ColLow() const { return col_low_; }
  int ColHigh() const { return col_high_; }
  int Rows() const { return row_high_ - row_low_ + 1; }
  int Cols() const { return col_high_ - col_low_ + 1; }

  float& operator()(int i, int j) { return a_[Offset(i, j)]; }
  float operator()(int i, int j) const { return a_[Offset(i, j)]; }

 private:
  size_t Offset(int i, int j) const {
    assert(i >= row_low_ && i <= row_high_ && j >= col_low_ && j <= col_high_);
    return static_cast<size_t>(i - row_low_) * static_cast<size_t>(Cols()) +
           static_cast<size_t>(j - col_low_);
  }
  int row_low_ = 1, row_high_ = 0, col_low_ = 1, col_high_ = 0;
  std::vector<float> a_;
};

// A vector with run-time index bounds low..high.
class Vector {
 public:
  Vector() = default;
  explicit Vector(int n) : Vector(1, n) {}
  Vector(int low, int high) : low_(low), high_(high) {
    assert(high >= low - 1);
    a_.assign(static_cast<size_t>(high - low + 1), 0.0f);
  }

  int Low() const { return low_; }
  int High() const { return high_; }
  int Size() const { return high_ - low_ + 1; }

  float& operator()(int i) {
    assert(i >= low_ && i <= high_);
    return a_[static_cast<size_t>(i - low_)];
  }
  float operator()(int i) const {
    assert(i >= low_ && i <= high_);
    return a_[static_cast<size_t>(i - low_)];
  }

 private:
  int low_ = 1, high_ = 0;
  std::vector<float> a_;
};

using Matrix2 = FixedMatrix<2, 2>;
using Matrix3 = FixedMatrix<3, 3>;
using Matrix6 = FixedMatrix<6, 6>;
using Vector2 = FixedVector<2>;
using Vector3 = FixedVector<3>;
using Vector6 = FixedVector<6>;

// The six independent components of a symmetric tensor: K11, K22, K33, K12, K23, K31.
using TensorComponents6 = FixedVector<6>;

using DoubleMatrix2 = FixedMatrix<2, 2, double>;
using DoubleMatrix3 = FixedMatrix<3, 3, double>;
using DoubleMatrix6 = FixedMatrix<6, 6, double>;
using DoubleVector3 = FixedVector<3, double>;
using DoubleComponents6 = FixedVector<6, double>;

// Declination and inclination of one axis in degrees: D in [0, 360) from north through east,
// I in [-90, 90], positive downward.
struct Direction {
  float declination = 0;
  float inclination = 0;
};

}  // namespace lib
