#include "iface/older_program.h"

#include "platform/screen.h"
#include "temperature/run_stages.h"
#include "temperature/startup.h"

namespace iface {

OlderProgram::OlderProgram(platform::Runtime& rt, const OlderProgramVariant& variant_,
                           temperature::TemperatureProgram::PortOpener open_port)
    : variant(variant_), program(rt, variant_.temperature, std::move(open_port)) {
  InstallInterfaceLink(program, variant.link, link_state);
  temperature::InstallRunStages(program);
  program.read_run_reading = [this] { return ReadRunReading(program, variant.link, link_state); };
  program.curve_screen_built = [this] {
    // TEVIK44L leaves a cold cryostat's screen as the key clearing left it.
    if (variant.repeat_reset_above_zero_only &&
        !(program.point_count == 0 && program.current_temperature > 0))
      return;
    // No ETAL or CALIB here: the keys are labelled with one blank and do nothing.
    for (int key : {2, 3}) program.screen.SetKeyLabel(key, " ");
    if (program.point_count == 0) link_state.ClearRepeatCounts();
  };
}

void RunOlderProgram(OlderProgram& older) {
  temperature::RunTemperatureProgram(older.program);
}

}  // namespace iface
