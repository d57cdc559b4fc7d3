#include "arvik/calibration_values.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arvik {
namespace {

constexpr float PI = 3.14159274f;
constexpr float DEG = 180.0f / PI;

TEST(CalibrationValues, WindowsIncludeTheirBounds) {
  const float etalb = 2.5e-2f;
  EXPECT_TRUE(BulkReadingAccepted(0.8f * etalb, etalb));
  EXPECT_TRUE(BulkReadingAccepted(1.2f * etalb, etalb));
  EXPECT_FALSE(BulkReadingAccepted(1.25f * etalb, etalb));
  EXPECT_FALSE(BulkReadingAccepted(0.79f * etalb, etalb));
  EXPECT_TRUE(GainAccepted(0.8f));
  EXPECT_TRUE(GainAccepted(1.2f));
  EXPECT_FALSE(GainAccepted(0.7999f));
  EXPECT_FALSE(GainAccepted(1.2001f));
  EXPECT_TRUE(PhaseAccepted(-35, -20));
  EXPECT_TRUE(PhaseAccepted(-5, -20));
  EXPECT_FALSE(PhaseAccepted(-36, -20));
  EXPECT_FALSE(PhaseAccepted(-4.9f, -20));
  EXPECT_TRUE(PhaseAccepted(0, -20));
}

TEST(CalibrationValues, DerivedValuesPutTheStandardRight) {
  const float etalb = 2.5e-2f, etala = 2.0e-2f, aref = (etalb - etala) / 2;
  // The instrument reads the bulk 4 % low and the spin signal 0.9 of its size, turned so that
  // the correction is -17.5 degrees.
  const float phase = -17.5f / DEG, amp = 0.9f * aref;
  CalibrationReading raw{etalb / 1.04f, amp * std::cos(phase), -amp * std::sin(phase)};
  lib::RotationCache cache;
  CalibrationResult r = DeriveCalibration(raw, etalb, aref, PI, cache);
  EXPECT_NEAR(r.bulk_gain, 1.04f, 1e-5);
  EXPECT_NEAR(r.gain_a, 1 / 0.9f, 1e-5);
  EXPECT_NEAR(r.delta * DEG, -17.5f, 1e-4);
  EXPECT_NEAR(r.bulk, etalb, 1e-8);
  EXPECT_NEAR(r.cos, aref, 1e-8);
  EXPECT_EQ(r.sin, 0);
}

TEST(CalibrationValues, RotationResidueOfTheSineShownAsZero) {
  // The new phase turns the signal onto the cosine axis; what rounding leaves of the sine is
  // shown as an exact 0, for signals of every direction and size.
  const float aref = 2.5e-3f;
  for (float deg : {-34.0f, -20.0f, -6.0f, 10.0f, 170.0f}) {
    for (float amp : {1e-4f, 2.4e-3f, 0.3f}) {
      lib::RotationCache cache;
      float rc = amp * std::cos(deg / DEG), rs = -amp * std::sin(deg / DEG);
      CalibrationResult r = DeriveCalibration({1e-2f, rc, rs}, 1e-2f, aref, PI, cache);
      EXPECT_EQ(r.sin, 0) << deg << " " << amp;
      EXPECT_NEAR(r.cos, aref, aref * 1e-5) << deg << " " << amp;
      EXPECT_NEAR(r.delta * DEG, deg, 1e-3) << deg << " " << amp;
    }
  }
}

TEST(CalibrationValues, PhaseIsBroughtIntoItsRange) {
  lib::RotationCache cache;
  // A pure negative cosine: atan2(0, -1) = pi stays pi.
  CalibrationResult r = DeriveCalibration({1e-2f, -1e-3f, 0.0f}, 1e-2f, 1e-3f, PI, cache);
  EXPECT_FLOAT_EQ(r.delta, PI);
  EXPECT_GT(r.delta, -PI);
}

}  // namespace
}  // namespace arvik
