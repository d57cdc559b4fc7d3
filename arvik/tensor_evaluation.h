#pragma once
// The tensor of a spinning specimen from its twelve spin terms and its bulk value: least-squares
// deviatoric components, eigen-decomposition, error propagation into the principal frame, the
// anisotropy tests F, F12, F23, two 95 % confidence angles per principal axis, the optional
// demagnetisation correction and the norming. Carried in double from the stored single inputs;
// the results are rounded to single as the report prints and the result file stores them.

#include <array>

#include "arvik/evaluation_result.h"
#include "lib/matrix_types.h"

namespace arvik {

// The 95 % point of the F distribution with 2 and 7 degrees of freedom.
inline constexpr double CONFIDENCE_F27 = 4.7374;

// Covariance of the fitted components per unit variance of a spin term.
const lib::DoubleMatrix6& SpinCovariance();
// Positions of K11, K22, K12 among the six components; +1 gives K22, K33, K23.
inline constexpr std::array<int, 3> PAIR_INDEX{1, 2, 4};
// Row 1: difference of the two diagonal components; row 2: the off-diagonal one.
const lib::FixedMatrix<2, 3, double>& PairContrast();

struct EvaluationInput {
  // co(1..6) then sn(1..6): cosine and sine terms of the two halves of each axis, SI, holder
  // removed, axis 1's cosines and axis 2's sines with inverted sign.
  std::array<float, 12> spin_values{};
  float bulk = 0;  // already scaled to the nominal volume
  float p5 = 0;    // 1: demagnetisation correction
  float p6 = 0;    // nominal volume, ccm
  float act_vol = 0;

  float Co(int i) const { return spin_values.at(static_cast<std::size_t>(i - 1)); }
  float Sn(int i) const { return spin_values.at(static_cast<std::size_t>(i + 5)); }
};

// s0 of the fit is returned through `s0` when given (tests and the report's standard error).
EvaluationResult EvaluateTensor(const EvaluationInput& input, float* s0 = nullptr);

// Steps shared with the static program: principal values λ plus `offset`, the demagnetisation
// correction when p5 = 1, the mean, the norming factor, the normed values and errors, and the
// normed error s0 / norming of one reading.
void NormPrincipalValues(const lib::DoubleVector3& lambda, const lib::DoubleVector3& errors,
                         double offset, float p5, double s0, EvaluationResult& result);

}  // namespace arvik
