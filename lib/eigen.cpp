#include "lib/eigen.h"

#include <algorithm>
#include <cmath>

namespace lib::detail {
namespace {

// Bounds the sweeps for input that cannot converge (infinite or NaN elements); finite
// symmetric matrices finish in a few dozen sweeps at most.
constexpr int SWEEP_LIMIT = 1000;

}  // namespace

void JacobiRotate(int n, std::vector<float>& w, std::vector<float>& v, std::vector<int>& order,
                  std::vector<float>& values) {
  const size_t nn = static_cast<size_t>(n);
  auto W = [&](int i, int j) -> float& { return w[(i - 1) * nn + (j - 1)]; };
  v.assign(nn * nn, 0.0f);
  auto V = [&](int i, int j) -> float& { return v[(i - 1) * nn + (j - 1)]; };
  for (int i = 1; i <= n; ++i) V(i, i) = 1;

  float off = 0;
  for (int r = 2; r <= n; ++r) {
    for (int q = 1; q <= r - 1; ++q) off += W(r, q) * W(r, q);
  }
  off *= 2;
  const float m2 = n > 1 ? off / static_cast<float>(n * n - n) : 0.0f;
  float sum = 0, sum_sq = 0;
  for (int i = 1; i <= n; ++i) {
    sum += W(i, i);
    sum_sq += W(i, i) * W(i, i);
  }
  // A variance; rounding must not make it negative (its root sets the final threshold).
  const float dv = std::max(0.0f, (sum_sq - sum * sum / static_cast<float>(n)) / n);
  const float final_thr = std::sqrt((dv + m2) / 2) * JACOBI_TOLERANCE;
  float thr = std::sqrt(m2);

  for (int sweep = 0; sweep < SWEEP_LIMIT; ++sweep) {
    bool rotated = false;
    for (int r = 2; r <= n; ++r) {
      for (int q = 1; q <= r - 1; ++q) {
        if (!(std::fabs(W(q, r)) > thr)) continue;
        rotated = true;
        const float aqq = W(q, q), arr = W(r, r), aqr = W(q, r);
        const float x = (aqq - arr) / 2;
        // Single values, each expression evaluated in double (no underflow of the squares).
        const float y = x == 0 ? -1.0f
                               : static_cast<float>(-(x > 0 ? 1.0 : -1.0) * aqr /
                                                    std::sqrt(static_cast<double>(aqr) * aqr +
                                                              static_cast<double>(x) * x));
        const float si = static_cast<float>(
            y / std::sqrt(2.0 + 2.0 * std::sqrt(std::max(0.0, 1.0 - static_cast<double>(y) * y))));
        const float co =
            static_cast<float>(std::sqrt(std::max(0.0, 1.0 - static_cast<double>(si) * si)));
        for (int i = 1; i <= n; ++i) {
          if (i == q || i == r) continue;
          const double tq = W(i, q), tr = W(i, r);
          W(i, r) = W(r, i) = static_cast<float>(tq * si + tr * co);
          W(i, q) = W(q, i) = static_cast<float>(tq * co - tr * si);
        }
        for (int i = 1; i <= n; ++i) {
          const double vq = V(i, q), vr = V(i, r);
          V(i, r) = static_cast<float>(vq * si + vr * co);
          V(i, q) = static_cast<float>(vq * co - vr * si);
        }
        const double s = si, c = co;
        W(q, q) = static_cast<float>(aqq * c * c + arr * s * s - 2.0 * aqr * s * c);
        W(r, r) = static_cast<float>(aqq * s * s + arr * c * c + 2.0 * aqr * s * c);
        W(q, r) = W(r, q) = static_cast<float>((aqq - arr) * s * c + aqr * (c * c - s * s));
      }
    }
    if (rotated) continue;
    if (thr > final_thr) {
      thr /= static_cast<float>(n);
      continue;
    }
    break;
  }

  values.resize(nn);
  order.resize(nn);
  for (int i = 1; i <= n; ++i) {
    values[i - 1] = W(i, i);
    order[i - 1] = i - 1;
  }
  for (int pass = 2; pass <= n; ++pass) {
    bool swapped = false;
    for (int i = 1; i <= n - pass + 1; ++i) {
      if (values[i - 1] < values[i]) {
        std::swap(values[i - 1], values[i]);
        std::swap(order[i - 1], order[i]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

}  // namespace lib::detail
