/*
 * Fills a context with callbacks and pointers into the Manvi state, hands it to the shared
 * evaluation and switches to the MAIN screen when that returns. Because the context holds pointers
 * and references rather than copies, parameters reloaded through one callback are seen by the next
 * evaluation.
 */
#include "manvi/evaluation.h"

#include "arvik/dialogs.h"
#include "arvik/evaluation_road.h"
#include "arvik/main_screen.h"
#include "arvik/screens.h"
#include "manvi/main_screen.h"
#include "manvi/manvi.h"
#include "manvi/pafa.h"
#include "manvi/settings.h"
#include "manvi/tensor_statistics.h"
#include "platform/outcomes.h"

namespace manvi {

void RunSpecimenEvaluation(Manvi& m) {
  arvik::EvaluationContext ctx;
  ctx.variant = &arvik::MANVI_EVALUATION;
  ctx.hooks.load_settings = [&m] { LoadSettings(m); };
  ctx.hooks.reload_pafa = [&m] {
    LoadOrientationParameters(m);
    LoadFactorSelection(m);
  };
  ctx.hooks.help = [&m] { arvik::ShowMainHelp(m.shell); };
  ctx.hooks.main_kill = [&m] { MainKill(m); };
  ctx.hooks.enter_main_screen = [] { throw platform::SwitchScreen{arvik::MAIN_SCREEN}; };
  ctx.hooks.exit_program = [&m] { arvik::ExitProgram(m.shell); };
  ctx.hooks.sound_alarm = [&m] { arvik::SoundAlarm(m.shell); };
  ctx.hooks.clear_soft_keys = [&m] { arvik::ClearSoftKeys(m.shell); };
  ctx.p = &m.orientation;
  ctx.factors = &m.factors;
  ctx.holder = &m.settings.holder;
  ctx.act_vol = &m.settings.actual_volume;
  ctx.start_directory = m.shell.start_directory;
  // The current fit, scaled with the parameters as reloaded for the report.
  ctx.evaluate = [&m] {
    // The statistics are computed anew from the stored fit into a local object, so m.stats keeps
    // the values shown on the measuring screen.
    TensorStatistics stats =
        ComputeTensorStatistics(m.fit, m.orientation(6), m.settings.actual_volume);
    NormPrincipalValues(stats, m.orientation(5));
    // The result goes into the shell's shared copy and back to the caller in one step.
    return m.shell.evaluation = stats.result;
  };
  arvik::RunEvaluation(m.shell.rt, m.evaluation, ctx);
  throw platform::SwitchScreen{arvik::MAIN_SCREEN};
}

}  // namespace manvi
