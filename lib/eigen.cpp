#include "lib/eigen.h"

#include <algorithm>
#include <cmath>

namespace lib::detail {
namespace {

// Bounds the sweeps for input that cannot converge (infinite or NaN elements); finite
// symmetric matrices finish in a few dozen sweeps at most.
constexpr int SWEEP_LIMIT = 1000;

}  // namespace

template <class T>
void JacobiRotate(int n, std::vector<T>& w, std::vector<T>& v, std::vector<int>& order,
                  std::vector<T>& values) {
  const size_t nn = static_cast<size_t>(n);
  auto W = [&](int i, int j) -> T& { return w[(i - 1) * nn + (j - 1)]; };
  v.assign(nn * nn, T{0});
  auto V = [&](int i, int j) -> T& { return v[(i - 1) * nn + (j - 1)]; };
  for (int i = 1; i <= n; ++i) V(i, i) = 1;

  T off = 0;
  for (int r = 2; r <= n; ++r) {
    for (int q = 1; q <= r - 1; ++q) off += W(r, q) * W(r, q);
  }
  off *= 2;
  const T m2 = n > 1 ? off / static_cast<T>(n * n - n) : T{0};
  T sum = 0, sum_sq = 0;
  for (int i = 1; i <= n; ++i) {
    sum += W(i, i);
    sum_sq += W(i, i) * W(i, i);
  }
  // A variance; rounding must not make it negative (its root sets the final threshold).
  const T dv = std::max(T{0}, (sum_sq - sum * sum / static_cast<T>(n)) / static_cast<T>(n));
  const T final_thr = std::sqrt((dv + m2) / 2) * static_cast<T>(JACOBI_TOLERANCE);
  T thr = std::sqrt(m2);

  for (int sweep = 0; sweep < SWEEP_LIMIT; ++sweep) {
    bool rotated = false;
    for (int r = 2; r <= n; ++r) {
      for (int q = 1; q <= r - 1; ++q) {
        if (!(std::fabs(W(q, r)) > thr)) continue;
        rotated = true;
        const T aqq = W(q, q), arr = W(r, r), aqr = W(q, r);
        const T x = (aqq - arr) / 2;
        // Values of T, each expression evaluated in double (no underflow of single squares).
        const T y = x == 0 ? T{-1}
                           : static_cast<T>(-(x > 0 ? 1.0 : -1.0) * aqr /
                                            std::sqrt(static_cast<double>(aqr) * aqr +
                                                      static_cast<double>(x) * x));
        const T si = static_cast<T>(
            y / std::sqrt(2.0 + 2.0 * std::sqrt(std::max(0.0, 1.0 - static_cast<double>(y) * y))));
        const T co = static_cast<T>(std::sqrt(std::max(0.0, 1.0 - static_cast<double>(si) * si)));
        for (int i = 1; i <= n; ++i) {
          if (i == q || i == r) continue;
          const double tq = W(i, q), tr = W(i, r);
          W(i, r) = W(r, i) = static_cast<T>(tq * si + tr * co);
          W(i, q) = W(q, i) = static_cast<T>(tq * co - tr * si);
        }
        for (int i = 1; i <= n; ++i) {
          const double vq = V(i, q), vr = V(i, r);
          V(i, r) = static_cast<T>(vq * si + vr * co);
          V(i, q) = static_cast<T>(vq * co - vr * si);
        }
        const double s = si, c = co;
        W(q, q) = static_cast<T>(aqq * c * c + arr * s * s - 2.0 * aqr * s * c);
        W(r, r) = static_cast<T>(aqq * s * s + arr * c * c + 2.0 * aqr * s * c);
        W(q, r) = W(r, q) = static_cast<T>((aqq - arr) * s * c + aqr * (c * c - s * s));
      }
    }
    if (rotated) continue;
    if (thr > final_thr) {
      thr /= static_cast<T>(n);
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

template void JacobiRotate(int, std::vector<float>&, std::vector<float>&, std::vector<int>&,
                           std::vector<float>&);
template void JacobiRotate(int, std::vector<double>&, std::vector<double>&, std::vector<int>&,
                           std::vector<double>&);

}  // namespace lib::detail
