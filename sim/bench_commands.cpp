#include "sim/bench_commands.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "sim/command_words.h"
#include "sim/fault_commands.h"
#include "sim/sample_words.h"

namespace sim {
namespace {

const auto Error = ErrorAnswer;

std::string TensorText(const SymmetricTensor& k) {
  std::ostringstream out;
  out << k.k11 << "," << k.k22 << "," << k.k33 << "," << k.k12 << "," << k.k23 << "," << k.k31;
  return out.str();
}

std::string FaultCommand(Bridge& bridge, const std::vector<std::string>& words) {
  if (auto answer = ApplyLineFaultCommand(bridge.faults(), words)) return *answer;
  const FaultWords split = *SplitFaultWords(words);
  const std::string& kind = split.kind;
  struct Code {
    const char* name;
    int16_t code;
  };
  static constexpr Code CODES[] = {{"restart", CODE_RESTART},
                                   {"outofrange", CODE_OUT_OF_RANGE},
                                   {"e4", CODE_E4},
                                   {"e9", CODE_E9}};
  for (const Code& c : CODES) {
    if (kind != c.name) continue;
    int sample = 1;
    if (!split.arg.empty() && !ParseInt(split.arg, 1, 100000, sample))
      return Error("sample number?");
    bridge.faults().Add(InBandFault(c.code, sample, split.command));
    return std::string(c.name) + " code at sample " + std::to_string(sample) + " of the next " +
           (split.command.empty() ? "block" : "\"" + split.command + "\" block");
  }
  if (kind != "zeroing") return Error("no such fault: " + kind);
  bridge.faults().Add(MakeFault(FaultKind::ZeroingError, split.command));
  return "zeroing fault for " + (split.command.empty() ? "the next \"Z\"" : split.Which());
}

}  // namespace

std::string DescribeBench(const Bench& bench) {
  switch (bench.item) {
    case CoilItem::Nothing:
      return "nothing in the coil";
    case CoilItem::EmptyHolder:
      return "the empty holder in the coil";
    case CoilItem::Standard:
      return "the standard in the coil";
    case CoilItem::Specimen:
      return bench.direction > 0 ? "the specimen in direction " + std::to_string(bench.direction)
                                 : "the specimen in spin axis " + std::to_string(bench.axis);
  }
  return "";
}

std::string ApplyBenchCommand(Bridge& bridge, std::string_view line) {
  const std::vector<std::string> words = SplitWords(line);
  if (words.empty() || words[0][0] == '#') return "";
  Bench& bench = bridge.bench();
  const std::string& verb = words[0];
  const std::string arg = words.size() > 1 ? words[1] : "";
  int n = 0;

  if (verb == "help") return BenchCommandHelp();
  if (verb == "load") {
    if (arg == "nothing")
      bench.LoadNothing();
    else if (arg == "holder")
      bench.LoadHolder();
    else if (arg == "standard")
      bench.LoadStandard();
    else if (arg == "specimen")
      bench.item = CoilItem::Specimen;
    else
      return Error("load nothing|holder|standard|specimen");
    return DescribeBench(bench);
  }
  if (verb == "axis") {
    if (!ParseInt(arg, 1, SPIN_AXES, n)) return Error("axis 1-3");
    bench.LoadSpecimenAxis(n);
    return DescribeBench(bench);
  }
  if (verb == "direction") {
    if (!ParseInt(arg, 1, STATIC_DIRECTIONS, n)) return Error("direction 1-15");
    bench.LoadSpecimenDirection(n);
    return DescribeBench(bench);
  }
  if (verb == "specimen" || verb == "holder") {
    const auto tensor = ParseTensor(arg);
    if (!tensor || words.size() != 2)
      return Error(verb + " K11,K22,K33,K12,K23,K31 (or one value)");
    (verb == "specimen" ? bench.specimen : bench.holder) = *tensor;
    return verb + " " + TensorText(*tensor);
  }
  if (verb == "standard") {
    // One value (a standard of the static bridge) or the two values MAX,MIN.
    const auto values = ParseNumbers(arg);
    if (words.size() != 2 || !values || values->size() > 2) return Error("standard MAX[,MIN]");
    bench.standard.bulk_max = values->front();
    bench.standard.bulk_min = values->back();
    std::ostringstream out;
    out << "standard " << bench.standard.bulk_max << "," << bench.standard.bulk_min;
    return out.str();
  }
  if (verb == "fault") return FaultCommand(bridge, words);
  if (verb == "status") {
    std::ostringstream out;
    out << DescribeBench(bench) << "; belt " << (bridge.BeltEnabled() ? "enabled" : "disabled")
        << "; range "
        << (bridge.Ranges().manual ? std::to_string(bridge.Ranges().manual)
                                   : std::string("automatic"))
        << "; " << bridge.faults().Pending().size() << " fault(s) pending";
    return out.str();
  }
  return Error("unknown command \"" + verb + "\" (try help)");
}

const char* BenchCommandHelp() {
  static const std::string help =
      std::string(
          "Bench commands (typed on standard input, one per line):\n"
          "  load nothing|holder|standard|specimen   what is in the coil\n"
          "  axis N            the specimen in the coil, spinning about its axis N (1-3)\n"
          "  direction N       the specimen in static direction N (1-15)\n"
          "  specimen K11,K22,K33,K12,K23,K31   the specimen's tensor (SI); one value: isotropic\n"
          "  holder K11,K22,K33,K12,K23,K31     the empty holder's tensor (SI)\n"
          "  standard MAX[,MIN]                 the calibration standard's two values (SI)\n") +
      LINE_FAULT_HELP +
      "  fault zeroing                      the next zeroing ends in E7 ZEROING ERROR\n"
      "  fault restart|outofrange|e4|e9 [SAMPLE] [on A|B]   an in-band code in the next\n"
      "                                     block at sample SAMPLE (default 1)\n"
      "  status                             what is in the coil, belt, range, faults\n"
      "  help                               this list\n";
  return help.c_str();
}

}  // namespace sim
