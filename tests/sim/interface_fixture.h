#pragma once
// The older bridge's interface unit on an in-process 300 baud 7E1 line.

#include "sim/interface_unit.h"
#include "tests/sim/bridge_fixture.h"

namespace sim::testing {

// No noise, and the standard in the coil: a susceptibility of 2.56E-03 SI at any temperature.
inline InterfaceConfig QuietConfig(const InterfaceVariant& variant) {
  InterfaceConfig config = DefaultInterfaceConfig(variant);
  config.noise_si = 0;
  config.temperature.bench.load = CoilLoad::Standard;
  config.temperature.bench.standard_si = 2.56e-3;
  return config;
}

class UnitOnLine : public DeviceOnLine<InterfaceUnit> {
 public:
  explicit UnitOnLine(InterfaceConfig config)
      : DeviceOnLine(std::move(config), platform::LINE_300_7E1) {}
  explicit UnitOnLine(const InterfaceVariant& variant) : UnitOnLine(QuietConfig(variant)) {}
  InterfaceUnit& unit() { return device(); }
  InterfaceBench& bench() { return device().bench(); }
};

inline const InterfaceVariant& Variant(std::string_view model) {
  return *FindInterfaceVariant(model);
}

}  // namespace sim::testing
