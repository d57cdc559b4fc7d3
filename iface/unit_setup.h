#pragma once
// Bringing up the interface unit and the temperature unit behind it: the set-up commands of
// the TQ-5 programs, the interface test and the "=C" cooling-test dialogue of the TQ-4
// programs, and the TQ-4's initialisation.

#include <string_view>

namespace temperature {
class TemperatureProgram;
}

namespace iface {

// The machinery's set-up step of the older programs.
void SetUpInterfaceUnit(temperature::TemperatureProgram& program);
// The machinery's unit initialisation of the TQ-4 programs (the sensor test follows it).
void InitTq4Unit(temperature::TemperatureProgram& program);
// Returns when the TQ-4 reports `wanted` (" N" or " C"), else ends on the fatal screen.
void SelectCoolingTest(temperature::TemperatureProgram& program, std::string_view wanted);

}  // namespace iface
