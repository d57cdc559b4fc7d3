#include "sim/interface_commands.h"

#include <sstream>
#include <vector>

#include "sim/command_words.h"
#include "sim/fault_commands.h"

namespace sim {
namespace {

bool ParseSwitch(const std::string& word, const char* on, const char* off, bool& value) {
  if (word != on && word != off) return false;
  value = word == on;
  return true;
}

std::string FaultCommand(InterfaceUnit& unit, const std::vector<std::string>& words) {
  if (auto answer = ApplyLineFaultCommand(unit.faults(), words)) return *answer;
  const FaultWords split = *SplitFaultWords(words);
  const std::string measure(unit.variant().measure_command);
  const std::string reading = "the next reading (\"" + measure + "\")";
  int n = 1;
  if (split.kind == "lonelf") {
    unit.faults().Add(MakeFault(FaultKind::LoneLf, split.command));
    return "a lone LF for " + split.Which();
  }
  if (split.kind == "ackonly") {
    unit.faults().Add(ReplyFault(std::string(unit.variant().interface_ok_reply), measure));
    return "an acknowledgement alone for " + reading;
  }
  if (split.kind == "malformed") {
    unit.faults().Add(MakeFault(FaultKind::MalformedReading, measure));
    return "a damaged digit in " + reading;
  }
  if (split.kind == "rangeindex") {
    if (!ParseInt(split.arg, 0, 99, n)) return ErrorAnswer("rangeindex N (0-99)");
    Fault fault = MakeFault(FaultKind::RangeIndex, measure);
    fault.code = static_cast<int16_t>(n);
    unit.faults().Add(fault);
    return "range index " + std::to_string(n) + " in " + reading;
  }
  if (split.kind == "badcooling") {
    if (!split.arg.empty() && !ParseInt(split.arg, 1, 10000, n))
      return ErrorAnswer("badcooling [N] [on CMD]");
    for (int i = 0; i < n; ++i) unit.faults().Add(MakeFault(FaultKind::BadCooling, split.command));
    return std::string(unit.variant().bad_cooling_reply) + " for the next " + std::to_string(n) +
           (split.command.empty() ? " classified command(s)" : " \"" + split.command + "\"");
  }
  if (split.kind == "sensor") {
    unit.faults().Add(MakeFault(FaultKind::SensorOpen, split.command));
    return "an open sensor for the next \"T\"";
  }
  return ErrorAnswer("no such fault: " + split.kind);
}

std::string Status(const InterfaceUnit& unit) {
  const InterfaceBench& b = unit.bench();
  std::ostringstream out;
  out << unit.variant().model << ": range " << b.range_position << "; zero "
      << (b.zero_set ? "set" : "off") << "; cooling " << (b.cooling_ok ? "ok" : "bad")
      << "; cooling test " << (b.cooling_test_on ? "on" : "off") << "; heater "
      << unit.HeaterDigits() << "; " << unit.faults().Pending().size() << " fault(s) pending";
  return out.str();
}

}  // namespace

std::string ApplyInterfaceCommand(InterfaceUnit& unit, std::string_view line) {
  const std::vector<std::string> words = SplitWords(line);
  if (words.empty() || words[0][0] == '#') return "";
  InterfaceBench& bench = unit.bench();
  const std::string& verb = words[0];
  const std::string arg = words.size() > 1 ? words[1] : "";
  int n = 0;

  if (verb == "help") return InterfaceCommandHelp();
  if (verb == "fault") return FaultCommand(unit, words);
  if (verb == "status") return Status(unit);
  if (verb == "range") {
    if (!ParseInt(arg, 1, RANGE_POSITIONS, n)) return ErrorAnswer("range 1-11");
    bench.range_position = n;
    return "range selector at " + std::to_string(n);
  }
  if (verb == "overflow" || verb == "unbalance") {
    if (!ParseInt(arg, 0, 10000, n)) return ErrorAnswer(verb + " N");
    (verb == "overflow" ? bench.overflow_readings : bench.unbalance_readings) = n;
    return "the next " + std::to_string(n) + " reading(s): " + verb;
  }
  bool on = false;
  if (verb == "zero" && ParseSwitch(arg, "set", "off", on)) {
    bench.zero_set = on;
    return on ? "zero set" : "zero off: the bridge is unbalanced";
  }
  if (verb == "cooling" && ParseSwitch(arg, "ok", "bad", on)) {
    bench.cooling_ok = on;
    return on ? "cooling ok" : "cooling bad";
  }
  if (verb == "cooltest" && ParseSwitch(arg, "on", "off", on)) {
    bench.cooling_test_on = on;
    return on ? "cooling test on" : "cooling test off";
  }
  if (verb == "zero" || verb == "cooling" || verb == "cooltest")
    return ErrorAnswer(verb + "?  (see help)");
  return ErrorAnswer("unknown command \"" + verb + "\" (try help)");
}

const char* InterfaceCommandHelp() {
  static const std::string help =
      std::string(
          "Bench commands (typed on standard input, one per line):\n"
          "  range N                 the bridge's range selector (1-11)\n"
          "  zero set|off            the bridge's zero setting; off: every reading unbalanced\n"
          "  overflow N              the next N readings overflow the display\n"
          "  unbalance N             the next N readings find the bridge unbalanced\n"
          "  cooling ok|bad          the vessel's cooling water\n"
          "  cooltest on|off         the temperature unit's cooling test\n") +
      LINE_FAULT_HELP +
      "  fault lonelf [on CMD]              the next reply line is a lone LF\n"
      "  fault ackonly                      the next reading is an acknowledgement alone\n"
      "  fault malformed                    the next reading has a damaged digit\n"
      "  fault rangeindex N                 the next reading carries range index N (0-99)\n"
      "  fault badcooling [N] [on CMD]      the next N classified commands (or CMD) are\n"
      "                                     answered with the bad-cooling reply\n"
      "  fault sensor                       the next \"T\" finds the sensor open\n"
      "  status                             the settings and the faults pending\n"
      "  help                               this list\n";
  return help.c_str();
}

}  // namespace sim
