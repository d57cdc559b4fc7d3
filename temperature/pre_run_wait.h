#pragma once
// The cryostat's wait before START: the temperature read and the heater driven on every pass,
// row 1 telling the operator what to do next with its calls, START offered once the cryostat
// is cold enough; once a run is in progress its passes run back to back.

namespace temperature {

class TemperatureProgram;
struct PreRunWaitVariant;

// START is offered: the cryostat is cold enough (Tmin - 2.5).
bool StartOffered(float t, float tmin, const PreRunWaitVariant& v);
// After the offer the cryostat warms past Tmin - 2: the start-now call.
bool StartNowCalled(float t, float tmin, const PreRunWaitVariant& v);

// Never returns; left through the keys' handlers, Ctrl+Q or a fatal exit.
[[noreturn]] void WaitForStartTemperature(TemperatureProgram& program);

// One pass of the wait (a run pass while a run is in progress).
void WaitForStartPass(TemperatureProgram& program);

}  // namespace temperature
