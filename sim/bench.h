#pragma once
// The simulated bench: what sits in the pick-up coil and how it is placed.
//
// Coil frame: the field lies along coil axis 1 when the spinner stands at angle 0; the spinner
// turns about coil axis 3. A bulk reading sees K11 of the coil frame. The empty holder and the
// standard sit in the coil frame as they are; a specimen sits in the holder, turned by its
// placement (one of three spin positions, or one of fifteen static directions).

#include "sim/tensor.h"

namespace sim {

enum class CoilItem { Nothing, EmptyHolder, Standard, Specimen };

inline constexpr int SPIN_AXES = 3;
inline constexpr int STATIC_DIRECTIONS = 15;

// The calibration standard: its largest susceptibility along the field at angle 0 and the
// smallest across it (the two nominal values a laboratory keeps for it).
struct CalibrationStandard {
  double bulk_max = 2.5e-2;
  double bulk_min = 2.0e-2;
  SymmetricTensor Tensor() const { return {bulk_max, bulk_min, bulk_min, 0, 0, 0}; }
};

struct Bench {
  CoilItem item = CoilItem::Specimen;
  int axis = 3;       // spin position 1-3 of the specimen
  int direction = 0;  // static direction 1-15; 0 = the specimen sits in its spin position
  // How far a specimen placed by hand in a static direction sits turned from it: a rotation
  // vector (radians) in specimen axes; zero for a perfect placement.
  Vec3 misplacement{0, 0, 0};

  SymmetricTensor specimen{3.10e-4, 3.00e-4, 2.88e-4, 4.0e-6, -2.0e-6, 3.0e-6};
  SymmetricTensor holder{-7.97e-6, -8.03e-6, -8.0e-6, 0.02e-6, 0, 0};
  CalibrationStandard standard;

  // Placement helpers that also say what is in the coil.
  void LoadNothing() { item = CoilItem::Nothing; }
  void LoadHolder() { item = CoilItem::EmptyHolder; }
  void LoadStandard() { item = CoilItem::Standard; }
  void LoadSpecimenAxis(int a) { item = CoilItem::Specimen, axis = a, direction = 0; }
  void LoadSpecimenDirection(int d) { item = CoilItem::Specimen, direction = d; }

  // Everything in the coil, in the coil frame.
  SymmetricTensor CoilTensor() const;
};

// The frame of the coil written in specimen axes for a spin position (1-3). Position 3 is the
// specimen frame itself; in positions 1 and 2 the spun axis points down the spinner.
Frame SpinPositionFrame(int axis);
// The same for static direction d (1-15): coil axis 1, the field, lies along the direction.
Frame StaticDirectionFrame(int d);
// The unit vector of static direction d in the specimen frame. In group g (d = 5 (g - 1) + n,
// h = g mod 3 + 1) position 3 lies along axis g, positions 1 and 2 halfway between +g and -h or
// +h, positions 4 and 5 repeat 1 and 2 with the specimen turned end over end.
Vec3 StaticDirection(int d);

// Decides the bench before each measurement (an operator, a test). Tests that set the bench
// themselves need no policy.
class BenchPolicy {
 public:
  virtual ~BenchPolicy() = default;
  // `command` is the measuring command about to run ('A' or 'B').
  virtual void BeforeMeasurement(Bench& bench, char command) = 0;
};

}  // namespace sim
