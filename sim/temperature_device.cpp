/*
 * Plays the temperature unit and its bridge on one serial line. OnByte collects bytes into
 * commands, and Stop, Heater or Execute carries them out, letting the policy act first and then
 * consulting the fault plan. Replies go through Answer, which records in busy_until_ when the line
 * falls quiet; OnByte uses that time to cut an answer short when a new command arrives. Heat and
 * coil state live in thermal_, zero level and noise in signal_, and both are asked with the time
 * of the command.
 */
#include "sim/temperature_device.h"

#include <algorithm>
#include <cstdio>

#include "sim/answer.h"
#include "sim/range_commands.h"
#include "sim/replies.h"
#include "sim/specimen_model.h"

namespace sim {
namespace {

// The heater command has no terminator, so this count alone tells OnByte when the power is
// complete.
constexpr int POWER_DIGITS = 4;

constexpr std::string_view REPLY_TQ5_READY = "** TQ-5 READY";
constexpr std::string_view REPLY_COOLING_OK = "** COOLING IS OK";
constexpr std::string_view REPLY_BAD_COOLING = "E8 BAD COOLING";
constexpr std::string_view REPLY_UNIT_READY = "1";  // to "XP1": one character, no line end

bool IsDigit(uint8_t byte) {
  return byte >= '0' && byte <= '9';
}

}  // namespace

TemperatureDeviceConfig::TemperatureDeviceConfig() {
  bridge.model = BridgeModel::Bxm5;
}

// A furnace or an empty unit keeps the default specimen; the cryostat gets one whose transition
// lies in the cold.
TemperatureDeviceConfig RunBenchConfig(Attachment unit) {
  TemperatureDeviceConfig config;
  config.bench.attached = unit;
  if (unit == Attachment::Cryostat) config.bench.specimen = LowTemperatureSpecimen();
  return config;
}

// These are the commands whose reply can be replaced by the bad cooling error; others, such as "T"
// or "XP1", do not use up such a fault.
bool IsClassifiedCommand(const std::string& command) {
  static const char* const CLASSIFIED[] = {"u",   "R",   "Z", "B", "#", "C",
                                           "XC0", "XC1", "1", "2", "3", "4"};
  for (const char* c : CLASSIFIED)
    if (command == c) return true;
  return false;
}

// signal_ keeps a reference to its configuration, so it is given the member config_.bridge and not
// the parameter, which is gone after construction.
TemperatureDevice::TemperatureDevice(TemperatureDeviceConfig config)
    : config_(std::move(config)),
      thermal_(config_.bench, config_.furnace, config_.cryostat),
      signal_(config_.bridge) {}

// Before a line is attached there is no clock, and bench changes count as made at time 0.
double TemperatureDevice::Now() const {
  return line_ ? line_->clock().Now() : 0;
}

void TemperatureDevice::AttachUnit(Attachment what) {
  thermal_.AttachUnit(what, Now());
}

ThermalModel* TemperatureDevice::Thermal() {
  return thermal_.Thermal(Now());
}

CryostatModel* TemperatureDevice::Cryostat() {
  return thermal_.Cryostat(Now());
}

void TemperatureDevice::FillNitrogen() {
  thermal_.FillNitrogen(Now());
}

void TemperatureDevice::ApplyArgon() {
  thermal_.ApplyArgon(Now());
}

void TemperatureDevice::Load(CoilLoad load) {
  thermal_.Load(load);
}

double TemperatureDevice::Temperature() {
  return thermal_.Temperature(Now());
}

// Between calls pending_ is empty or holds an unfinished command: "X", "XC", "XP", or "H" with up
// to three digits.
void TemperatureDevice::OnByte(uint8_t byte, double t) {
  // Only the first byte of a command needs this: it sets busy_until_ back to t, so later bytes
  // have no answer left to cut.
  if (pending_.empty() && t < busy_until_) {
    // A new command ends the answer in progress: what has not gone out yet is dropped.
    if (line_) line_->DropUnsent(t);
    busy_until_ = t;
  }
  // Tested before the pending command, so a stop works even in the middle of one, as in "H05S".
  if (byte == 'S') {
    Stop(t);
    return;
  }
  if (!pending_.empty() && pending_[0] == 'H') {
    if (IsDigit(byte)) {
      pending_ += static_cast<char>(byte);
      // "H0500" reaches five characters with its last digit, and Heater gets "0500".
      if (pending_.size() == 1 + POWER_DIGITS) {
        const std::string digits = pending_.substr(1);
        pending_.clear();
        Heater(digits, t);
      }
      return;
    }
    // The power never came whole: the unit drops the heater command and reads on.
    commands_.push_back(pending_);
    // The byte that broke it off goes on below as the start of a new command: in "H12R" the R is
    // still carried out.
    pending_.clear();
  }
  if (pending_ == "X") {
    if (byte == 'C' || byte == 'P') {
      pending_ += static_cast<char>(byte);
      return;
    }
    // No two-character command is known, so Execute answers a pair such as "XB" with the command
    // error, unless a fault silences it.
    const std::string command = pending_ + static_cast<char>(byte);
    pending_.clear();
    Execute(command, t);
    return;
  }
  if (pending_ == "XC" || pending_ == "XP") {
    const std::string command = pending_ + static_cast<char>(byte);
    pending_.clear();
    Execute(command, t);
    return;
  }
  if (byte == 'X' || byte == 'H') {
    pending_.assign(1, static_cast<char>(byte));
    return;
  }
  Execute(std::string(1, static_cast<char>(byte)), t);
}

// Discards a half-received command and the unsent rest of an answer before replying. Heater power
// and range stay as they are.
void TemperatureDevice::Stop(double t) {
  pending_.clear();
  if (line_) line_->DropUnsent(t);
  busy_until_ = t;
  commands_.push_back("S");
  if (policy_) policy_->BeforeCommand(*this, "S");
  if (faults_.Take(FaultKind::Silence, "S")) return;
  Answer("S", t + config_.timing.reply_latency_s, ReplyLine(REPLY_STOP));
}

void TemperatureDevice::Execute(const std::string& command, double t) {
  commands_.push_back(command);
  // Runs before any fault is taken and before the coil is measured, so a policy can still change
  // the load or add a fault for this very command.
  if (policy_) policy_->BeforeCommand(*this, command);
  // A silenced command returns before its effect: a silenced "R" leaves the range unchanged.
  if (faults_.Take(FaultKind::Silence, command)) return;
  const Tq5Timing& timing = config_.timing;
  const double quick = t + timing.reply_latency_s;
  // This error also stands in for the whole command, so no zeroing, range change or cooling-test
  // switch takes place.
  if (IsClassifiedCommand(command) && faults_.Take(FaultKind::BadCooling, command))
    return Answer(command, quick, ReplyLine(REPLY_BAD_COOLING));

  if (command == "t") {
    Answer(command, t + config_.bridge.timing.greeting_s, ReplyLine(REPLY_BELT_DISABLE));
  } else if (command == "u") {
    Answer(command, t + config_.bridge.timing.lift_s, ReplyLine(REPLY_LEVEL_SET));
  } else if (auto reply = RangeOrZeroing(command, t, timing.reply_latency_s, timing.zeroing_s,
                                         ranges_, signal_, faults_)) {
    Answer(command, reply->at, std::move(reply->line));
  } else if (command == "B") {
    Bulk(t);
  } else if (command == "XC0" || command == "XC1") {
    cool_test_on_ = command == "XC1";
    Answer(command, quick, ReplyLine(cool_test_on_ ? REPLY_COOL_TEST_ON : REPLY_COOL_TEST_OFF));
  } else if (command == "XP1") {
    // Another answer is another single character, as the unit gives no line here.
    std::string reply(REPLY_UNIT_READY);
    // The fault's text is cut to one character to keep the reply's form; "OK" goes out as "O", and
    // an empty text as "?".
    if (auto fault = faults_.Take(FaultKind::UnknownReply, command))
      reply = fault->text.empty() ? "?" : fault->text.substr(0, 1);
    Answer(command, t + timing.init_s, reply);
  } else if (command == "Y") {
    const bool cryostat = bench().attached == Attachment::Cryostat;
    Answer(command, quick, ReplyLine(cryostat ? REPLY_CRYOSTAT_READY : REPLY_NO_CRYOSTAT));
  } else if (command == "#") {
    Answer(command, t + timing.init_s, ReplyLine(REPLY_TQ5_READY));
  } else if (command == "C") {
    Answer(command, t + timing.cool_test_s, ReplyLine(REPLY_COOLING_OK));
  } else if (command == "T") {
    // An open sensor reads as a short: far below any platinum resistance.
    const bool open = faults_.Take(FaultKind::SensorOpen, command).has_value();
    const double r = open ? 0.0 : thermal_.SensorResistance(config_.sensor, t);
    char text[16];
    // Clamping keeps the reading at five digits: 1234 goes out as 01234, and a negative value as
    // 00000.
    const long raw = std::clamp(RawReading(r, config_.sensor_offset), 0L, 99999L);
    std::snprintf(text, sizeof text, "%05ld", raw);
    Answer(command, t + timing.reading_s, ReplyLine(text));
  } else {
    Answer(command, quick, ReplyLine(REPLY_COMMAND_ERROR));
  }
}

void TemperatureDevice::Heater(const std::string& digits, double t) {
  commands_.push_back("H" + digits);
  if (policy_) policy_->BeforeCommand(*this, "H");
  // OnByte passes exactly four digits, so stoi cannot fail and the power lies in 0 to 9999. It is
  // set before the silence test: an unanswered heater command still takes effect.
  thermal_.SetPower(std::stoi(digits), t);
  if (faults_.Take(FaultKind::Silence, "H")) return;
  Answer("H", t + config_.timing.heater_s, ReplyLine("** HEAT " + digits));
}

void TemperatureDevice::Bulk(double t) {
  // The bridge zeroes first, then reports the measurement and sends the block.
  const double reply_at = t + config_.timing.zeroing_s;
  // No block follows this error, and both the zero level and last_block_range_ keep their values.
  if (faults_.Take(FaultKind::ZeroingError, "B"))
    return Answer("B", reply_at, ReplyLine(REPLY_ZEROING_ERROR));
  signal_.Zero(reply_at);
  std::optional<InBandRequest> request;
  if (auto fault = faults_.Take(FaultKind::InBandCode, "B"))
    request = InBandRequest{fault->code, fault->position};
  // Read once, at the time the command came, so heating or cooling during the zeroing and the
  // block does not show in the samples.
  const double k = thermal_.CoilSusceptibility(t);
  Block block =
      BuildBulkBlock(SymmetricTensor::Isotropic(k), reply_at + config_.bridge.timing.bulk_start_s,
                     ranges_, signal_, config_.bridge, request);
  // Has to come before BlockChunks, so that a cut made by a fault reaches the line.
  CutBlockShort(block, faults_, "B");
  last_block_range_ = block.range;
  Answer("B", reply_at, ReplyLine(REPLY_BULK), BlockChunks(block));
}

// Sends the reply line and then any block chunks. The end time returned by SendAnswer is what
// OnByte later compares with a new byte's arrival.
void TemperatureDevice::Answer(const std::string& command, double first_byte, std::string line,
                               std::vector<AnswerChunk> rest) {
  const double end =
      SendAnswer(line_, faults_, command, first_byte, std::move(line), std::move(rest));
  if (line_) busy_until_ = end;
}

}  // namespace sim
