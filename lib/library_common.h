#pragma once
// What a program's main part and the library share for one program run: the settings file,
// the bulk gain and the range-scale constant, and the library's own per-run state (the fit
// operators built on first use, the rotation cache, the message bar's saved cursor). One
// object, owned by the program and passed to the library routines that need it.

#include <cstdint>
#include <string>

#include "lib/fits.h"

namespace lib {

// The cursor saved when the status line is written (SetMessageBarMode).
struct MessageBarState {
  int row = 3;
  int col = 1;
};

struct LibraryCommon {
  std::string settings_file_name;     // e.g. "ARVIK.SAV", set by the program at start-up
  int16_t settings_file_number = 3;   // the settings file's handle number in every program
  float bulk_gain = 1.0f;             // settings item 3; 1.0 = not calibrated
  float range_scale_constant = 0.0f;  // scale constant of the bridge ranges

  FitOperators fits;
  MessageBarState message_bar;
};

}  // namespace lib
