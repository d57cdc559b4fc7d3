/*
 * Carries out the typed bench commands for the interface unit and returns the text to show.
 * ApplyInterfaceCommand splits the line and deals with the bridge settings itself, changing the
 * unit's InterfaceBench; "fault" lines go to FaultCommand, which queues faults in the unit's plan,
 * and verbs it does not know go on to the temperature commands with the unit's vessel. Mistakes
 * come back as error text, with the setting unchanged.
 */
#include "sim/interface_commands.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "sim/bench_commands.h"
#include "sim/command_words.h"
#include "sim/temperature_commands.h"

namespace sim {
namespace {

// Returns false for a word that is neither of the two and leaves value alone, so the caller can go
// on to its error answer.
bool ParseSwitch(const std::string& word, const char* on, const char* off, bool& value) {
  if (word != on && word != off) return false;
  value = word == on;
  return true;
}

// The faults of the interface unit's own; the others as every simulator takes them.
std::string FaultCommand(InterfaceUnit& unit, std::vector<std::string> words) {
  // Missing words become empty strings, so a bare "fault" matches none of the kinds below and is
  // passed on with the rest.
  const std::string kind = words.size() > 1 ? words[1] : "";
  const std::string arg = words.size() > 2 ? words[2] : "";
  const std::string measure(unit.variant().measure_command);
  const std::string reading = "the next reading (\"" + measure + "\")";
  int n = 1;
  if (kind == "ackonly") {
    // The acknowledgement is queued as a reply text of its own, tied to the measure command, so
    // other commands in between do not use it up.
    unit.faults().Add(ReplyFault(std::string(unit.variant().interface_ok_reply), measure));
    return "an acknowledgement alone for " + reading;
  }
  if (kind == "malformed") {
    unit.faults().Add(MakeFault(FaultKind::MalformedReading, measure));
    return "a damaged digit in " + reading;
  }
  if (kind == "rangeindex") {
    // The index has no default: an empty argument is refused like a wrong one. The limits also
    // keep the cast to int16_t below exact.
    if (!ParseInt(arg, 0, 99, n)) return CommandError("rangeindex N (0-99)");
    Fault fault = MakeFault(FaultKind::RangeIndex, measure);
    fault.code = static_cast<int16_t>(n);
    unit.faults().Add(fault);
    return "range index " + std::to_string(n) + " in " + reading;
  }
  if (kind == "cooling" || kind == "sensor") {
    // Without TIMES n stays 1. The count is checked before the loop, so a bad one queues nothing.
    if (!arg.empty() && !ParseInt(arg, 1, 1000, n))
      return CommandError("fault " + kind + " [TIMES]");
    // A fault is used up by one answer, so "fault cooling 3" queues three of them. No command is
    // named: a sensor fault then waits for "T", while a cooling fault fits any command it is asked
    // for.
    for (int i = 0; i < n; ++i)
      unit.faults().Add(
          MakeFault(kind == "cooling" ? FaultKind::BadCooling : FaultKind::SensorOpen));
    return kind == "cooling" ? std::string(unit.variant().bad_cooling_reply) + " for the next " +
                                   std::to_string(n) + " classified replies"
                             : "the sensor reads open " + std::to_string(n) + " time(s)";
  }
  // Gets the whole line, "fault" included, since the kind is expected as the second word.
  return ApplyFaultCommand(unit.faults(), std::move(words));
}

std::string Status(InterfaceUnit& unit) {
  const InterfaceBench& b = unit.bench();
  std::ostringstream out;
  char temperature[32];
  std::snprintf(temperature, sizeof temperature, "%.1f C", unit.vessel().Temperature());
  out << unit.variant().model << ": " << temperature << ", heater " << unit.HeaterDigits();
  // The pointer is null when the vessel has no cryostat, and the status then leaves out nitrogen
  // and argon.
  if (const CryostatModel* cryostat = unit.vessel().Cryostat()) {
    out << (cryostat->NitrogenFilled() ? ", nitrogen filled" : ", no nitrogen");
    if (cryostat->ArgonApplied()) out << ", argon applied";
  }
  // Indexed by the numeric value of CoilLoad, so the texts must keep the order of that enum and
  // grow with it.
  static const char* const LOADS[] = {"nothing", "empty", "standard", "specimen"};  // CoilLoad
  out << "; coil: " << LOADS[static_cast<int>(unit.vessel().bench().load)] << "; range "
      << b.range_position << "; zero " << (b.zero_set ? "set" : "off") << "; cooling "
      << (b.cooling_ok ? "ok" : "bad") << "; cooling test " << (b.cooling_test_on ? "on" : "off")
      << "; " << unit.faults().Pending().size() << " fault(s) pending";
  return out.str();
}

}  // namespace

std::string ApplyInterfaceCommand(InterfaceUnit& unit, std::string_view line) {
  const std::vector<std::string> words = SplitWords(line);
  // Blank lines and "#" comment lines get an empty answer. A split word has at least one
  // character, so words[0][0] exists.
  if (words.empty() || words[0][0] == '#') return "";
  InterfaceBench& bench = unit.bench();
  const std::string& verb = words[0];
  // A missing argument becomes an empty string, which ParseInt and ParseSwitch both refuse.
  const std::string arg = words.size() > 1 ? words[1] : "";
  int n = 0;

  if (verb == "help") return InterfaceCommandHelp();
  if (verb == "fault") return FaultCommand(unit, words);
  if (verb == "status") return Status(unit);
  if (verb == "range") {
    if (!ParseInt(arg, 1, RANGE_POSITIONS, n)) return CommandError("range 1-11");
    bench.range_position = n;
    return "range selector at " + std::to_string(n);
  }
  if (verb == "overflow" || verb == "unbalance") {
    // N replaces the count still outstanding and is not added to it: "overflow 5" and then
    // "overflow 2" leaves two, and 0 cancels the rest.
    if (!ParseInt(arg, 0, 10000, n)) return CommandError(verb + " N");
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
  // Stuck freezes the present setting, on or off, and the answer tells which. It needs its own
  // test because ParseSwitch knows only two words.
  if (verb == "cooltest" && arg == "stuck") {
    bench.cooling_test_stuck = true;
    return std::string("cooling test stuck ") + (bench.cooling_test_on ? "on" : "off");
  }
  if (verb == "cooltest" && ParseSwitch(arg, "on", "off", on)) {
    bench.cooling_test_on = on;
    // Setting the test from the bench also frees a stuck one.
    bench.cooling_test_stuck = false;
    return on ? "cooling test on" : "cooling test off";
  }
  // Reached when the argument fitted none of the tests above, as in "zero on". Answering here
  // keeps these verbs from going on to the temperature commands.
  if (verb == "zero" || verb == "cooling" || verb == "cooltest")
    return CommandError(verb + "?  (see help)");
  // The vessel and the coil load, as on the newer set-ups.
  return ApplyTemperatureCommand(unit.vessel(), line);
}

// The list also names commands that are carried out by ApplyTemperatureCommand and
// ApplyFaultCommand, so a change to what those take has to be repeated in this text.
const char* InterfaceCommandHelp() {
  return "Bench commands (typed on standard input, one per line):\n"
         "  range N                 the bridge's range selector (1-11)\n"
         "  zero set|off            the bridge's zero setting; off: every reading unbalanced\n"
         "  overflow N              the next N readings overflow the display\n"
         "  unbalance N             the next N readings find the bridge unbalanced\n"
         "  cooling ok|bad          the vessel's cooling water (reported by \"C\" while the\n"
         "                          unit's cooling test is on)\n"
         "  cooltest on|off|stuck   the temperature unit's cooling test; stuck: the TQ-4\n"
         "                          keeps it whatever the \"=C\" dialogue answers\n"
         "  attach furnace|cryostat|none, fill, argon, load nothing|empty|standard|specimen,\n"
         "  specimen ferri|lowtemp, standard SI, heater dead|normal, furnace hot|normal\n"
         "                          the vessel and the coil, as on the newer set-ups\n"
         "  fault ackonly           the next reading is an acknowledgement alone\n"
         "  fault malformed         the next reading has a damaged digit\n"
         "  fault rangeindex N      the next reading carries range index N (0-99)\n"
         "  fault cooling [TIMES]   the bad-cooling reply to the next classified commands\n"
         "  fault sensor [TIMES]    the next temperature reading(s) read open\n"
         "  fault silence|late|unterminated|length|unknown|reply|lonelf|endless|receive|clear\n"
         "                          as the bridge simulator takes them (below)\n"
         "  status                  settings, temperature, heater, faults pending\n"
         "  help                    this list\n";
}

}  // namespace sim
