#pragma once
// The temperature bench on an in-process line with a virtual clock.

#include <cstdlib>
#include <string>

#include "sim/temperature_device.h"
#include "tests/sim/bridge_fixture.h"

namespace sim::testing {

inline TemperatureDeviceConfig UnitConfig(Attachment unit) {
  TemperatureDeviceConfig config;
  config.bench.attached = unit;
  if (unit == Attachment::Cryostat) config.bench.specimen = LowTemperatureSpecimen();
  return config;
}

class TemperatureOnLine : public DeviceOnLine<TemperatureDevice> {
 public:
  explicit TemperatureOnLine(TemperatureDeviceConfig config = {})
      : DeviceOnLine(std::move(config)) {}
  explicit TemperatureOnLine(Attachment unit) : DeviceOnLine(UnitConfig(unit)) {}

  // The heater command as the programs send it: "H", half a second, the four digits.
  Received Heat(int power, double quiet = 2.5) {
    port().Write("H");
    RunUntil(clock().Now() + 0.5);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", power);
    return Exchange(digits, quiet);
  }

  // The raw reading of a "T" reply: its first five characters.
  long ReadRaw() {
    const Received got = Exchange("T", 0.5);
    return std::strtol(got.bytes.substr(0, 5).c_str(), nullptr, 10);
  }
};

}  // namespace sim::testing
