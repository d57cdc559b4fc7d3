// The specimen report's text: the head and result tables column by column, the direction
// blocks of every frame, and a whole report against its golden file.

#include "arvik/specimen_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "lib/matrix.h"
#include "platform/files.h"

namespace arvik {
namespace {

// Splits on CR LF pairs alone, so a bare LF stays inside its line and two pairs in a row give an
// empty line. Text that ends without CR LF fails the expectation and its last piece is dropped,
// which leaves the list short. Empty text gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The text at 1-based column `col` of `line`, `len` characters.
std::string At(const std::string& line, int col, int len) {
  // substr throws when it starts beyond the end of the string, so a line that stops before the
  // column gives empty text and the comparison fails instead. A line that ends inside the field
  // gives the shorter piece.
  if (static_cast<int>(line.size()) < col) return "";
  return line.substr(col - 1, len);
}

// The head tests show where the six values go: the first four are printed after "O.P. :", the
// fifth decides "Demag. fac." and the sixth is the nominal volume.
lib::OrientationParameters P(float p1, float p2, float p3, float p4, float p5, float p6) {
  return lib::OrientationParameters{p1, p2, p3, p4, p5, p6};
}

// Fills both tectonic systems, so a report on this specimen has six direction blocks. Tests that
// need fewer clear one system or the whole orientation afterwards.
SpecimenOrientation Oriented(std::string name) {
  SpecimenOrientation o;
  o.ClearOrientation();
  o.name = std::move(name);
  o.source = OrientationSource::ManualInput;
  o.oriented = true;
  // The head prints azimuth and dip as whole degrees, 123.4 as 123 and 45.6 as 46, so truncation
  // instead of rounding would show in the dip.
  o.azimuth = 123.4f;
  o.dip = 45.6f;
  o.system_count = 2;
  TectonicSystem& s1 = o.System(1);
  s1.code = {'F', '0'};
  // The head must print the angle as it was entered: the F1 pair is 300/45, from this field and
  // Angle(2). Angle(1) holds a different number, 30, so printing that one by mistake fails the
  // head test. The L1 pair comes from Angle(3) and Angle(4).
  s1.entered_angle1 = 300;
  s1.Angle(1) = 30;
  s1.Angle(2) = 45;
  s1.Angle(3) = 300;
  s1.Angle(4) = 0;
  TectonicSystem& s2 = o.System(2);
  s2.code = {'A', 'B'};
  s2.entered_angle1 = 12.5f;
  s2.Angle(1) = 102;
  s2.Angle(2) = 40;
  s2.Angle(3) = 200;
  s2.Angle(4) = 15;
  return o;
}

// Principal axes: a turn of 30 degrees about the vertical, normed values 1.1, 1.0, 0.9.
EvaluationResult Result() {
  EvaluationResult r;
  const float c = std::cos(30 * M_PI / 180), s = std::sin(30 * M_PI / 180);
  // The matrix is written by rows and its columns are the axes: the first, (cos 30, sin 30, 0),
  // has declination 30, the second 120, and the third is vertical.
  r.V = lib::Matrix3{{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
  r.k = lib::Vector3{1.1f, 1.0f, 0.9f};
  r.s = lib::Vector3{0.0012f, 0.0034f, 0.0056f};
  r.mean = 3.2154e-4f;
  r.norming = 3.3e-4f;
  // A fraction that the report prints in percent: 0.001234 becomes 0.123 in the ARVIK table and
  // 0.12 in the MANVI one.
  r.standard_error = 0.001234f;
  r.f = 1234.5678f;
  // The nearest float to 123.45 lies just below it, yet the table expects 123.5, so rounding has
  // to go by the decimal digits. A plain printf with one decimal would give 123.4.
  r.f12 = 123.45f;
  r.f23 = 1.0e12f;  // too wide for its mask
  r.E = lib::FixedMatrix<2, 3>{{3.3f, 12.25f, 45.0f}, {2.0f, 7.5f, 60.0f}};
  // The same three values as r.k, kept equal by hand. The tensor in the specimen block is L turned
  // by V, so changing only one of the two makes this result contradict itself.
  lib::TensorComponents6 diagonal{1.1f, 1.0f, 0.9f, 0, 0, 0};
  lib::PackTensor(r.L, diagonal, 0);
  return r;
}

lib::FactorSelection Factors() {
  lib::FactorSelection f;
  // Of the eight slots, count says that three are used. The rest hold number 0 and name "0", which
  // must not appear in the factor block.
  f.numbers = {4, 6, 35, 0, 0, 0, 0, 0};
  f.names = {"P", "PJ%", "GEOMEAN", "0", "0", "0", "0", "0"};
  f.count = 3;
  return f;
}

// The first angle is padded on the left to three characters, the second not at all. A longer
// number is not cut, as 12.5 shows, and 0.5 loses its leading zero.
TEST(SpecimenReport, AnglePairs) {
  EXPECT_EQ(FormatAnglePair(30, 5), " 30/5");
  EXPECT_EQ(FormatAnglePair(300, 45), "300/45");
  EXPECT_EQ(FormatAnglePair(0, 0), "  0/0");
  EXPECT_EQ(FormatAnglePair(12.5f, 45), "12.5/45");
  EXPECT_EQ(FormatAnglePair(-5, 0.5f), " -5/.5");
}

TEST(SpecimenReport, HeadFollowsItsTable) {
  auto lines = Lines(
      ReportHeadText(ARVIK_EVALUATION, Oriented("KV-12"), P(6, 0, 6, 90, 0, 10), -1.234e-6f, 9.5f));
  ASSERT_EQ(lines.size(), 13u);
  // The name is padded to 17 characters, so the title starts in column 18. The asterisks on the
  // next line are as many as the name has characters.
  EXPECT_EQ(lines[0], "KV-12            ANISOTROPY OF SUSCEPTIBILITY    Program ARVIK ver.4.0");
  EXPECT_EQ(lines[1], "*****");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "Azi   123      O.P. :   6   0   6  90                 Nom. vol. 10.00");
  EXPECT_EQ(lines[5], "Dip    46      Demag. fac. :  NO   Holder -1.23E-06   Act. vol.  9.50");
  EXPECT_EQ(lines[8], "T1          F1          L1                T2          F2          L2");
  EXPECT_EQ(lines[10], "F0       300/45       300/0               AB       12.5/40     200/15");
  // The blank lines belong to the layout: with the six compared above, these seven account for all
  // thirteen. The failure message counts lines from 1.
  for (int i : {2, 4, 6, 7, 9, 11, 12}) EXPECT_EQ(lines[i], "") << i + 1;
}

// A name of 20 characters runs past column 18, where the title starts, so the title gets a line of
// its own and the rest moves down by one. The demagnetisation line is therefore at index 6 here
// and at 5 for the short name.
TEST(SpecimenReport, HeadOfALongNameAndTheDemagnetisationSwitch) {
  SpecimenOrientation o = Oriented("ABCDEFGHIJKLMNOPQRST");
  auto lines = Lines(ReportHeadText(ARVIK_EVALUATION, o, P(6, 0, 6, 0, 1, 10), 0, 10));
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(lines[1],
            std::string(17, ' ') + "ANISOTROPY OF SUSCEPTIBILITY    Program ARVIK ver.4.0");
  EXPECT_EQ(lines[2], std::string(20, '*'));
  EXPECT_EQ(At(lines[6], 16, 18), "Demag. fac. : YES ");
  EXPECT_EQ(At(lines[6], 34, 18), "  Holder  0.00E+00");
  // 1.5 and 2 give NO just as 0 does, so the switch is a comparison with 1 and not a test for
  // non-zero.
  for (float p5 : {0.0f, 1.5f, 2.0f}) {
    auto other = Lines(ReportHeadText(ARVIK_EVALUATION, o, P(6, 0, 6, 0, p5, 10), 0, 10));
    EXPECT_EQ(At(other[6], 30, 3), " NO") << p5;
  }
}

TEST(SpecimenReport, ResultsFollowTheirTable) {
  auto lines = Lines(ReportResultsText(ARVIK_EVALUATION, Result(), Factors(), Oriented("KV"),
                                       P(6, 0, 6, 0, 0, 10), "12-27-2026")
                         .text);
  ASSERT_GE(lines.size(), 30u);
  EXPECT_EQ(lines[0], "  Mean         Norming    Standard              Tests for anisotropy");
  EXPECT_EQ(lines[2], "  susc.        factor     err. [%]             F        F12        F23");
  // The mean and the norming factor keep the fixed exponent E-06, so 3.2154e-4 is 321.5E-06. The
  // last field is 11 characters wide; a number that does not fit is printed whole behind a "%" and
  // makes the line longer.
  EXPECT_EQ(lines[4],
            " 321.5E-06    330.0E-06     0.123         1234.6      123.5%1000000000000.0");
  EXPECT_EQ(lines[7], "          Normed principal                     95% confidence angles");
  EXPECT_EQ(lines[9], "          susceptibilities                   Ax1        Ax2        Ax3");
  EXPECT_EQ(lines[11], "   1.1000      1.0000      0.9000            3.3       12.3       45.0");
  EXPECT_EQ(lines[13], "+- 0.0012      0.0034      0.0056            2.0        7.5       60.0");
  for (int i : {1, 3, 5, 6, 8, 10, 12, 14}) EXPECT_EQ(lines[i], "") << i + 1;
  // The factor block from line 16.
  EXPECT_EQ(lines[15], "           Anisotropy factors (principal values positive)");
  EXPECT_EQ(lines[17], "P       PJ%     GEOMEAN ");
  // From the normed values 1.1, 1.0 and 0.9: 1.1 / 0.9 = 1.222, 100 * (1.1 - 0.9) / 1.1 = 18.182,
  // and the cube root of 0.99 is 0.997. Names and values share columns of 8 characters.
  EXPECT_EQ(lines[19], "   1.222  18.182   0.997");
  EXPECT_EQ(lines[20], "");
  EXPECT_EQ(lines[21], "");
  EXPECT_EQ(lines[22], "");
  EXPECT_EQ(lines[23], "                  Principal directions             Normed tensor");
  EXPECT_EQ(lines[24], "");
  EXPECT_EQ(lines[25].substr(0, 8), "Specimen");
  EXPECT_EQ(lines.back(), "12-27-2026");
  EXPECT_EQ(lines[lines.size() - 2], "");
}

// The MANVI table differs in the spacing of its heads, the two decimals of the standard error and
// the labels E12, E23 and E13. Its last row stops after the uncertainties, although the result
// passed in has a second row of angles.
TEST(SpecimenReport, StaticProgramHeadsAndOneAngleRow) {
  auto lines = Lines(ReportResultsText(MANVI_EVALUATION, Result(), Factors(), Oriented("KV"),
                                       P(6, 0, 6, 0, 0, 10), "12-27-2026")
                         .text);
  EXPECT_EQ(lines[0], "  Mean         Norming     Standard             Tests for anisotropy");
  EXPECT_EQ(lines[2], "  susc.        factor      err. [%]            F        F12        F23");
  EXPECT_EQ(At(lines[4], 24, 10), "      0.12");
  EXPECT_EQ(lines[9], "          susceptibilities                   E12        E23        E13");
  EXPECT_EQ(lines[13], "+- 0.0012      0.0034      0.0056");
}

TEST(SpecimenReport, NumbersNotComputedAreBlankInTheirFields) {
  EvaluationResult r = Result();
  // A missing number must leave blanks as wide as its field, otherwise the numbers to its right
  // would slip into the wrong columns.
  r.f = r.f12 = r.f23 = NO_VALUE;
  r.E(1, 2) = r.E(2, 2) = NO_VALUE;
  r.standard_error = NO_VALUE;
  r.mean = NO_VALUE;
  auto lines = Lines(ReportResultsText(ARVIK_EVALUATION, r, Factors(), Oriented("KV"),
                                       P(6, 0, 6, 0, 0, 10), "12-27-2026")
                         .text);
  // The 13 blanks are the mean's 10 columns and a gap of 3. After the norming factor come 10 for
  // the standard error, a gap of 4 and three fields of 11; these trailing blanks stay in the line.
  EXPECT_EQ(lines[4], std::string(13, ' ') + " 330.0E-06" + std::string(10 + 4 + 33, ' '));
  EXPECT_EQ(lines[11], "   1.1000      1.0000      0.9000            3.3                  45.0");
  EXPECT_EQ(lines[13], "+- 0.0012      0.0034      0.0056            2.0                  60.0");
}

// The direction blocks, found by their label.
struct Block {
  std::string first, second;
};

// A block is recognised by its second line, which starts with "system"; the label is taken from
// the line above. It is cut at ten characters, so the labels compared in the tests carry their
// padding.
std::vector<std::pair<std::string, Block>> Blocks(const std::vector<std::string>& lines) {
  std::vector<std::pair<std::string, Block>> blocks;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i + 1].rfind("system", 0) == 0) {
      blocks.push_back({lines[i].substr(0, 10), {lines[i], lines[i + 1]}});
    }
  }
  return blocks;
}

// The fields are 8 wide from column 15, so axes 1 to 3 start at 15, 23 and 31. A blank field makes
// stof throw, which also fails the test.
float Declination(const Block& b, int axis) {
  return std::stof(At(b.first, 15 + 8 * (axis - 1), 8));
}
float Inclination(const Block& b, int axis) {
  return std::stof(At(b.second, 15 + 8 * (axis - 1), 8));
}

TEST(SpecimenReport, NonOrientedSpecimenHasTheSpecimenBlockOnly) {
  SpecimenOrientation o = Oriented("KV");
  o.oriented = false;
  o.ClearOrientation();
  EvaluationResult r = Result();
  ReportResults results =
      ReportResultsText(ARVIK_EVALUATION, r, Factors(), o, P(6, 0, 6, 0, 0, 10), "d");
  auto blocks = Blocks(Lines(results.text));
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].first, "Specimen  ");
  const Block& b = blocks[0].second;
  EXPECT_EQ(At(b.first, 11, 1), "D");
  EXPECT_EQ(At(b.first, 15, 24), "      30     120       0");
  EXPECT_EQ(At(b.second, 1, 6), "system");
  EXPECT_EQ(At(b.second, 11, 1), "I");
  EXPECT_EQ(At(b.second, 15, 24), "       0       0      90");
  // Q = V L V': turned 30 degrees, k11 = 1.1 cos^2 + 1.0 sin^2 = 1.075.
  EXPECT_EQ(At(b.first, 44, 27), "   1.0750   1.0250   0.9000");
  // k12 = (1.1 - 1.0) * cos 30 * sin 30 = 0.0433. The other two components vanish because the
  // third axis is vertical.
  EXPECT_EQ(At(b.second, 44, 27), "   0.0433   0.0000   0.0000");
  // The stored tensor is the specimen frame's.
  EXPECT_NEAR(results.stored_tensor(1), 1.075, 1e-5);
  EXPECT_NEAR(results.stored_tensor(4), 0.0433, 1e-4);
}

// With dip 0 the azimuth is a plain turn about the vertical: 30 + 50 = 80 and 120 + 50 = 170. The
// stored tensor is now the geographic one, with k11 near 1.003 instead of the specimen frame's
// 1.075.
TEST(SpecimenReport, GeographBlockTurnsByTheAzimuthAndIsStored) {
  SpecimenOrientation o = Oriented("KV");
  o.ClearOrientation();
  o.oriented = true;
  o.azimuth = 50;
  o.dip = 0;
  ReportResults results =
      ReportResultsText(ARVIK_EVALUATION, Result(), Factors(), o, P(6, 0, 6, 0, 0, 10), "d");
  auto blocks = Blocks(Lines(results.text));
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[1].first, "Geograph  ");
  EXPECT_EQ(At(blocks[1].second.first, 15, 24), "      80     170       0");
  // Geographic k11 = 1.1 cos^2 80 + 1.0 sin^2 80.
  const double c = std::cos(80 * M_PI / 180);
  EXPECT_NEAR(results.stored_tensor(1), 1.1 * c * c + 1.0 * (1 - c * c), 1e-5);
}

// The number in a label is the system's own, not its position among the systems that are filled
// in.
TEST(SpecimenReport, OnlySystemTwoGivesItsBlocksWithNumberTwo) {
  SpecimenOrientation o = Oriented("KV");
  o.System(1).Clear();
  auto blocks = Blocks(Lines(
      ReportResultsText(ARVIK_EVALUATION, Result(), Factors(), o, P(6, 0, 6, 0, 0, 10), "d").text));
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0].first, "Specimen  ");
  EXPECT_EQ(blocks[1].first, "Geograph  ");
  EXPECT_EQ(blocks[2].first, "Paleo 2   ");
  EXPECT_EQ(blocks[3].first, "Tecto 2   ");
}

TEST(SpecimenReport, SystemTwoStartsFromTheGeographicDirections) {
  SpecimenOrientation both = Oriented("KV");
  SpecimenOrientation other_first = both;
  other_first.System(1).Angle(2) = 70;
  other_first.System(1).Angle(3) = 10;
  auto a = Blocks(Lines(
      ReportResultsText(ARVIK_EVALUATION, Result(), Factors(), both, P(6, 0, 6, 0, 0, 10), "d")
          .text));
  auto b = Blocks(Lines(ReportResultsText(ARVIK_EVALUATION, Result(), Factors(), other_first,
                                          P(6, 0, 6, 0, 0, 10), "d")
                            .text));
  ASSERT_EQ(a.size(), 6u);
  const char* order[] = {"Specimen  ", "Geograph  ", "Paleo 1   ",
                         "Tecto 1   ", "Paleo 2   ", "Tecto 2   "};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(a[i].first, order[i]);
  // System 1 has to differ between the two reports, or the equalities below would prove nothing.
  // If system 2 started from the directions system 1 had turned, its blocks would differ too.
  EXPECT_NE(a[2].second.first, b[2].second.first);
  EXPECT_EQ(a[4].second.first, b[4].second.first);
  EXPECT_EQ(a[5].second.second, b[5].second.second);
}

// The tecto frame turns the palaeo directions about the vertical by 90 degrees less angle 3.
TEST(SpecimenReport, TectoTurnsThePaleoDirectionsAboutTheVertical) {
  SpecimenOrientation o = Oriented("KV");
  o.System(2).Clear();
  // With angle 3 at 20 the turn is 90 - 20 = 70 degrees, the number added to the declination
  // below.
  o.System(1).Angle(3) = 20;
  auto blocks = Blocks(Lines(
      ReportResultsText(ARVIK_EVALUATION, Result(), Factors(), o, P(6, 0, 6, 0, 0, 10), "d").text));
  ASSERT_EQ(blocks.size(), 4u);
  const Block& paleo = blocks[2].second;
  const Block& tecto = blocks[3].second;
  for (int axis = 1; axis <= 3; ++axis) {
    if (std::fabs(Inclination(paleo, axis)) > 85) continue;  // declination of a steep axis
    // Adding 360 keeps the dividend positive, since fmod takes over its sign. A declination of 300
    // gives 730 and so 10.
    float want = std::fmod(Declination(paleo, axis) + 70 + 360, 360.0f);
    float got = Declination(tecto, axis);
    float diff = std::fabs(got - want);
    // Both directions are printed in whole degrees and rounded separately, so they may be one
    // apart. Across north that one degree shows as a difference of 359, as between 359 and 0.
    EXPECT_TRUE(diff <= 1 || diff >= 359) << axis << ": " << got << " vs " << want;
    EXPECT_NEAR(Inclination(tecto, axis), Inclination(paleo, axis), 1) << axis;
  }
}

TEST(SpecimenReport, WholeReportMatchesItsGolden) {
  SpecimenOrientation o = Oriented("KV-12");
  auto p = P(6, 0, 6, 90, 0, 10);
  std::string text =
      ReportHeadText(ARVIK_EVALUATION, o, p, -1.234e-6f, 9.5f) +
      ReportResultsText(ARVIK_EVALUATION, Result(), Factors(), o, p, "12-27-2026").text;
  const std::string golden_path = std::string(ROCKMAG_TEST_DATA) + "/arvik/eval/ARVIK.TMP.golden";
  auto golden = platform::ReadWholeFile(golden_path);
  ASSERT_TRUE(golden) << golden_path;
  auto want = Lines(*golden), got = Lines(text);
  // The loop below indexes both lists by the golden's length, so the sizes must agree first.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  // The loop above names the line that differs; this compares the bytes themselves, including a
  // tail without CR LF, which Lines drops.
  EXPECT_EQ(text, *golden);
}

}  // namespace
}  // namespace arvik
