/*
 * Does the arithmetic of symmetric tensors and reads them from text. Six stored elements stand for
 * nine, and the double sums reach them through At, which folds the mirrored pairs together.
 */
#include "sim/tensor.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace sim {

double SymmetricTensor::At(int i, int j) const {
  // Ordering the indices leaves three off-diagonal cases: (3,1) becomes (1,3) and gives k31.
  if (i > j) std::swap(i, j);
  if (i == j) return i == 1 ? k11 : (i == 2 ? k22 : k33);
  if (i == 1) return j == 2 ? k12 : k31;
  return k23;
}

double SymmetricTensor::Along(const Vec3& u) const {
  double sum = 0;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) sum += u[i - 1] * At(i, j) * u[j - 1];
  return sum;
}

SymmetricTensor SymmetricTensor::InFrame(const Frame& r) const {
  auto element = [&](int a, int b) {
    double sum = 0;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) sum += r[a - 1][i - 1] * At(i, j) * r[b - 1][j - 1];
    return sum;
  };
  // The order must match the struct's fields, with 31 last. A frame that swaps axes 1 and 2 puts
  // the old k22 first.
  return {element(1, 1), element(2, 2), element(3, 3), element(1, 2), element(2, 3), element(3, 1)};
}

SymmetricTensor SymmetricTensor::Deviatoric() const {
  const double m = Mean();
  // Diagonal 3, 2, 1 has mean 2 and becomes 1, 0, -1, which sums to zero.
  return {k11 - m, k22 - m, k33 - m, k12, k23, k31};
}

SymmetricTensor SymmetricTensor::operator+(const SymmetricTensor& o) const {
  return {k11 + o.k11, k22 + o.k22, k33 + o.k33, k12 + o.k12, k23 + o.k23, k31 + o.k31};
}

std::optional<std::vector<double>> ParseNumbers(std::string_view text) {
  std::vector<double> values;
  std::size_t start = 0;
  // The <= gives an empty last item its turn, so "1," and an empty text are refused.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string item(text.substr(start, end - start));
    const char* begin = item.c_str();
    while (*begin == ' ') ++begin;
    char* stop = nullptr;
    const double v = std::strtod(begin, &stop);
    while (stop && *stop == ' ') ++stop;
    // Refuses an item with no number, with trailing text, or with inf or nan, which strtod
    // accepts.
    if (stop == begin || *stop != '\0' || !std::isfinite(v)) return std::nullopt;
    values.push_back(v);
    start = end + 1;
  }
  return values;
}

std::optional<SymmetricTensor> ParseTensor(std::string_view text) {
  const auto values = ParseNumbers(text);
  if (!values) return std::nullopt;
  const std::vector<double>& v = *values;
  if (v.size() == 1) return SymmetricTensor::Isotropic(v[0]);
  if (v.size() != 6) return std::nullopt;
  return SymmetricTensor{v[0], v[1], v[2], v[3], v[4], v[5]};
}

}  // namespace sim
