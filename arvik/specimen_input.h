#pragma once
// The specimen input screen: makes sure a pair of result files is selected, asks the specimen's
// name and establishes its orientation from the geological data file, from manual input or as
// non-oriented. Returns with a complete orientation in state.orientation.

#include "arvik/evaluation_hooks.h"
#include "arvik/evaluation_road.h"
#include "platform/runtime.h"

namespace arvik {

// Thrown by the screen's F9 " Kill ": the road starts the screen again from its first step.
struct RestartSpecimenInput {};

void SpecimenInputScreen(platform::Runtime& rt, EvaluationState& state,
                         const EvaluationContext& ctx, const EvaluationHooks& hooks);

void ChooseOrientationSource(platform::Runtime& rt, EvaluationState& state,
                             const EvaluationContext& ctx, const EvaluationHooks& hooks);

// Locality data (only while the .RAN is empty), the two sampling angles and the tectonic
// systems, typed from the field notebook.
void InputOrientationManually(platform::Runtime& rt, EvaluationState& state);
void InputTectonicSystem(platform::Runtime& rt, TectonicSystem& system, int j);

}  // namespace arvik
