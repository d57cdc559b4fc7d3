/*
 * Composes the report as text in a ColumnText, where fields are placed by Tab columns and fixed
 * mask widths. ReportHeadText stands alone; ReportResultsText prints the statistics and then hands
 * its buffer to DirectionBlocks, which adds the direction rows. There the eigenvectors pass from
 * frame to frame, specimen to geographic to tectonic, each rotation working on the matrix the one
 * before it left, except that the matrix is restored before the second system. Values marked as
 * not computed turn into blanks of equal width, so the columns after them keep their place.
 */
#include "arvik/specimen_report.h"

#include <cmath>

#include "arvik/column_text.h"
#include "lib/matrix.h"
#include "lib/number_format.h"
#include "platform/number_text.h"

namespace arvik {
namespace {

constexpr std::string_view TITLE = "ANISOTROPY OF SUSCEPTIBILITY";
constexpr std::string_view ANGLE_MASK = "#########.#";
constexpr std::string_view DIRECTION_MASK = "########";
constexpr std::string_view TENSOR_MASK = "####.####";

std::string DefaultTextWithoutBlank(float x) {
  return platform::ShortestNumberText(x);
}

// " 1 ": a whole number as the console prints it.
std::string WholeNumberText(int n) {
  return platform::StandardNumberText(static_cast<float>(n));
}

void EmptyLines(ColumnText& out, int n) {
  for (int i = 0; i < n; ++i) out.EndLine();
}

// One block of directions and normed tensor for the directions V.
void DirectionBlock(ColumnText& out, std::string_view label, const lib::Matrix3& v,
                    const lib::Matrix3& l, lib::Matrix3& q) {
  // The tensor is rebuilt first because both lines print parts of it: the diagonal goes beside D,
  // the components 12, 23 and 31 beside I. The caller also reads q afterwards.
  lib::TransformTensor(v, l, q);
  float d[3], inc[3];
  lib::ComputeDirections(v, d, inc);
  out.Add(label).Tab(11).Add("D").Tab(15);
  for (float x : d) out.Add(MaskedNumber(DIRECTION_MASK, x));
  out.Tab(44);
  for (int i = 1; i <= 3; ++i) out.Add(MaskedNumber(TENSOR_MASK, q(i, i)));
  out.EndLine();
  out.Add("system").Tab(11).Add("I").Tab(15);
  for (float x : inc) out.Add(MaskedNumber(DIRECTION_MASK, x));
  out.Tab(44);
  out.Add(MaskedNumber(TENSOR_MASK, q(1, 2)))
      .Add(MaskedNumber(TENSOR_MASK, q(2, 3)))
      .Add(MaskedNumber(TENSOR_MASK, q(3, 1)));
  out.EndLine();
  out.EndLine();
}

// V := R V, turned downward, then its block.
void RotatedBlock(ColumnText& out, std::string_view label, const lib::Matrix3& r, lib::Matrix3& v,
                  const lib::Matrix3& l, lib::Matrix3& q) {
  // V is overwritten, so the caller's next rotation starts from the frame printed here. Reversing
  // an eigenvector leaves its axis unchanged, so the sign step alters the printed directions but
  // not the tensor.
  lib::MultiplyMatrices(r, v, v);
  lib::NormalizeEigenvectorSigns(v, v, -1);
  DirectionBlock(out, label, v, l, q);
}

lib::TensorComponents6 DirectionBlocks(ColumnText& out, const EvaluationResult& result,
                                       const SpecimenOrientation& orientation,
                                       const lib::OrientationParameters& p) {
  lib::Matrix3 v = result.V;
  lib::Matrix3 q;
  DirectionBlock(out, "Specimen", v, result.L, q);
  if (orientation.oriented) {
    float azimuth = orientation.azimuth;
    float dip = orientation.dip;
    lib::Matrix3 r;
    lib::BuildOrientationMatrix(p, azimuth, dip, r);
    RotatedBlock(out, "Geograph", r, v, result.L, q);
  }
  // The frame both tectonic systems start from: geographic for an oriented specimen, otherwise
  // specimen.
  const lib::Matrix3 saved = v;
  lib::TensorComponents6 stored;
  // Taken before the loop, whose blocks overwrite q with tectonic tensors.
  lib::PackTensor(q, stored, 1);
  static const float PI = static_cast<float>(4.0 * std::atan(1.0));
  for (int j = 1; j <= 2; ++j) {
    const TectonicSystem& system = orientation.System(j);
    if (!system.Present()) continue;
    // System 1 has left v in its own tectonic frame; without the reset, system 2 would be rotated
    // on top of it.
    if (j == 2) v = saved;
    lib::Matrix3 r;
    lib::BuildTectonicCorrection(system.Angle(1), system.Angle(2), system.Angle(3), system.Angle(4),
                                 r);
    RotatedBlock(out, "Paleo" + WholeNumberText(j), r, v, result.L, q);
    // Angle 3 goes from degrees to radians for a turn about the third axis. At 90 the sine is 1
    // and the cosine 0, so the matrix is practically the identity; at 0 it is a quarter turn.
    const float a = system.Angle(3) / (180.0f / PI);
    const lib::Matrix3 turn{
        {std::sin(a), -std::cos(a), 0}, {std::cos(a), std::sin(a), 0}, {0, 0, 1}};
    RotatedBlock(out, "Tecto" + WholeNumberText(j), turn, v, result.L, q);
  }
  return stored;
}

}  // namespace

std::string FormatAnglePair(float a, float b) {
  std::string pair = DefaultTextWithoutBlank(a) + "/" + DefaultTextWithoutBlank(b);
  // Half of the missing width goes in front and no blanks follow: "90/5" has 4 characters, so (7 -
  // 4) / 2 gives 1 blank. The size test also keeps the unsigned subtraction from wrapping.
  if (pair.size() < 7) pair.insert(0, (7 - pair.size()) / 2, ' ');
  return pair;
}

std::string MaskedNumber(std::string_view mask, float value) {
  if (!HasValue(value)) return std::string(mask.size(), ' ');
  return platform::FormatUsing(mask, value);
}

std::string EngineeringOrBlank(float value, int digits) {
  if (!HasValue(value)) return std::string(static_cast<std::size_t>(digits + 6), ' ');
  return lib::FormatEngineering(value, static_cast<int16_t>(digits));
}

std::string ReportHeadText(const EvaluationVariant& variant, const SpecimenOrientation& o,
                           const lib::OrientationParameters& p, float holder, float act_vol) {
  ColumnText out;
  out.Add(o.name).Tab(18).Add(TITLE).Tab(50);
  out.Add("Program ").Add(variant.program_name).Add(" ver.").Add(variant.program_version);
  out.EndLine();
  // Trailing blanks get no underline: a name of three letters and two blanks has three asterisks.
  std::string trimmed = o.name;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  out.Add(std::string(trimmed.size(), '*')).EndLine();
  out.EndLine();
  out.Add("Azi").Add(MaskedNumber("######", o.azimuth)).Tab(16).Add("O.P. :");
  for (int i = 1; i <= 4; ++i) out.Add(MaskedNumber("####", p(i)));
  out.Tab(55).Add("Nom. vol.").Tab(65).Add(MaskedNumber("##.##", p(6))).EndLine();
  out.EndLine();
  out.Add("Dip").Add(MaskedNumber("######", o.dip)).Tab(16).Add("Demag. fac. : ");
  // Both answers are three characters wide, so the holder value stays in its column.
  out.Add(p(5) == 1 ? "YES" : " NO").Add("   Holder ").Add(EngineeringOrBlank(holder, 3));
  out.Tab(55).Add("Act. vol.").Tab(65).Add(MaskedNumber("##.##", act_vol)).EndLine();
  EmptyLines(out, 2);
  out.Add("T1").Tab(13).Add("F1").Tab(25).Add("L1").Tab(43).Add("T2").Tab(55).Add("F2");
  out.Tab(67).Add("L2").EndLine();
  out.EndLine();
  const TectonicSystem& s1 = o.System(1);
  const TectonicSystem& s2 = o.System(2);
  out.Add(s1.CodeText()).Tab(10).Add(FormatAnglePair(s1.entered_angle1, s1.Angle(2)));
  out.Tab(22).Add(FormatAnglePair(s1.Angle(3), s1.Angle(4)));
  out.Tab(43).Add(s2.CodeText()).Tab(52).Add(FormatAnglePair(s2.entered_angle1, s2.Angle(2)));
  out.Tab(64).Add(FormatAnglePair(s2.Angle(3), s2.Angle(4))).EndLine();
  EmptyLines(out, 2);
  return out.text();
}

ReportResults ReportResultsText(const EvaluationVariant& variant, const EvaluationResult& r,
                                const lib::FactorSelection& factors,
                                const SpecimenOrientation& orientation,
                                const lib::OrientationParameters& p, std::string_view date) {
  ColumnText out;
  out.Tab(3).Add("Mean").Tab(16).Add("Norming").Tab(variant.standard_column).Add("Standard");
  out.Tab(49).Add("Tests for anisotropy").EndLine();
  out.EndLine();
  out.Tab(3).Add("susc.").Tab(16).Add("factor").Tab(variant.standard_column).Add("err. [%]");
  out.Tab(48).Add("F").Tab(57).Add("F12").Tab(68).Add("F23").EndLine();
  out.EndLine();
  // The fraction becomes a percentage, 0.012 giving 1.2, while NO_VALUE passes unscaled so that
  // MaskedNumber still recognises it.
  const float percent = HasValue(r.standard_error) ? r.standard_error * 100.0f : NO_VALUE;
  out.Add(EngineeringOrBlank(r.mean, 4)).Tab(14).Add(EngineeringOrBlank(r.norming, 4));
  // No tab comes before this field, so the width of the variant's mask decides where its digits
  // fall.
  out.Add(MaskedNumber(variant.standard_error_mask, percent)).Tab(38);
  out.Add(MaskedNumber(ANGLE_MASK, r.f))
      .Add(MaskedNumber(ANGLE_MASK, r.f12))
      .Add(MaskedNumber(ANGLE_MASK, r.f23))
      .EndLine();
  EmptyLines(out, 2);
  out.Tab(11).Add("Normed principal").Tab(48).Add("95% confidence angles").EndLine();
  out.EndLine();
  out.Tab(11).Add("susceptibilities").Tab(46).Add(variant.confidence_heads[0]).Tab(57);
  out.Add(variant.confidence_heads[1]).Tab(68).Add(variant.confidence_heads[2]).EndLine();
  out.EndLine();
  out.Add(MaskedNumber("####.####", r.k(1)))
      .Add(MaskedNumber("#######.####", r.k(2)))
      .Add(MaskedNumber("#######.####", r.k(3)))
      .Tab(38);
  for (int i = 1; i <= 3; ++i) out.Add(MaskedNumber(ANGLE_MASK, r.E(1, i)));
  out.EndLine();
  out.EndLine();
  // The sign pair and its 7-character mask together fill the 9 characters of the k(1) mask above,
  // which keeps the decimal points of values and errors in line.
  out.Add("+-")
      .Add(MaskedNumber("##.####", r.s(1)))
      .Add(MaskedNumber("#######.####", r.s(2)))
      .Add(MaskedNumber("#######.####", r.s(3)));
  if (variant.second_angle_row) {
    out.Tab(38);
    for (int i = 1; i <= 3; ++i) out.Add(MaskedNumber(ANGLE_MASK, r.E(2, i)));
  }
  out.EndLine();
  out.EndLine();
  // The loop's reference to the member keeps the returned temporary alive while its lines are
  // read.
  for (const std::string& line :
       lib::ComputeAnisotropyFactors(factors, r.k(1), r.k(2), r.k(3)).lines) {
    out.Add(line).EndLine();
  }
  EmptyLines(out, 2);
  out.Tab(19).Add("Principal directions").Tab(52).Add("Normed tensor").EndLine();
  out.EndLine();
  ReportResults results;
  results.stored_tensor = DirectionBlocks(out, r, orientation, p);
  out.EndLine();
  out.Add(date).EndLine();
  results.text = out.text();
  return results;
}

}  // namespace arvik
