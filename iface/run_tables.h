#pragma once
// The older programs' tables of the later stages: parameter menu, curve-file dialog and graph,
// and the measuring cycle with its heater and ends.

#include "temperature/run_cycle_variant.h"
#include "temperature/run_screens_variant.h"

namespace iface {

extern const temperature::RunScreensVariant TEVIK45L_SCREENS;
extern const temperature::RunScreensVariant TEVIK44L_SCREENS;
extern const temperature::RunScreensVariant TEVIK44_SCREENS;
extern const temperature::RunScreensVariant TEVIK45_SCREENS;

extern const temperature::RunCycleVariant TEVIK45L_RUN_CYCLE;
extern const temperature::RunCycleVariant TEVIK44L_RUN_CYCLE;
extern const temperature::RunCycleVariant TEVIK44_RUN_CYCLE;
extern const temperature::RunCycleVariant TEVIK45_RUN_CYCLE;

}  // namespace iface
