#pragma once
// The end of the program after the heating was switched off for a fault: the operator waits
// while the furnace or cryostat is at 100 degrees Celsius or hotter.

namespace temperature {

class TemperatureProgram;

inline constexpr float COOL_DOWN_TEMP = 100;

// Row 2 blanked with `blank_width` blanks; while the unit is at COOL_DOWN_TEMP or hotter the
// temperature is read again every 2.5 s (a key shortens the wait) under "Wait, Temperature is
// too high", and the row is blanked again.
void WaitWhileTooHot(TemperatureProgram& program, int blank_width);

[[noreturn]] void ExitAfterCoolDown(TemperatureProgram& program);

}  // namespace temperature
