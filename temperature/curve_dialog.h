#pragma once
// The curve-file dialog before every run: the output directory, the file name, whether an
// existing curve file may be replaced, and whether the run measures a specimen or the empty
// cryostat or furnace. It ends in the curve screen and never returns.

namespace temperature {

class TemperatureProgram;

enum class CurveDialogStep {
  Path,      // at start-up, after "@" and after "Illegal path "
  FileName,  // after a run, after "Bad file name " and after "N" to the overwrite question
};

[[noreturn]] void SetUpCurveFile(TemperatureProgram& program,
                                 CurveDialogStep step = CurveDialogStep::Path);

}  // namespace temperature
