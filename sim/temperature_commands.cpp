/*
 * Splits a typed line into words, picks a branch by the first word and applies it to the device,
 * answering with text. Two small tables tie the typed words to enum values and serve both
 * directions: parsing an argument and describing the bench. Arguments are checked before the
 * device is changed, so a line answered with a usage error leaves it as it was. Commands that
 * change the unit or the coil load answer with the full bench description, which shows the
 * operator the resulting state.
 */
#include "sim/temperature_commands.h"

#include <cstdio>
#include <vector>

#include "sim/bench_commands.h"
#include "sim/command_words.h"

namespace sim {
namespace {

// One row of a word table. The text is a string literal, so the pointer stays valid for the whole
// run and the tables can be constexpr.
template <class T>
struct Word {
  const char* word;
  T value;
};

constexpr Word<Attachment> ATTACHMENTS[] = {{"furnace", Attachment::Furnace},
                                            {"cryostat", Attachment::Cryostat},
                                            {"none", Attachment::None}};
constexpr Word<CoilLoad> LOADS[] = {{"nothing", CoilLoad::Nothing},
                                    {"empty", CoilLoad::EmptyUnit},
                                    {"standard", CoilLoad::Standard},
                                    {"specimen", CoilLoad::Specimen}};

// Compares whole words with case, so "Furnace" or "furn" gives nullopt. The table's length is
// deduced from the array, and a new row needs no other change here.
template <class T, std::size_t N>
std::optional<T> Find(const Word<T> (&table)[N], std::string_view word) {
  for (const Word<T>& w : table)
    if (word == w.word) return w.value;
  return std::nullopt;
}

// The way back from value to word, for descriptions. An enum value without a row shows as "?", so
// a new enumerator needs a row in its table as well.
template <class T, std::size_t N>
const char* Name(const Word<T> (&table)[N], T value) {
  for (const Word<T>& w : table)
    if (w.value == value) return w.word;
  return "?";
}

// Sets a two-state fault flag from its word and answers with the new state. With on = "dead" and
// what = "heater", the argument "dead" sets the flag and answers "heater dead", and "normal"
// clears it.
std::string Switch(bool& flag, const std::string& arg, const char* on, const char* what) {
  // Tested before the flag is written: a wrong or missing argument leaves the old state and
  // answers with the usage, such as "heater dead|normal".
  if (arg != on && arg != "normal") return CommandError(std::string(what) + " " + on + "|normal");
  flag = arg == on;
  return std::string(what) + (flag ? " " + std::string(on) : " normal");
}

}  // namespace

std::optional<Attachment> ParseAttachment(std::string_view word) {
  return Find(ATTACHMENTS, word);
}

std::optional<CoilLoad> ParseCoilLoad(std::string_view word) {
  return Find(LOADS, word);
}

std::optional<TemperatureSpecimen> ParseSpecimen(std::string_view word) {
  if (word == "ferri") return FerrimagneticSpecimen();
  if (word == "lowtemp") return LowTemperatureSpecimen();
  return std::nullopt;
}

// The device is not const here because Temperature() and Cryostat() are not; both work out the
// state at the device's current time.
std::string DescribeTemperatureBench(TemperatureDevice& device) {
  const TemperatureBench& bench = device.bench();
  char text[160];
  std::snprintf(text, sizeof text, "%s at %.1f C, heater %04d", Name(ATTACHMENTS, bench.attached),
                device.Temperature(), device.HeaterPower());
  std::string out = text;
  // The nitrogen and argon words appear only when there is a cryostat model; for a furnace or no
  // unit the pointer is null.
  if (const CryostatModel* cryostat = device.Cryostat()) {
    out += cryostat->NitrogenFilled() ? ", nitrogen filled" : ", no nitrogen";
    if (cryostat->ArgonApplied()) out += ", argon applied";
  }
  return out + "; coil: " + Name(LOADS, bench.load);
}

std::string ApplyTemperatureCommand(TemperatureDevice& device, std::string_view line) {
  const std::vector<std::string> words = SplitWords(line);
  // The empty test must come first, since a blank line has no words[0]. The "#" counts only at the
  // start of the first word.
  if (words.empty() || words[0][0] == '#') return "";
  const std::string& verb = words[0];
  // A missing argument becomes the empty string, which matches no table word and so ends in the
  // usage answer of its branch. Words beyond those a branch reads are ignored.
  const std::string arg = words.size() > 1 ? words[1] : "";

  if (verb == "help") return TemperatureCommandHelp();
  if (verb == "status") {
    return DescribeTemperatureBench(device) + "; " +
           std::to_string(device.faults().Pending().size()) + " fault(s) pending";
  }
  if (verb == "attach") {
    const auto what = ParseAttachment(arg);
    if (!what) return CommandError("attach furnace|cryostat|none");
    device.AttachUnit(*what);
    return DescribeTemperatureBench(device);
  }
  if (verb == "fill" || verb == "argon") {
    // Checked for both verbs before either acts, so nitrogen and argon reach the device only with
    // a cryostat attached.
    if (!device.Cryostat()) return CommandError("no cryostat attached");
    verb == "fill" ? device.FillNitrogen() : device.ApplyArgon();
    return DescribeTemperatureBench(device);
  }
  if (verb == "load") {
    const auto load = ParseCoilLoad(arg);
    if (!load) return CommandError("load nothing|empty|standard|specimen");
    device.Load(*load);
    return DescribeTemperatureBench(device);
  }
  if (verb == "specimen") {
    const auto specimen = ParseSpecimen(arg);
    if (!specimen) return CommandError("specimen ferri|lowtemp");
    // Specimen and standard are plain bench values and are written directly, while attach and load
    // go through the device's own methods.
    device.mutable_bench().specimen = *specimen;
    return "specimen " + arg;
  }
  if (verb == "standard") {
    double value = 0;
    if (!ParseNumber(arg, -1, 1, value)) return CommandError("standard SI (-1 to 1)");
    device.mutable_bench().standard_si = value;
    // Echoes the text as typed, not the parsed number.
    return "standard " + arg;
  }
  if (verb == "heater" || verb == "furnace") {
    // Both faults live in the attached unit's thermal model, so there is nothing to switch when no
    // unit is attached.
    ThermalModel* model = device.Thermal();
    if (!model) return CommandError("no unit attached");
    return verb == "heater" ? Switch(model->faults.heater_ignores_power, arg, "dead", "heater")
                            : Switch(model->faults.stays_hot, arg, "hot", "furnace");
  }
  // Must stay ahead of the general fault branch below, which would otherwise take these two words
  // as well.
  if (verb == "fault" && (arg == "cooling" || arg == "sensor")) {
    int count = 1;
    if (words.size() > 2 && !ParseInt(words[2], 1, 1000, count))
      return CommandError("fault " + arg + " [TIMES]");
    // Each repetition is a fault of its own: "fault cooling 3" queues three, and without a number
    // one is queued.
    for (int i = 0; i < count; ++i)
      device.faults().Add(
          MakeFault(arg == "cooling" ? FaultKind::BadCooling : FaultKind::SensorOpen));
    return arg == "cooling"
               ? "E8 BAD COOLING for the next " + std::to_string(count) + " classified replies"
               : "the sensor reads open " + std::to_string(count) + " time(s)";
  }
  // Passes all the words, since the general fault commands have arguments of their own after the
  // kind.
  if (verb == "fault") return ApplyFaultCommand(device.faults(), words);
  return CommandError("unknown command \"" + verb + "\" (try help)");
}

// Adjacent literals join into one string with static storage, so the caller must not free it.
const char* TemperatureCommandHelp() {
  return "Bench commands (typed on standard input, one per line):\n"
         "  attach furnace|cryostat|none       what hangs on the temperature unit (a new unit\n"
         "                                     starts at room temperature)\n"
         "  fill                               liquid nitrogen into the cryostat (closes argon)\n"
         "  argon                              argon into the cryostat: it starts to warm\n"
         "  load nothing|empty|standard|specimen   what is in the coil\n"
         "  specimen ferri|lowtemp             Curie point near 580 C, or a transition near -150 "
         "C\n"
         "  standard SI                        the calibration standard's susceptibility\n"
         "  heater dead|normal                 the heater ignores its power (gives no heat)\n"
         "  furnace hot|normal                 the furnace loses no heat\n"
         "  fault cooling [TIMES]              E8 BAD COOLING for the next classified replies\n"
         "                                     (u R Z B # C XC0 XC1 1-4)\n"
         "  fault sensor [TIMES]               the next temperature reading(s) read open\n"
         "  fault reply TEXT [on CMD]          e.g. fault reply E5 SENSOR ERROR on T,\n"
         "                                     fault reply 0 on XP1\n"
         "  fault silence|late|unterminated|lonelf|endless|zeroing|receive|blocksilence|...\n"
         "                                     as listed below\n"
         "  status                             unit, temperature, power, coil, faults\n"
         "  help                               this list\n";
}

}  // namespace sim
