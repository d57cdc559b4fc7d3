#pragma once
// Long-double references for the programs' tensor statistics: a symmetric 3 x 3 eigen-solver
// (classical Jacobi run until the off-diagonal elements vanish at long-double precision) and the
// comparisons the precision tests make. Written apart from the library's routines.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace harness {

using LongVector3 = std::array<long double, 3>;
using LongMatrix3 = std::array<LongVector3, 3>;

struct LongEigen3 {
  LongVector3 values;   // descending
  LongMatrix3 vectors;  // vectors[i][j]: component i of the unit eigenvector of values[j]
};

// Eigenvalues in descending order; each eigenvector turned so that its third component is not
// negative.
inline LongEigen3 ReferenceEigen(LongMatrix3 a) {
  LongMatrix3 v{};
  for (int i = 0; i < 3; ++i) v[i][i] = 1;
  for (int sweep = 0; sweep < 60; ++sweep) {
    long double off = 0, scale = 0;
    for (int i = 0; i < 3; ++i) {
      scale += a[i][i] * a[i][i];
      for (int j = i + 1; j < 3; ++j) off += a[i][j] * a[i][j];
    }
    if (off == 0 || off < 1e-40L * (scale + off)) break;
    for (int p = 0; p < 3; ++p) {
      for (int q = p + 1; q < 3; ++q) {
        if (a[p][q] == 0) continue;
        const long double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const long double t =
            (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const long double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < 3; ++k) {
          const long double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k) {
          const long double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        a[p][q] = a[q][p] = 0;  // what the rotation is for; rounding would leave a trace
        for (int k = 0; k < 3; ++k) {
          const long double vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
    }
  }
  std::array<int, 3> order{0, 1, 2};
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      if (a[order[j]][order[j]] > a[order[i]][order[i]]) std::swap(order[i], order[j]);
  LongEigen3 e{};
  for (int j = 0; j < 3; ++j) {
    const int src = order[j];
    e.values[j] = a[src][src];
    const long double sign = v[2][src] < 0 ? -1 : 1;
    for (int i = 0; i < 3; ++i) e.vectors[i][j] = sign * v[i][src];
  }
  return e;
}

// What the precision tests compare: the program's single value against the reference, errors to
// a relative 1e-5, tests for anisotropy to a relative 1e-5 (1e-5 absolute below 1, where a test
// of two values that lie together within the rounding of a far larger one is 0 in any
// precision), angles to 0.01 degree. A reference NaN means "not computed": the program must
// hold no value there either.
inline bool ExpectComputed(float program, long double reference, const std::string& what) {
  if (!std::isnan(reference)) return true;
  EXPECT_TRUE(std::isnan(program)) << what << " should not be computed, is " << program;
  return false;
}

inline void ExpectRelative(float program, long double reference, const std::string& what) {
  if (!ExpectComputed(program, reference, what)) return;
  const double want = static_cast<double>(reference);
  EXPECT_NEAR(program, want, 1e-5 * std::fabs(want)) << what;
}

inline void ExpectTest(float program, long double reference, const std::string& what) {
  if (!ExpectComputed(program, reference, what)) return;
  const double want = static_cast<double>(reference);
  EXPECT_NEAR(program, want, 1e-5 * std::max(1.0, std::fabs(want))) << what;
}

inline void ExpectAngle(float program, long double reference, const std::string& what) {
  if (!ExpectComputed(program, reference, what)) return;
  EXPECT_NEAR(program, static_cast<double>(reference), 0.01) << what;
}

}  // namespace harness
