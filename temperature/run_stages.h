#pragma once
// The stages of a temperature program after its cooling test: the parameter menu, the fonts,
// the curve-file dialog and the curve screen.

namespace temperature {

class TemperatureProgram;

void InstallRunStages(TemperatureProgram& program);

}  // namespace temperature
