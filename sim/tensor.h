#pragma once
// Susceptibility tensors of the simulated bench: symmetric 3 x 3 in SI, held in double precision
// (the instrument is physics; single precision belongs to the programs).

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace sim {

using Vec3 = std::array<double, 3>;

// Rows are the axes of a new frame written in the old one (a rotation when orthonormal).
using Frame = std::array<Vec3, 3>;

struct SymmetricTensor {
  double k11 = 0, k22 = 0, k33 = 0, k12 = 0, k23 = 0, k31 = 0;

  // 1-based element access, (i, j) and (j, i) alike.
  double At(int i, int j) const;
  // Susceptibility along a direction: u' K u (u need not be a unit vector).
  double Along(const Vec3& u) const;
  // The same tensor seen from `frame`: R K R'.
  SymmetricTensor InFrame(const Frame& frame) const;
  double Mean() const { return (k11 + k22 + k33) / 3; }
  SymmetricTensor Deviatoric() const;
  SymmetricTensor operator+(const SymmetricTensor& other) const;

  static SymmetricTensor Isotropic(double k) { return {k, k, k, 0, 0, 0}; }
};

// Comma-separated finite numbers ("3e-4,-2.5E-06").
std::optional<std::vector<double>> ParseNumbers(std::string_view text);
// "K11,K22,K33,K12,K23,K31", or a single value for an isotropic tensor.
std::optional<SymmetricTensor> ParseTensor(std::string_view text);

}  // namespace sim
