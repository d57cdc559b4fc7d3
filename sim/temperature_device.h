#pragma once
// The BXM-5 bridge and the TQ-5 temperature unit on one 4800 8N1 line, as the temperature
// programs talk to them, with a furnace or a cryostat on the unit.
//
// Commands come byte by byte with no terminator. Bridge: "t", "u", "R", "1"-"4", "Z", "B" (a
// zeroing, then "** BULK" and the block), "S". Unit: "XC0", "XC1", "XP1", "Y", "#", "C", "T",
// "H" followed by four digits (the unit waits for them; any other byte drops the heater
// command). Anything else is answered "E1 COMMAND ERROR". A command that comes while an answer
// is still going out cuts off what has not been sent; "S" stops a bulk block and answers
// "** STOP".

#include <string>
#include <vector>

#include "platform/simulated_port.h"
#include "sim/answer.h"
#include "sim/blocks.h"
#include "sim/bridge_config.h"
#include "sim/faults.h"
#include "sim/platinum_sensor.h"
#include "sim/signal.h"
#include "sim/temperature_bench.h"
#include "sim/thermal_bench.h"
#include "sim/thermal_model.h"

namespace sim {

struct Tq5Timing {
  double reply_latency_s = 0.03;  // quick commands
  double zeroing_s = 2.5;         // "Z", and the zeroing that starts every "B"
  double cool_test_s = 0.4;       // "C"
  double init_s = 1.5;            // "#", "XP1"
  double reading_s = 0.15;        // "T"
  double heater_s = 0.1;          // from the last power digit to the reply
};

struct TemperatureDeviceConfig {
  TemperatureDeviceConfig();
  BridgeConfig bridge;  // model BXM-5: bulk readings only
  Tq5Timing timing;
  TemperatureBench bench;  // attachment and coil load at power-on
  PlatinumSensor sensor;
  double sensor_offset = 0;  // added to the raw reading (settings item 9 subtracts it)
  FurnaceParams furnace;
  CryostatParams cryostat;
};

class TemperatureDevice;

// An operator that acts before each command reaches the instruments (the demo operator reads
// the program's screen); nullptr: the bench stays as tests set it.
class TemperaturePolicy {
 public:
  virtual ~TemperaturePolicy() = default;
  virtual void BeforeCommand(TemperatureDevice& device, const std::string& command) = 0;
};

class TemperatureDevice : public platform::SerialDevice, public TemperatureBenchControl {
 public:
  explicit TemperatureDevice(TemperatureDeviceConfig config = {});
  TemperatureDevice(const TemperatureDevice&) = delete;
  TemperatureDevice& operator=(const TemperatureDevice&) = delete;

  // SerialDevice
  void Attach(platform::SimulatedLine& line) override { line_ = &line; }
  void OnByte(uint8_t byte, double t) override;

  const TemperatureDeviceConfig& config() const { return config_; }
  FaultPlan& faults() { return faults_; }
  void SetPolicy(TemperaturePolicy* policy) { policy_ = policy; }

  // Bench events, at the line's present time.
  void AttachUnit(Attachment what) override;  // a newly attached unit starts at room temperature
  void FillNitrogen() override;
  void ApplyArgon() override;
  void Load(CoilLoad load) override;
  const TemperatureBench& bench() const override { return thermal_.bench(); }
  TemperatureBench& mutable_bench() { return thermal_.mutable_bench(); }

  // The attached unit's physics (nullptr when nothing is attached), brought to the present.
  ThermalModel* Thermal();
  CryostatModel* Cryostat() override;
  // The specimen's temperature now (room temperature when nothing is attached).
  double Temperature();
  // The last power value the unit accepted.
  int HeaterPower() const { return thermal_.Power(); }
  bool CoolTestOn() const { return cool_test_on_; }
  const RangeState& Ranges() const { return ranges_; }
  // Every command taken, in order ("H0123" for a heater command with its digits).
  const std::vector<std::string>& Commands() const { return commands_; }
  int LastBlockRange() const { return last_block_range_; }

 private:
  void Execute(const std::string& command, double t);
  void Heater(const std::string& digits, double t);
  void Bulk(double t);
  void Stop(double t);
  void Answer(const std::string& command, double first_byte, std::string line,
              std::vector<AnswerChunk> rest = {});
  double Now() const;

  TemperatureDeviceConfig config_;
  ThermalBench thermal_;
  FaultPlan faults_;
  SignalSource signal_;
  RangeState ranges_;
  platform::SimulatedLine* line_ = nullptr;
  TemperaturePolicy* policy_ = nullptr;
  std::string pending_;  // a command still being spelt ("X", "XC", "H01")
  double busy_until_ = -1;
  bool cool_test_on_ = true;
  std::vector<std::string> commands_;
  int last_block_range_ = 0;
};

// The bench of a whole run: the furnace, or the cryostat with a specimen that changes below
// room temperature.
TemperatureDeviceConfig RunBenchConfig(Attachment unit);

// The commands whose replies the programs classify; "E8 BAD COOLING" faults spoil only these.
bool IsClassifiedCommand(const std::string& command);

}  // namespace sim
