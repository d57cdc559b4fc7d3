#pragma once
// The specimen report as text: the head (name, orientation data, tectonic systems), the results
// (mean, norming factor, tests, normed principal values, confidence angles, the factor block)
// and the direction blocks of every frame that applies, each line ended by CR LF. Composed as
// pure functions; the evaluation road writes the text into the report file.

#include <string>
#include <string_view>

#include "arvik/evaluation_result.h"
#include "arvik/evaluation_variant.h"
#include "arvik/specimen_orientation.h"
#include "lib/anisotropy_factors.h"
#include "lib/geometry.h"
#include "lib/matrix_types.h"

namespace arvik {

// Pair(a, b): "a/b" in default number texts without their leading blank, centred into 7
// characters by blanks in front when shorter.
std::string FormatAnglePair(float a, float b);

// A number through a mask, or blanks as wide as the mask when the number was not computed.
std::string MaskedNumber(std::string_view mask, float value);
// Engineering notation with `digits` digits, or blanks of its width when not computed.
std::string EngineeringOrBlank(float value, int digits);

// Lines 1-13 of the report.
std::string ReportHeadText(const EvaluationVariant& variant, const SpecimenOrientation& orientation,
                           const lib::OrientationParameters& p, float holder, float act_vol);

struct ReportResults {
  std::string text;
  // The normed tensor of the result record: geographic frame for an oriented specimen, else
  // specimen frame.
  lib::TensorComponents6 stored_tensor;
};

// The results from the line after the head to the date line.
ReportResults ReportResultsText(const EvaluationVariant& variant, const EvaluationResult& result,
                                const lib::FactorSelection& factors,
                                const SpecimenOrientation& orientation,
                                const lib::OrientationParameters& p, std::string_view date);

}  // namespace arvik
