#pragma once
// The older bridge BXM-4 behind its interface unit, and the temperature unit (TQ-4 or TQ-5) on
// the same line, as the device end of a 300 baud 7E1 line.
//
// Commands come byte by byte with no terminator: "X" and "=" take further characters ("XC0",
// "=S"), "H" takes four digits of heater power, and after "=C" the TQ-4 waits for "Y" (change
// the cooling test) or "N" (leave it). A command that comes while an answer is still going out
// cuts off what has not been sent.

#include <random>
#include <string>
#include <vector>

#include "platform/simulated_port.h"
#include "sim/faults.h"
#include "sim/interface_bench.h"
#include "sim/interface_config.h"

namespace sim {

class InterfaceUnit;

// Decides the bench before each reading (an operator, a test).
class InterfacePolicy {
 public:
  virtual ~InterfacePolicy() = default;
  // `command` is the measure command about to be carried out.
  virtual void BeforeReading(InterfaceUnit& unit, const std::string& command) = 0;
};

class InterfaceUnit : public platform::SerialDevice {
 public:
  explicit InterfaceUnit(InterfaceConfig config = {});
  InterfaceUnit(const InterfaceUnit&) = delete;
  InterfaceUnit& operator=(const InterfaceUnit&) = delete;

  // SerialDevice
  void Attach(platform::SimulatedLine& line) override { line_ = &line; }
  void OnByte(uint8_t byte, double t) override;

  const InterfaceVariant& variant() const { return *config_.variant; }
  const InterfaceConfig& config() const { return config_; }
  InterfaceBench& bench() { return bench_; }
  const InterfaceBench& bench() const { return bench_; }
  FaultPlan& faults() { return faults_; }
  const FaultPlan& faults() const { return faults_; }
  void SetPolicy(InterfacePolicy* policy) { policy_ = policy; }

  // Every command taken, in order ("=C" answers as "=C Y" / "=C N", "H" with its digits).
  const std::vector<std::string>& Commands() const { return commands_; }
  // The heater digits last accepted, as the unit received them.
  int HeaterDigits() const { return heater_digits_; }

 private:
  void Execute(const std::string& command, double t);
  void Measure(const std::string& command, double t);
  // Sends the answer, spoiled by the faults that apply. `line` is the whole answer.
  void Answer(const std::string& command, double first_byte, std::string line);
  // A reply text as this dialect writes it, with CR LF.
  std::string Line(std::string_view text) const;
  double SensorOhms(double t);
  void SetHeater(double tq5_digits, double t);
  double SpecimenSusceptibility(double t);
  bool Tq5() const { return variant().unit == TemperatureUnit::Tq5; }

  InterfaceConfig config_;
  InterfaceBench bench_;
  FaultPlan faults_;
  std::mt19937_64 rng_;
  std::normal_distribution<double> unit_normal_{0.0, 1.0};
  platform::SimulatedLine* line_ = nullptr;
  InterfacePolicy* policy_ = nullptr;
  std::string pending_;            // a command still taking characters
  bool cooling_dialogue_ = false;  // "=C" answered; "Y" or "N" expected
  double busy_until_ = -1;
  std::vector<std::string> commands_;
  int heater_digits_ = 0;
};

}  // namespace sim
