#pragma once
// The simulated bridge, BXM-5S or BXM-5, as the device end of a serial line.
//
// It takes commands byte by byte (no terminator: "XV" is the only command of two characters),
// answers with reply lines and sample blocks paced by the line. A command that comes while it
// is busy (the stop "S" or any other) cuts off whatever it has not sent yet.

#include <random>
#include <string>
#include <vector>

#include "platform/simulated_port.h"
#include "sim/answer.h"
#include "sim/bench.h"
#include "sim/blocks.h"
#include "sim/bridge_config.h"
#include "sim/faults.h"
#include "sim/signal.h"

namespace sim {

class Bridge : public platform::SerialDevice {
 public:
  explicit Bridge(BridgeConfig config = {});
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // SerialDevice
  void Attach(platform::SimulatedLine& line) override { line_ = &line; }
  void OnByte(uint8_t byte, double t) override;

  Bench& bench() { return bench_; }
  const Bench& bench() const { return bench_; }
  FaultPlan& faults() { return faults_; }
  const BridgeConfig& config() const { return config_; }
  // An operator that places items before each measurement; nullptr: the bench stays as set.
  void SetPolicy(BenchPolicy* policy) { policy_ = policy; }

  bool BeltEnabled() const { return belt_enabled_; }
  const RangeState& Ranges() const { return ranges_; }
  // Every command taken, in order (bytes ignored while busy are not commands).
  const std::vector<std::string>& Commands() const { return commands_; }
  // The range of the last completed block, 0 when the last block was abandoned.
  int LastBlockRange() const { return last_block_range_; }

 private:
  void Execute(const std::string& command, double t);
  void Stop(double t);
  // Sends a reply line and the chunks that follow it, spoiled by the faults that apply.
  void Answer(const std::string& command, double first_byte, std::string line,
              std::vector<AnswerChunk> rest = {});
  std::string FirmwareReply() const;
  bool HasSpinner() const { return config_.model == BridgeModel::Bxm5s; }
  // A new hand placement of the specimen in its static direction.
  void Misplace();

  BridgeConfig config_;
  Bench bench_;
  FaultPlan faults_;
  SignalSource signal_;
  std::mt19937_64 placement_rng_;
  std::normal_distribution<double> placement_unit_{0.0, 1.0};
  RangeState ranges_;
  platform::SimulatedLine* line_ = nullptr;
  BenchPolicy* policy_ = nullptr;
  bool belt_enabled_ = true;
  std::string pending_;  // the first byte of a two-byte command
  double busy_until_ = -1;
  std::vector<std::string> commands_;
  int last_block_range_ = 0;
};

}  // namespace sim
