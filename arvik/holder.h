#pragma once
// The empty holder's correction: AUX F4 "  Hol " measures the holder three times in bulk and
// three times in spin mode and saves the means after the operator's confirmation. The triple
// bulk reading and the closing question are shared with the bulk-only series.

#include <functional>
#include <string_view>

#include "arvik/measurement.h"
#include "arvik/repeat_statistics.h"

namespace arvik {

class Shell;

// The window of HOLDER is the one of the spin measurement's warning (measurement.h); all limits
// include their bounds.
inline constexpr float HOLDER_BULK_SCATTER_MAX = 0.1f * MICRO_UNIT;
inline constexpr float HOLDER_SPIN_MAX = 0.1f * MICRO_UNIT;
inline constexpr float HOLDER_SPIN_SCATTER_MAX = 0.5f * MICRO_UNIT;

bool HolderBulkAccepted(float holder);

// How the closing question of a holder routine looks and what it saves.
struct HolderDialog {
  std::string_view advice;  // the row under the warning
  int prompt_row;           // 0: after three empty rows
  const int* items;         // the items written from memory, in this order
  int item_count;
};
extern const HolderDialog ARVIK_HOLDER_DIALOG;

void MeasureHolder(Shell& shell);

// Three bulk readings with their deviations from row 10 on; leaves the mean in the bulk value
// and the mean drift as its second value, and returns the whole result. `arm_kill`, when set,
// arms F9 with it first (and blanks F10).
TripleResult MeasureBulkTriple(Shell& shell, const std::function<void(Shell&)>& arm_kill = {});

// Saves the holder values in memory on the operator's confirmation (Enter when `accepted`, else
// y or n after a warning); then reloads the settings and clears the work area.
void ConfirmHolderData(Shell& shell, bool accepted,
                       const HolderDialog& dialog = ARVIK_HOLDER_DIALOG);

}  // namespace arvik
