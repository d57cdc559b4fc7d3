#pragma once
// Rotations between the specimen, geographic and tectonic frames, and the declination and
// inclination of direction vectors. Geographic axes: x north, y east, z down.

#include "lib/matrix_types.h"

namespace lib {

// P1-P6 of PAFA.SAV, indexed 1..6: P1, P3 clock positions 3, 6, 9, 12; P2 0 or 90 (dip
// measured from the vertical); P4 0 or 90; P5 the demagnetisation switch; P6 the nominal
// volume in ccm.
using OrientationParameters = FixedVector<6>;

// The angle of the vector (x, y) in radians, in (-pi, pi]; 0 for the zero vector.
void ComputeAtan2(float y, float x, float& angle);
float ComputeAtan2(float y, float x);

// Right-handed rotation by `angle_deg` about the unit vector u.
void BuildAxisRotation(const Vector3& u, float angle_deg, Matrix3& r);

// One tectonic correction: the beds tilted a2 towards azimuth a1 turned back to horizontal;
// with a4 != 0 the fold axis (azimuth a3, plunge a4) is then turned back to azimuth a3.
void BuildTectonicCorrection(float a1, float a2, float a3, float a4, Matrix3& r);

// Declination and inclination (degrees) of each column of V.
void ComputeDirections(const Matrix3& v, float d[3], float i[3]);
void ComputeDirections(const Matrix3& v, Direction out[3]);

// The orientation matrix (specimen to geographic coordinates) from the sampling azimuth and
// dip; both are corrected in place by the conventions P1-P3.
void BuildOrientationMatrix(const OrientationParameters& p, float& azimuth, float& dip, Matrix3& r);

}  // namespace lib
