#include "sim/interface_unit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "sim/interface_reading.h"
#include "sim/replies.h"

namespace sim {
namespace {

constexpr std::string_view TQ5_BELT_DISABLE = "** BELT DISABLE";
constexpr std::string_view TQ5_INTERFACE_READY = "** BXM-4 IS READY";
constexpr std::string_view TQ5_LEVEL_SET = "** LEVEL SET";
constexpr std::string_view TQ5_STOP = "** STOP";
constexpr std::string_view TQ5_COOL_TEST_OFF = "** Cool test OFF";
constexpr std::string_view TQ5_COOL_TEST_ON = "** Cool test ON";
constexpr std::string_view TQ5_CRYOSTAT_READY = "** CRYOSTAT READY";
constexpr std::string_view TQ5_NO_CRYOSTAT = "** NO CRYOSTAT";
constexpr std::string_view TQ4_INTERFACE_OK = "OK U";
constexpr std::string_view TQ4_SETTING_ON = " C";
constexpr std::string_view TQ4_SETTING_OFF = " N";

}  // namespace

InterfaceUnit::InterfaceUnit(InterfaceConfig config)
    : config_(std::move(config)), rng_(config_.seed) {
  bench_.cryostat_attached = variant().vessel == HeatedVessel::Cryostat;
}

std::string InterfaceUnit::Line(std::string_view text) const {
  // The TQ-5 set-ups write the bridge's 17-character texts; the TQ-4 ones their short codes.
  return Tq5() ? ReplyLine(text) : std::string(text) + "\r\n";
}

void InterfaceUnit::OnByte(uint8_t byte, double t) {
  const char c = static_cast<char>(byte);
  if (t < busy_until_) {
    if (line_) line_->DropUnsent(t);
    busy_until_ = t;
  }
  if (cooling_dialogue_) {
    cooling_dialogue_ = false;
    if (c == 'Y' || c == 'N') {
      if (c == 'Y') bench_.cooling_test_on = !bench_.cooling_test_on;
      commands_.push_back(std::string("=C ") + c);
      return;
    }
  }
  if (!pending_.empty()) {
    const bool heater = pending_[0] == 'H';
    if (heater && !std::isdigit(static_cast<unsigned char>(c))) {
      pending_.clear();  // an unfinished power: the byte starts a new command
    } else {
      pending_ += c;
      const std::size_t whole = heater ? 5 : pending_[0] == 'X' ? 3 : 2;
      if (pending_.size() < whole) return;
      std::string command;
      command.swap(pending_);
      Execute(command, t);
      return;
    }
  }
  if (c == 'X' || c == '=' || c == 'H') {
    pending_.assign(1, c);
    return;
  }
  Execute(std::string(1, c), t);
}

void InterfaceUnit::Execute(const std::string& command, double t) {
  commands_.push_back(command);
  if (faults_.Take(FaultKind::Silence, command)) return;
  const InterfaceVariant& v = variant();
  const InterfaceTiming& timing = config_.timing;
  const double quick = t + timing.reply_latency_s;
  const std::string error = Line(v.command_error_reply);

  if (command == v.measure_command) return Measure(command, t);
  if (command == "C") {
    if (Tq5() && !bench_.cooling_test_on) return Answer(command, quick, Line(TQ5_COOL_TEST_OFF));
    const bool bad = bench_.cooling_test_on && !bench_.cooling_ok;
    return Answer(command, quick, Line(bad ? v.bad_cooling_reply : v.cooling_ok_reply));
  }
  if (command == "T") {
    char raw[16];
    const double ohms = SensorOhms(t);
    std::snprintf(raw, sizeof raw, "%05ld",
                  std::clamp(std::lround(ohms * v.sensor_divisor), 0L, 99999L));
    return Answer(command, t + timing.sensor_s, Line(raw));
  }
  if (command.size() == 5 && command[0] == 'H') {
    heater_digits_ = std::stoi(command.substr(1));
    SetHeater(static_cast<double>(heater_digits_) / v.power_digits_per_tq5_digit, t);
    return Answer(command, t + timing.heater_s, Line(v.heater_reply));
  }
  if (Tq5()) {
    if (command == "t") return Answer(command, quick, Line(TQ5_BELT_DISABLE));
    if (command == "u") return Answer(command, quick, Line(TQ5_INTERFACE_READY));
    if (command == "&") return Answer(command, quick, Line(TQ5_LEVEL_SET));
    if (command == "S") return Answer(command, quick, Line(TQ5_STOP));
    if (command == "XC0" || command == "XC1") {
      bench_.cooling_test_on = command == "XC1";
      return Answer(command, quick,
                    Line(bench_.cooling_test_on ? TQ5_COOL_TEST_ON : TQ5_COOL_TEST_OFF));
    }
    if (command == "XP1") return Answer(command, quick, "1");
    if (command == "Y")
      return Answer(command, quick,
                    Line(bench_.cryostat_attached ? TQ5_CRYOSTAT_READY : TQ5_NO_CRYOSTAT));
    if (command == "#") return Answer(command, t + timing.tq5_init_s, Line(v.unit_ready_reply));
  } else {
    if (command == "=S")
      return Answer(command, quick, Line(DisplayStatusText(bench_.range_position)));
    if (command == "-") return Answer(command, quick, Line(TQ4_INTERFACE_OK));
    if (command == "=C") {
      cooling_dialogue_ = true;
      return Answer(command, quick,
                    std::string(bench_.cooling_test_on ? TQ4_SETTING_ON : TQ4_SETTING_OFF));
    }
    if (command == "*") return Answer(command, t + timing.tq4_init_s, Line(v.unit_ready_reply));
  }
  Answer(command, quick, error);
}

void InterfaceUnit::Measure(const std::string& command, double t) {
  if (policy_) policy_->BeforeReading(*this, command);
  const InterfaceVariant& v = variant();
  const double done = t + config_.timing.reading_s;
  if (faults_.Take(FaultKind::AckOnly, command))
    return Answer(command, done, Line(Tq5() ? TQ5_INTERFACE_READY : TQ4_INTERFACE_OK));
  if (bench_.unbalance_readings > 0 || !bench_.zero_set) {
    if (bench_.unbalance_readings > 0) --bench_.unbalance_readings;
    return Answer(command, done, Line(v.unbalance_reply));
  }
  const double k = SpecimenSusceptibility(done) + config_.noise_si * unit_normal_(rng_);
  int digits = DisplayDigits(k, bench_.range_position);
  if (bench_.overflow_readings > 0) {
    --bench_.overflow_readings;
    digits = digits < 0 ? -DISPLAY_LIMIT : DISPLAY_LIMIT;
  }
  int index = bench_.range_position;
  if (auto fault = faults_.Take(FaultKind::RangeIndex, command)) index = fault->code;
  std::string text = ReadingText(digits, index, v.range_pad);
  if (faults_.Take(FaultKind::MalformedReading, command)) text[3] = 'X';
  Answer(command, done, text + "\r\n");
}

void InterfaceUnit::Answer(const std::string& command, double first_byte, std::string line) {
  if (auto fault = faults_.Take(FaultKind::LateReply, command)) first_byte += fault->delay_s;
  if (auto fault = faults_.Take(FaultKind::UnknownReply, command)) {
    line = Line(fault->text.empty() ? "?? BAD REPLY" : fault->text);
  } else if (faults_.Take(FaultKind::LoneLineFeed, command)) {
    line.assign(1, '\n');
  } else if (faults_.Take(FaultKind::Unterminated, command)) {
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) line.pop_back();
  } else if (auto fault = faults_.Take(FaultKind::WrongLength, command)) {
    // The text cut or padded with blanks to the length, the line end counted in it.
    const auto length = static_cast<std::size_t>(std::max(fault->length, 0));
    std::string text = line.substr(0, line.find('\r'));
    text.resize(length > 2 ? length - 2 : 0, ' ');
    line = text + std::string("\r\n").substr(0, std::min<std::size_t>(length, 2));
  }
  if (!line_) return;
  std::size_t damaged = 0;  // 1-based byte that arrives damaged, 0: none
  if (auto fault = faults_.Take(FaultKind::ReceiveError, command))
    damaged = static_cast<std::size_t>(std::max(fault->position, 1));
  if (damaged > 0 && damaged <= line.size()) {
    line_->Send(std::string_view(line).substr(0, damaged), first_byte, true);
    if (damaged < line.size()) line_->Send(std::string_view(line).substr(damaged), first_byte);
  } else {
    line_->Send(line, first_byte);
  }
  busy_until_ = line_->QueueEnd();
}

}  // namespace sim

namespace sim {

// Stand-ins until the vessel's physics is wired in.
double InterfaceUnit::SensorOhms(double) {
  return 107.79;
}
void InterfaceUnit::SetHeater(double, double) {}
double InterfaceUnit::SpecimenSusceptibility(double) {
  return 2.56e-3;
}

}  // namespace sim
