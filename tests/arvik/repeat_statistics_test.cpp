#include "arvik/repeat_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/harness/reference_repeat.h"

namespace arvik {
namespace {

// Readings whose scatter is small beside their mean, where a sum of squares less n mean^2
// cancels, readings that are all equal, and plain ones.
struct Case {
  const char* name;
  std::vector<float> readings;
};
const Case CASES[] = {
    {"HolderOfOneNanoScatter", {-8.001e-6f, -8.000e-6f, -7.999e-6f}},
    {"OneTwoThreeMicro", {1e-6f, 2e-6f, 3e-6f}},
    {"EqualReadings", {-3.3e-6f, -3.3e-6f, -3.3e-6f}},
    {"EqualTinyReadings", {7.77e-8f, 7.77e-8f, 7.77e-8f, 7.77e-8f, 7.77e-8f}},
    {"AllZero", {0, 0, 0}},
    {"MixedSign", {-2e-9f, 1e-9f, 3e-9f, -1.5e-9f}},
    {"StrongSpecimenNearTheSingleLimit",
     {1.2345671e-3f, 1.2345672e-3f, 1.2345670e-3f, 1.2345673e-3f, 1.2345671e-3f, 1.2345672e-3f}},
};

class RepeatStatistics : public ::testing::TestWithParam<Case> {};

// Relative to the reference, and for a difference from the mean to the double rounding of
// `scale` (the mean it was taken from); an exact zero must be exactly zero.
void ExpectClose(double program, long double reference, const std::string& what,
                 long double scale = 0) {
  if (reference == 0) {
    EXPECT_EQ(program, 0.0) << what;
  } else {
    const long double tolerance = 1e-10L * std::fabs(reference) + 1e-15L * std::fabs(scale);
    EXPECT_NEAR(program, static_cast<double>(reference), static_cast<double>(tolerance)) << what;
  }
}

TEST_P(RepeatStatistics, EqualTheLongDoubleReference) {
  const std::vector<float>& x = GetParam().readings;
  const harness::LongRepeat ref = harness::ReferenceRepeat(x);

  const MeanScatter holder = SampleMeanScatter(x);
  ExpectClose(holder.mean, ref.mean, "mean");
  ExpectClose(holder.scatter, ref.sd, "scatter");

  std::vector<float> drifts(x.size(), 1e-9f);
  const TripleResult triple = EvaluateTriple(x, drifts);
  ExpectClose(triple.mean, ref.mean, "triple mean");
  ExpectClose(triple.deviation_sd, ref.sd, "triple sd");
  ExpectClose(triple.mean_drift, 1e-9f, "triple drift");
  ASSERT_EQ(triple.deviation.size(), x.size());
  for (std::size_t i = 0; i < x.size(); ++i)
    ExpectClose(triple.deviation[i], x[i] - ref.mean, "deviation " + std::to_string(i), ref.mean);

  // The same readings as the counted ones of a bulk test, after a reading 0 far off.
  std::vector<float> test = x;
  test.insert(test.begin(), 5e-3f);
  drifts.insert(drifts.begin(), 1.0f);
  const BulkTestResult bulk = EvaluateBulkTest(test, drifts);
  ExpectClose(bulk.mean, ref.mean, "bulk mean");
  ExpectClose(bulk.mean_drift, 1e-9f, "bulk drift");
  ExpectClose(bulk.sd, ref.sd, "bulk sd");
  ExpectClose(bulk.zero_level, ref.rms, "zero level");
  ExpectClose(bulk.relative_error, ref.sd / std::fabs(ref.mean + 1e-12L) * 100, "relative error");
  ASSERT_EQ(bulk.percent.size(), test.size());
  for (std::size_t i = 1; i < test.size(); ++i) {
    const long double d = x[i - 1] - ref.mean, guarded = ref.mean + 1e-12L;
    ExpectClose(bulk.deviation[i], d, "bulk deviation", ref.mean);
    ExpectClose(bulk.percent[i], d / guarded * 100, "percent", ref.mean / guarded * 100);
  }

  // The same readings as the cosine terms, reversed as the sine terms.
  const std::vector<float> reversed(x.rbegin(), x.rend());
  const SpinRepeatResult spin = EvaluateSpinRepeat(x, reversed);
  ExpectClose(spin.mean_cos, ref.mean, "mean cos");
  ExpectClose(spin.sd_cos, ref.sd, "sd cos");
  ExpectClose(spin.sd_sin, ref.sd, "sd sin");
  ExpectClose(spin.combined, ref.sd, "combined");

  for (double v : {holder.scatter, triple.deviation_sd, bulk.sd, spin.combined})
    EXPECT_FALSE(std::isnan(v));
}

INSTANTIATE_TEST_SUITE_P(Cases, RepeatStatistics, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RepeatStatisticsCases, CosineAndSineKeepTheirOwnScatter) {
  // Experiments 1 and 2: cos 1 and 3, sin -2 and -2.
  const std::vector<float> cos = {1, 3}, sin = {-2, -2};
  const SpinRepeatResult r = EvaluateSpinRepeat(cos, sin);
  EXPECT_EQ(r.mean_cos, 2);
  EXPECT_EQ(r.mean_sin, -2);
  EXPECT_DOUBLE_EQ(r.sd_cos, std::sqrt(2.0));
  EXPECT_EQ(r.sd_sin, 0);
  EXPECT_DOUBLE_EQ(r.combined, 1);
}

TEST(RepeatStatisticsCases, BulkTestOfZeroReadingsStaysFinite) {
  const std::vector<float> zero = {0, 0, 0};
  const BulkTestResult r = EvaluateBulkTest(zero, zero);
  EXPECT_EQ(r.mean, 0);
  EXPECT_EQ(r.sd, 0);
  EXPECT_EQ(r.relative_error, 0);
  EXPECT_EQ(r.percent[1], 0);
}

TEST(RepeatStatisticsCases, ReadingsAtTheSingleRangeDoNotOverflow) {
  const float big = 3e38f;
  const std::vector<float> x = {big, -big, big};
  const MeanScatter r = SampleMeanScatter(x);
  EXPECT_TRUE(std::isfinite(r.scatter));
  EXPECT_NEAR(r.scatter, static_cast<double>(harness::ReferenceRepeat(x).sd), 1e-10 * 3.5e38);
}

}  // namespace
}  // namespace arvik
