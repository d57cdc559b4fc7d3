/*
 * Plays the device end of the line. OnByte gathers bytes into a command, Execute lets the operator
 * and the planned faults act before it picks a reply and the time of its first byte, and Answer
 * hands the text to the line and remembers when it will have gone out. That time lets the next
 * byte cut an answer short. Readings and sensor values are computed from the vessel and the bench
 * at the moment of the command, not when the reply is due.
 */
#include "sim/interface_unit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <span>

#include "sim/answer.h"
#include "sim/interface_reading.h"
#include "sim/replies.h"

namespace sim {
namespace {

constexpr std::string_view TQ4_SETTING_ON = " C";
constexpr std::string_view TQ4_SETTING_OFF = " N";

// The variant decides the attachment, whatever the caller's temperature configuration says.
TemperatureDeviceConfig VesselConfig(const InterfaceConfig& config) {
  TemperatureDeviceConfig vessel = config.temperature;
  vessel.bench.attached =
      config.variant->vessel == HeatedVessel::Cryostat ? Attachment::Cryostat : Attachment::Furnace;
  return vessel;
}

}  // namespace

// Only the variant's address is kept, so the variant must outlive the configuration. A furnace
// keeps the default specimen.
InterfaceConfig DefaultInterfaceConfig(const InterfaceVariant& variant) {
  InterfaceConfig config;
  config.variant = &variant;
  if (variant.vessel == HeatedVessel::Cryostat)
    config.temperature.bench.specimen = LowTemperatureSpecimen();
  return config;
}

// Members are initialised in the order of their declaration: config_ must stay ahead of vessel_
// and rng_, which read it after the parameter has been moved from.
InterfaceUnit::InterfaceUnit(InterfaceConfig config)
    : config_(std::move(config)), vessel_(VesselConfig(config_)), rng_(config_.seed) {}

void InterfaceUnit::Attach(platform::SimulatedLine& line) {
  line_ = &line;
  vessel_.Attach(line);  // for the clock only: the vessel gets no bytes, so it sends none
}

bool InterfaceUnit::IsClassified(const std::string& command) const {
  static const char* const TQ5[] = {"u", "&", "XC0", "XC1", "#", "C"};
  static const char* const TQ4[] = {"-", "*", "C"};
  if (command == variant().measure_command) return true;
  for (const char* c :
       Tq5() ? std::span<const char* const>(TQ5) : std::span<const char* const>(TQ4))
    if (command == c) return true;
  return false;
}

std::string InterfaceUnit::Line(std::string_view text) const {
  // The TQ-5 set-ups write the bridge's 17-character texts; the TQ-4 ones their short codes.
  return Tq5() ? ReplyLine(text) : std::string(text) + "\r\n";
}

void InterfaceUnit::OnByte(uint8_t byte, double t) {
  const char c = static_cast<char>(byte);
  // The byte arrived during an answer. The rest of that answer is dropped, but the byte itself
  // still counts and is handled below.
  if (t < busy_until_) {
    if (line_) line_->DropUnsent(t);
    busy_until_ = t;
  }
  // The dialogue lasts for one byte. "Y" or "N" is recorded and gets no reply; any other byte ends
  // the dialogue and is taken as the start of a command.
  if (cooling_dialogue_) {
    cooling_dialogue_ = false;
    if (c == 'Y' || c == 'N') {
      if (c == 'Y' && !bench_.cooling_test_stuck) bench_.cooling_test_on = !bench_.cooling_test_on;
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
      // Full lengths including the first letter: "H0120" has 5 characters, "XC0" 3 and "=S" 2.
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

void InterfaceUnit::Execute(const std::string& spelt, double t) {
  // Recorded before the faults are consulted, so a command that gets no answer is still listed.
  commands_.push_back(spelt);
  // A heater command is "H" to the faults and the operator, whatever power it carries.
  const bool heater = spelt.size() == 5 && spelt[0] == 'H';
  const std::string command = heater ? "H" : spelt;
  // The operator acts first, so a range or zero setting changed here already applies to this
  // command's answer.
  if (policy_) policy_->BeforeCommand(vessel_, command);
  // A silenced command has no effect either: "XC1" leaves the cooling test as it was.
  if (faults_.Take(FaultKind::Silence, command)) return;
  const InterfaceVariant& v = variant();
  const InterfaceTiming& timing = config_.timing;
  const double quick = t + timing.reply_latency_s;
  const std::string error = Line(v.command_error_reply);
  // The class is tested first so that a command outside it never draws on the planned fault. The
  // early return also skips the command's own effect.
  if (IsClassified(command) && faults_.Take(FaultKind::BadCooling, command))
    return Answer(command, quick, Line(v.bad_cooling_reply));

  if (command == v.measure_command) return Measure(command, t);
  // With the cooling test off, the TQ-5 says so, while the TQ-4 reports good cooling even if the
  // water has failed.
  if (command == "C") {
    if (Tq5() && !bench_.cooling_test_on) return Answer(command, quick, Line(REPLY_COOL_TEST_OFF));
    const bool bad = bench_.cooling_test_on && !bench_.cooling_ok;
    return Answer(command, quick, Line(bad ? v.bad_cooling_reply : v.cooling_ok_reply));
  }
  if (command == "T") return ReadSensor(command, t);
  if (heater) {
    // OnByte lets only four digits through, so the conversion cannot fail. "H0400" sets a power of
    // 400 on a TQ-5 variant and 400 / 4 = 100 on a TQ-4 one.
    heater_digits_ = std::stoi(spelt.substr(1));
    // The TQ-4 counts its power in finer steps than the TQ-5.
    if (ThermalModel* model = vessel_.Thermal())
      model->SetPower(static_cast<double>(heater_digits_) / v.power_digits_per_tq5_digit, t);
    // The TQ-5 repeats the power it took.
    return Answer(command, t + timing.heater_s,
                  Line(std::string(v.heater_reply) + (Tq5() ? spelt.substr(1) : "")));
  }
  if (Tq5()) {
    if (command == "t") return Answer(command, quick, Line(REPLY_BELT_DISABLE));
    if (command == "u") return Answer(command, quick, Line(v.interface_ok_reply));
    if (command == "&") return Answer(command, quick, Line(REPLY_LEVEL_SET));
    if (command == "S") return Answer(command, quick, Line(REPLY_STOP));
    if (command == "XC0" || command == "XC1") {
      bench_.cooling_test_on = command == "XC1";
      return Answer(command, quick,
                    Line(bench_.cooling_test_on ? REPLY_COOL_TEST_ON : REPLY_COOL_TEST_OFF));
    }
    if (command == "XP1") return Answer(command, quick, "1");
    // This "Y" cannot be confused with the answer to "=C", because only the TQ-4 branch opens that
    // dialogue.
    if (command == "Y") {
      const bool cryostat = vessel_.bench().attached == Attachment::Cryostat;
      return Answer(command, quick, Line(cryostat ? REPLY_CRYOSTAT_READY : REPLY_NO_CRYOSTAT));
    }
    if (command == "#") return Answer(command, t + timing.tq5_init_s, Line(v.unit_ready_reply));
  } else {
    if (command == "=S")
      return Answer(command, quick, Line(DisplayStatusText(bench_.range_position)));
    if (command == "-") return Answer(command, quick, Line(v.interface_ok_reply));
    if (command == "=C") {
      // The setting goes out without a line end, and the next byte is then read as the operator's
      // choice.
      cooling_dialogue_ = true;
      return Answer(command, quick,
                    std::string(bench_.cooling_test_on ? TQ4_SETTING_ON : TQ4_SETTING_OFF));
    }
    if (command == "*") return Answer(command, t + timing.tq4_init_s, Line(v.unit_ready_reply));
  }
  // Commands of the other dialect end here too: "=S" to a TQ-5 or "XC0" to a TQ-4 is a command
  // error.
  Answer(command, quick, error);
}

void InterfaceUnit::ReadSensor(const std::string& command, double t) {
  // An open sensor, or none at all, reads as a short: far below any platinum resistance.
  const bool open = vessel_.bench().attached == Attachment::None ||
                    faults_.Take(FaultKind::SensorOpen, command).has_value();
  const TemperatureDeviceConfig& physics = config_.temperature;
  const double ohms = open ? 0.0 : physics.sensor.Resistance(vessel_.Temperature());
  // With no offset, 100 ohms reads "01000" at divisor 10 and "00800" at divisor 8. The clamp below
  // keeps the text at five digits without a sign.
  const long raw = std::lround(ohms * variant().sensor_divisor + physics.sensor_offset);
  char text[16];
  std::snprintf(text, sizeof text, "%05ld", std::clamp(raw, 0L, 99999L));
  Answer(command, t + config_.timing.sensor_s, Line(text));
}

void InterfaceUnit::Measure(const std::string& command, double t) {
  const InterfaceVariant& v = variant();
  const double done = t + config_.timing.reading_s;
  // A bridge whose zero is not set stays unbalanced until it is set; a counted unbalance wears off
  // by one with each reading. Neither draws noise, so the random sequence does not advance.
  if (bench_.unbalance_readings > 0 || !bench_.zero_set) {
    if (bench_.unbalance_readings > 0) --bench_.unbalance_readings;
    return Answer(command, done, Line(v.unbalance_reply));
  }
  const double k = vessel_.bench().CoilSusceptibility(vessel_.Temperature()) +
                   config_.noise_si * unit_normal_(rng_);
  int digits = DisplayDigits(k, bench_.range_position);
  // A forced overflow keeps the sign of the real reading.
  if (bench_.overflow_readings > 0) {
    --bench_.overflow_readings;
    digits = digits < 0 ? -DISPLAY_LIMIT : DISPLAY_LIMIT;
  }
  int index = bench_.range_position;
  // Only the printed index changes; the digits were computed with the true range position.
  if (auto fault = faults_.Take(FaultKind::RangeIndex, command)) index = fault->code;
  std::string text = ReadingText(digits, index, v.range_pad);
  // Replaces the third digit: "+0512" becomes "+05X2".
  if (faults_.Take(FaultKind::MalformedReading, command)) text[3] = 'X';
  Answer(command, done, text + "\r\n");
}

// Every reply passes through here. Without an attached line busy_until_ stays as it was, so no
// later byte counts as an interruption.
void InterfaceUnit::Answer(const std::string& command, double first_byte, std::string line) {
  const double end = SendAnswer(line_, faults_, command, first_byte, std::move(line));
  if (line_) busy_until_ = end;
}

}  // namespace sim
