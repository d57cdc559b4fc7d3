#pragma once
// The older bridge BXM-4 behind its interface unit, and the temperature unit (TQ-4 or TQ-5) on
// the same line, as the device end of a 300 baud 7E1 line.
//
// Commands come byte by byte with no terminator: "X" and "=" take further characters ("XC0",
// "=S"), "H" takes four digits of heater power, and after "=C" the TQ-4 waits for "Y" (change
// the cooling test) or "N" (leave it). A command that comes while an answer is still going out
// cuts off what has not been sent.
//
// The furnace or cryostat, its sensor and the specimen are a temperature bench of the newer
// set-ups (`vessel()`): the same physics, the same bench events and the same demo operator.

#include <random>
#include <string>
#include <vector>

#include "platform/simulated_port.h"
#include "sim/faults.h"
#include "sim/interface_bench.h"
#include "sim/interface_config.h"
#include "sim/temperature_device.h"

namespace sim {

// The configuration of a variant with the specimen that suits its vessel.
InterfaceConfig DefaultInterfaceConfig(const InterfaceVariant& variant);

class InterfaceUnit : public platform::SerialDevice {
 public:
  explicit InterfaceUnit(InterfaceConfig config = {});
  InterfaceUnit(const InterfaceUnit&) = delete;
  InterfaceUnit& operator=(const InterfaceUnit&) = delete;

  // SerialDevice
  void Attach(platform::SimulatedLine& line) override;
  void OnByte(uint8_t byte, double t) override;

  const InterfaceVariant& variant() const { return *config_.variant; }
  const InterfaceConfig& config() const { return config_; }
  InterfaceBench& bench() { return bench_; }
  const InterfaceBench& bench() const { return bench_; }
  FaultPlan& faults() { return faults_; }
  const FaultPlan& faults() const { return faults_; }
  // The vessel with its physics and the coil load. It never talks on the line itself.
  TemperatureDevice& vessel() { return vessel_; }
  // An operator that acts before each command (the demo operator reads the screen).
  void SetPolicy(TemperaturePolicy* policy) { policy_ = policy; }

  // Every command taken, in order ("=C" answers as "=C Y" / "=C N", "H" with its digits).
  const std::vector<std::string>& Commands() const { return commands_; }
  // The heater digits last accepted, as the unit received them.
  int HeaterDigits() const { return heater_digits_; }
  // The commands whose replies the programs classify: only these report bad cooling.
  bool IsClassified(const std::string& command) const;

 private:
  void Execute(const std::string& spelt, double t);
  void Measure(const std::string& command, double t);
  void ReadSensor(const std::string& command, double t);
  void Answer(const std::string& command, double first_byte, std::string line);
  // A reply text as this dialect writes it, with CR LF.
  std::string Line(std::string_view text) const;
  bool Tq5() const { return variant().unit == TemperatureUnit::Tq5; }

  InterfaceConfig config_;
  InterfaceBench bench_;
  FaultPlan faults_;
  TemperatureDevice vessel_;
  std::mt19937_64 rng_;
  std::normal_distribution<double> unit_normal_{0.0, 1.0};
  platform::SimulatedLine* line_ = nullptr;
  TemperaturePolicy* policy_ = nullptr;
  std::string pending_;            // a command still taking characters
  bool cooling_dialogue_ = false;  // "=C" answered; "Y" or "N" expected
  double busy_until_ = -1;
  std::vector<std::string> commands_;
  int heater_digits_ = 0;
};

}  // namespace sim
