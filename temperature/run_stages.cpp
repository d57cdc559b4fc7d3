#include "temperature/run_stages.h"

#include "temperature/curve_dialog.h"
#include "temperature/curve_fonts.h"
#include "temperature/parameter_menu.h"
#include "temperature/program.h"

namespace temperature {

void InstallRunStages(TemperatureProgram& program) {
  program.stages.parameter_menu = [&program] {
    // A calibration that bad cooling cut short left the bridge in a manual range.
    if (program.run.auto_range_pending) {
      program.run.auto_range_pending = false;
      program.link.SendCommand("R");
    }
    ParameterMenu(program);
  };
  program.stages.load_curve_fonts = [&program] { LoadCurveFonts(program); };
  program.stages.set_up_curve_file = [&program] { SetUpCurveFile(program); };
}

}  // namespace temperature
