#pragma once
// Bringing the bridge and the temperature unit into their working state: bridge set-up and
// zeroing, the cryostat check, the unit's initialisation with the sensor test, and the cooling
// test with its answer to "E8 BAD COOLING".

namespace temperature {

class TemperatureProgram;

inline constexpr float COOLING_TEST_MAX_BAD = 300;

void SetUpBridge(TemperatureProgram& program);
// Returns when the answer to "Y" suits the program; else loops with the operator (cryostat)
// or ends the program (furnace).
void CheckCryostatPresent(TemperatureProgram& program);
void InitTemperatureUnit(TemperatureProgram& program);
// "Temperature sensor test" on a cleared screen with one reading, then the variant's wait.
void TestTemperatureSensor(TemperatureProgram& program);

enum class CoolingTestStart {
  Fresh,   // counts set to 0, the screen cleared
  Resume,  // the next test step after a bad reply, counts kept
};
// Returns when the test has passed; an "E8 BAD COOLING" reply abandons it (the main flow goes
// on in HandleBadCooling).
void RunCoolingTest(TemperatureProgram& program, CoolingTestStart start);
// Shows the bad reply and counts it; returns when the test is to go on, else ends the program.
void HandleBadCooling(TemperatureProgram& program);

}  // namespace temperature
