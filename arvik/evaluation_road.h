#pragma once
// The road of F5 " Eval ": the specimen input and its orientation, the report head, the tensor
// evaluation, the report results, the viewer, then on the operator's answers the result record,
// the archived report page and the printout; it ends on the MAIN screen.
//
// The shell calls RunEvaluation from its F5 handler with the program's state and hooks.

#include <array>
#include <functional>
#include <string>

#include "arvik/evaluation_hooks.h"
#include "arvik/evaluation_result.h"
#include "arvik/evaluation_variant.h"
#include "arvik/result_files.h"
#include "arvik/specimen_orientation.h"
#include "lib/anisotropy_factors.h"
#include "lib/geometry.h"
#include "platform/runtime.h"

namespace arvik {

// Kept between specimens for the whole program run.
struct EvaluationState {
  ResultFiles files;
  bool source_chosen = false;
  OrientationSource chosen_source = OrientationSource::GeologicalFile;
  SpecimenOrientation orientation;
};

struct EvaluationContext {
  const EvaluationVariant* variant = &ARVIK_EVALUATION;
  EvaluationHooks hooks;
  // The program's values, current once hooks.load_settings and hooks.reload_pafa have run.
  const lib::OrientationParameters* p = nullptr;
  const lib::FactorSelection* factors = nullptr;
  const float* holder = nullptr;   // HOLDER, settings item 7
  const float* act_vol = nullptr;  // ACT VOL, settings item 10
  std::string start_directory;
  // The computation between the report head and the results.
  std::function<EvaluationResult()> evaluate;
};

// ARVIK's computation: the bulk value scaled to the nominal volume (bulk x P6 / ACT VOL), then
// the tensor evaluation of the twelve spin terms. The pointers stay owned by the program.
std::function<EvaluationResult()> SpinEvaluation(const std::array<float, 12>* spin_values,
                                                 const float* bulk,
                                                 const lib::OrientationParameters* p,
                                                 const float* act_vol);

// Runs the whole road. It leaves through hooks.enter_main_screen (and F9 through
// hooks.main_kill); it returns only when those hooks return.
void RunEvaluation(platform::Runtime& rt, EvaluationState& state, const EvaluationContext& ctx);

// The report file printed: every line after three blanks, CR LF, then a form feed and CR LF.
// Returns an empty text or the reason it failed.
std::string PrintReport(platform::Runtime& rt, const EvaluationVariant& variant,
                        const EvaluationHooks& hooks);

}  // namespace arvik
