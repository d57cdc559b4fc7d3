#pragma once
// What the program's screen asks the operator to put in the coil. These are the only rules by
// which the demo operator reads the screen.

#include <optional>

#include "platform/screen.h"

namespace sim {

struct ScreenCue {
  enum class Kind {
    EmptyHolder,   // holder measurement
    Standard,      // calibration
    SpinAxis,      // a spin measurement of the specimen about `number`
    BulkPosition,  // a bulk reading of the specimen
    Direction,     // static direction `number` (shown before the reading, cleared during it)
  };
  Kind kind;
  int number = 0;
};

// The cue the screen shows now, if any.
std::optional<ScreenCue> ReadScreenCue(const platform::Screen& screen);
// Only the static direction asked for, if the screen shows one (quick enough to run after
// every print).
std::optional<ScreenCue> ReadDirectionCue(const platform::Screen& screen);

}  // namespace sim
