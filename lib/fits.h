#pragma once
// Least-squares fits of the bridge's samples: bulk blocks with a step model plus a linear
// drift, spin windows with one cosine and one sine term. Each fit builds its operator
// P = G X' once and keeps it (with A = X'X and G) in the program run's FitOperators.

#include "lib/matrix_types.h"

namespace lib {

// One fit's operator, built for a geometry and kept for the run.
struct FitOperator {
  bool built = false;
  int n = 0;    // samples the operator was built for
  int gap = 0;  // bulk fits: the move's length in sample periods
  Matrix p;     // 2 x n
  Matrix2 a;    // X'X
  Matrix2 g;    // the inverse the fit uses
  int builds = 0;
};

// The cosine and sine of the last rotation angle.
struct RotationCache {
  bool valid = false;
  float angle = 0;
  float co = 1;
  float si = 0;
};

struct FitOperators {
  FitOperator bulk_three_phase;
  FitOperator bulk_two_phase;
  FitOperator spin;
  RotationCache rotation;
};

// Normal bulk block (out, in, out) of samples y(1..n): b(1) the step (in minus out), b(2) the
// drift per sample period, both in sample units; err the standard error of b(1).
void FitBulkThreePhase(FitOperators& ops, const Vector& y, int gap, Vector2& b, float& err);
// Restarted bulk block (in, out).
void FitBulkTwoPhase(FitOperators& ops, const Vector& y, int gap, Vector2& b, float& err);
// One spin window of a revolution and a quarter: b(1) the cosine coefficient of its first
// revolution, b(2) the sine coefficient of its last.
void FitSpinHarmonic(FitOperators& ops, const Vector& y, Vector2& b);
// Rotates the (cosine, sine) pair (x, y) by `angle` radians in place.
void RotateCoefPair(RotationCache& cache, float& x, float& y, float angle);

}  // namespace lib
