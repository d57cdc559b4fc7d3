#pragma once
// The end of the program after the heating was switched off for a fault: the operator waits
// while the furnace or cryostat is at 100 degrees Celsius or hotter.

namespace temperature {

class TemperatureProgram;

inline constexpr float COOL_DOWN_TEMP = 100;

[[noreturn]] void ExitAfterCoolDown(TemperatureProgram& program);

}  // namespace temperature
