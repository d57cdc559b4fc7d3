#pragma once
// The heater of the furnace or cryostat: "H", half a second later four digits of power.

namespace temperature {

class TemperatureProgram;

// Sends the power "0000"; returns after an accepted reply, a reply beginning "E" is fatal.
void SwitchHeatingOff(TemperatureProgram& program);

}  // namespace temperature
