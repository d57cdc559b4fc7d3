#include "arvik/repeat_statistics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arvik {
namespace {

TEST(RepeatStatistics, TripleOfOneTwoThreeMicro) {
  TripleResult r = EvaluateTriple({1.0e-6f, 2.0e-6f, 3.0e-6f}, {0.1e-6f, 0.2e-6f, 0.6e-6f});
  EXPECT_FLOAT_EQ(r.mean, 2.0e-6f);
  EXPECT_FLOAT_EQ(r.mean_drift, 0.3e-6f);
  ASSERT_EQ(r.deviation.size(), 3u);
  EXPECT_NEAR(r.deviation[0], -1.0e-6f, 1e-12);
  EXPECT_NEAR(r.deviation[1], 0.0f, 1e-12);
  EXPECT_NEAR(r.deviation[2], 1.0e-6f, 1e-12);
  EXPECT_NEAR(r.deviation_sd, 1.0e-6f, 1e-12);
}

TEST(RepeatStatistics, HolderScatterOfIdenticalReadingsIsZero) {
  // Rounding can make sum of squares - 3 mean^2 slightly negative: the magnitude is taken.
  for (float x : {1e-7f, -3.3e-6f, 7.77e-8f, 0.0f}) {
    MeanScatter r = HolderMeanScatter(3 * x, 3 * x * x);
    EXPECT_FLOAT_EQ(r.mean, x);
    EXPECT_FALSE(std::isnan(r.scatter));
    EXPECT_LT(r.scatter, 1e-9f);
  }
}

TEST(RepeatStatistics, HolderScatterIsTheSampleStandardDeviation) {
  MeanScatter r = HolderMeanScatter(1e-6f + 2e-6f + 3e-6f, 1e-12f + 4e-12f + 9e-12f);
  EXPECT_FLOAT_EQ(r.mean, 2e-6f);
  EXPECT_NEAR(r.scatter, 1e-6f, 1e-11);
}

TEST(RepeatStatistics, BulkTestIgnoresReadingZero) {
  // Reading 0 is far off; the statistics use readings 1..3 only.
  BulkTestResult r =
      EvaluateBulkTest({100e-6f, 1e-6f, 2e-6f, 3e-6f}, {50e-6f, 1e-9f, 2e-9f, 3e-9f});
  EXPECT_FLOAT_EQ(r.mean, 2e-6f);
  EXPECT_FLOAT_EQ(r.mean_drift, 2e-9f);
  EXPECT_NEAR(r.sd, 1e-6f, 1e-11);
  EXPECT_NEAR(r.relative_error, 50.0f, 1e-3);
  // sqrt((1 + 4 + 9) / 3) micro.
  EXPECT_NEAR(r.zero_level, 2.1602469e-6f, 1e-11);
  ASSERT_EQ(r.deviation.size(), 4u);
  EXPECT_NEAR(r.deviation[0], 98e-6f, 1e-10);
  EXPECT_NEAR(r.percent[1], -50.0f, 1e-3);
  EXPECT_NEAR(r.percent[3], 50.0f, 1e-3);
}

TEST(RepeatStatistics, BulkTestOfZeroReadingsStaysFinite) {
  BulkTestResult r = EvaluateBulkTest({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(r.mean, 0);
  EXPECT_EQ(r.sd, 0);
  EXPECT_EQ(r.relative_error, 0);
  EXPECT_EQ(r.percent[1], 0);
}

TEST(RepeatStatistics, SpinRepeatOfTwoExperiments) {
  // Experiments 1 and 2: cos 1 and 3, sin -2 and -2.
  SpinRepeatResult r = EvaluateSpinRepeat(2, 4, -4, 10, 8);
  EXPECT_FLOAT_EQ(r.mean_cos, 2);
  EXPECT_FLOAT_EQ(r.mean_sin, -2);
  EXPECT_FLOAT_EQ(r.sd_cos, std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(r.sd_sin, 0);
  EXPECT_FLOAT_EQ(r.combined, 1);
}

TEST(RepeatStatistics, SpinRepeatOfIdenticalResultsHasNoNegativeVariance) {
  float c = 1.234567e-6f, s = -7.654321e-7f;
  int n = 7;
  SpinRepeatResult r = EvaluateSpinRepeat(n, n * c, n * s, n * c * c, n * s * s);
  EXPECT_FALSE(std::isnan(r.sd_cos));
  EXPECT_FALSE(std::isnan(r.combined));
  EXPECT_LT(r.sd_cos, 1e-9f);
  EXPECT_LT(r.combined, 1e-9f);
}

}  // namespace
}  // namespace arvik
