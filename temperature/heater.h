#pragma once
// The heater of the furnace or cryostat: "H", half a second later four digits of power.

namespace temperature {

class TemperatureProgram;

// Sends the power "0000"; returns after an accepted reply, a reply beginning "E" is fatal.
void SwitchHeatingOff(TemperatureProgram& program);

// The cryostat's warming power from the temperature and the wait state, sent with all keys
// held back; a reply beginning "E" is fatal.
void SendHeaterPower(TemperatureProgram& program);

// The furnace's heater step of a measuring pass: the heating programme's power at the run's
// seconds, sent with F1 and F5 held back.
void SendFurnacePower(TemperatureProgram& program);

}  // namespace temperature
