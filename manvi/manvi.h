#pragma once
// One run of MANVI: the shared anisotropy shell plus what only the static program keeps (its
// settings beyond the shell's, the fifteen readings, the sequence and the last fit).

#include "arvik/evaluation_road.h"
#include "arvik/shell.h"
#include "lib/anisotropy_factors.h"
#include "lib/geometry.h"
#include "manvi/direction_fit.h"
#include "manvi/direction_readings.h"
#include "manvi/tensor_statistics.h"

namespace manvi {

// MANVI.SAV items as MANVI's LoadSettings keeps them. GAIN and the range-scale constant live in
// the library's common block, HOLDER and ACT VOL in the shell's settings as well, so that the
// shared routines read them where they expect them.
struct ManviSettings {
  int com_port = 1;
  float etal = 0;
  float gain = 1;
  float holder = 0;
  float actual_volume = 0;
  int no_bridge_flag = 0;  // -1: no bridge
  float range_scale_constant = 0;
};

// The program run is the shell itself with MANVI's additions, so that the shell's tables of
// handlers (which take the shell) reach MANVI's state through AsManvi.
struct Manvi : arvik::Shell {
  Manvi(platform::Runtime& runtime, PortOpener open_port);

  arvik::Shell& shell = *this;
  ManviSettings settings;
  // True once the settings file was read at start-up with -1 in item 6: no port, no greeting,
  // typed readings, nothing written to a bridge.
  bool no_bridge = false;
  lib::OrientationParameters orientation;  // P1-P6 as last loaded from PAFA.SAV
  lib::FactorSelection factors;
  float nominal_volume = 0;  // P6, copied on every MAIN entry

  // The fifteen-direction sequence.
  DirectionReadings readings;
  int direction = 1;
  bool sequence_complete = false;
  DirectionFit fit;
  TensorStatistics stats;

  // Result files, source choice and orientation, kept between specimens.
  arvik::EvaluationState evaluation;
};

// The MANVI run a shell handler was given (every shell of this program is a Manvi).
inline Manvi& AsManvi(arvik::Shell& shell) {
  return static_cast<Manvi&>(shell);
}

// The range of the last reading: 0 when it failed (the shell's bulk reading carries it).
inline int LastRange(const Manvi& m) {
  return m.shell.bulk.range;
}

}  // namespace manvi
