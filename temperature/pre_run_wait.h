#pragma once
// The cryostat's wait before START: the temperature read and the heater driven on every pass,
// row 1 telling the operator what to do next with its calls, START offered once the cryostat
// is cold enough; once a run is in progress its passes run back to back.

namespace temperature {

class TemperatureProgram;

// Never returns; left through the keys' handlers, Ctrl+Q or a fatal exit.
[[noreturn]] void WaitForStartTemperature(TemperatureProgram& program);

// One pass of the wait (a run pass while a run is in progress).
void WaitForStartPass(TemperatureProgram& program);

}  // namespace temperature
