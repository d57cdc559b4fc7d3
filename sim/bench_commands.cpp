/*
 * Parses the operator's text commands and applies them to a bridge's bench and fault plan.
 * ApplyBenchCommand splits a line, acts on its first word and answers with the new state or an
 * error; "fault" lines go on to ApplyFaultCommand, which builds faults and adds them to the plan.
 * The faults take effect later, when the simulated instrument answers a command. Bench changes are
 * made directly on the bridge's own bench.
 */
#include "sim/bench_commands.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "sim/command_words.h"
#include "sim/sample_words.h"

namespace sim {
namespace {

// Writes the components in the order the specimen and holder commands document, with K23 before
// K31. The stream's default precision rounds the echo to six significant digits; the stored tensor
// keeps its full value.
std::string TensorText(const SymmetricTensor& k) {
  std::ostringstream out;
  out << k.k11 << "," << k.k22 << "," << k.k33 << "," << k.k12 << "," << k.k23 << "," << k.k31;
  return out.str();
}

}  // namespace

// Works in stages whose order matters: "clear" and "unknown" are handled before the "on CMD"
// ending is removed, the in-band codes come from a table, and the remaining kinds fill one Fault
// that is added at the end. The words are taken by value because that ending is cut off them.
std::string ApplyFaultCommand(FaultPlan& plan, std::vector<std::string> words) {
  if (words.size() < 2) return CommandError("fault what? (see help)");
  const std::string kind = words[1];
  if (kind == "clear") {
    plan.Clear();
    return "no faults pending";
  }
  if (kind == "unknown") {
    Fault fault = MakeFault(FaultKind::UnknownReply);
    // Joins the words with single spaces. All of them count as text, even a closing "on A". With
    // no words the text stays empty, and SendAnswer then puts its own bad reply on the line.
    for (std::size_t i = 2; i < words.size(); ++i) fault.text += (i > 2 ? " " : "") + words[i];
    plan.Add(fault);
    return "the next reply is unknown";
  }
  // An optional "on CMD" at the end names the command the fault waits for.
  std::string command;
  // Four words is the shortest form: "fault silence on A" leaves command "A" and the words "fault
  // silence". The later checks and the argument see the shortened list.
  if (words.size() >= 4 && words[words.size() - 2] == "on") {
    command = words.back();
    words.resize(words.size() - 2);
  }
  if (kind == "reply") {
    // Counted after the ending is gone, so "fault reply on A" has no text left and is refused.
    if (words.size() < 3) return CommandError("reply TEXT [on CMD]");
    std::string text;
    for (std::size_t i = 2; i < words.size(); ++i) text += (i > 2 ? " " : "") + words[i];
    plan.Add(ReplyFault(text, command));
    return "the next reply" + (command.empty() ? "" : " to \"" + command + "\"") + " is \"" + text +
           "\"";
  }
  const std::string arg = words.size() > 2 ? words[2] : "";
  const std::string which = command.empty() ? "the next command" : "\"" + command + "\"";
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
    // Samples count from 1, the first word after the range word; without an argument the code
    // replaces that first sample.
    if (!arg.empty() && !ParseInt(arg, 1, 100000, sample)) return CommandError("sample number?");
    plan.Add(InBandFault(c.code, sample, command));
    return std::string(c.name) + " code at sample " + std::to_string(sample) + " of the next " +
           (command.empty() ? "block" : "\"" + command + "\" block");
  }
  Fault fault;
  // Stays 1 for every kind except zeroing, which can ask for several copies.
  int count = 1;
  if (kind == "silence") {
    fault = MakeFault(FaultKind::Silence, command);
  } else if (kind == "late") {
    fault = MakeFault(FaultKind::LateReply, command);
    if (!ParseNumber(arg, 0, 3600, fault.delay_s)) return CommandError("late SECONDS");
  } else if (kind == "unterminated") {
    fault = MakeFault(FaultKind::Unterminated, command);
  } else if (kind == "length") {
    fault = MakeFault(FaultKind::WrongLength, command);
    // The length includes the line end: 10 gives eight characters and CR LF, 1 a lone CR, 0 no
    // reply line at all.
    if (!ParseInt(arg, 0, 200, fault.length)) return CommandError("length BYTES (0-200)");
  } else if (kind == "zeroing") {
    fault = MakeFault(FaultKind::ZeroingError, command);
    // An empty argument skips the parse, so a plain "fault zeroing" keeps the count of 1.
    if (!arg.empty() && !ParseInt(arg, 1, 100, count)) return CommandError("zeroing [TIMES]");
  } else if (kind == "lonelf") {
    fault = MakeFault(FaultKind::LoneLf, command);
  } else if (kind == "endless") {
    fault = MakeFault(FaultKind::EndlessLine, command);
  } else if (kind == "blocksilence") {
    fault = MakeFault(FaultKind::BlockSilence, command);
    // Sample 0 is allowed: CutBlockShort keeps position + 1 words, which then leaves just the
    // range word.
    if (!ParseInt(arg, 0, 100000, fault.position)) return CommandError("blocksilence SAMPLE");
  } else if (kind == "receive") {
    fault = MakeFault(FaultKind::ReceiveError, command);
    // The byte counts from 1 across the whole answer, so a position past the reply line falls in
    // the block that follows it.
    if (!arg.empty() && !ParseInt(arg, 1, 100000, fault.position))
      return CommandError("receive [BYTE]");
  } else {
    return CommandError("no such fault: " + kind);
  }
  // "fault zeroing 3" adds three equal faults to the plan. Errors return before this point, so a
  // refused command adds nothing.
  for (int i = 0; i < count; ++i) plan.Add(fault);
  const std::string times = count > 1 ? " (" + std::to_string(count) + " times)" : "";
  return kind + " fault for " + (kind == "zeroing" && command.empty() ? "the next \"Z\"" : which) +
         times;
}

std::string DescribeBench(const Bench& bench) {
  switch (bench.item) {
    case CoilItem::Nothing:
      return "nothing in the coil";
    case CoilItem::EmptyHolder:
      return "the empty holder in the coil";
    case CoilItem::Standard:
      return "the standard in the coil";
    case CoilItem::Specimen:
      // A direction above 0 takes precedence over the axis, the same choice CoilTensor makes.
      return bench.direction > 0 ? "the specimen in direction " + std::to_string(bench.direction)
                                 : "the specimen in spin axis " + std::to_string(bench.axis);
  }
  return "";
}

// Each verb checks its arguments before it changes the bench, so a command answered with an error
// leaves the bench as it was.
std::string ApplyBenchCommand(Bridge& bridge, std::string_view line) {
  const std::vector<std::string> words = SplitWords(line);
  if (words.empty() || words[0][0] == '#') return "";
  // A reference to the bridge's bench, so changes here apply to the blocks it builds from then on.
  Bench& bench = bridge.bench();
  const std::string& verb = words[0];
  const std::string arg = words.size() > 1 ? words[1] : "";
  int n = 0;

  if (verb == "help") return BenchCommandHelp();
  if (verb == "load") {
    // "load specimen" sets the item alone and keeps the placement: after "direction 7", "load
    // holder" and "load specimen" the specimen is in direction 7 again.
    if (arg == "nothing")
      bench.LoadNothing();
    else if (arg == "holder")
      bench.LoadHolder();
    else if (arg == "standard")
      bench.LoadStandard();
    else if (arg == "specimen")
      bench.item = CoilItem::Specimen;
    else
      return CommandError("load nothing|holder|standard|specimen");
    return DescribeBench(bench);
  }
  if (verb == "axis") {
    if (!ParseInt(arg, 1, SPIN_AXES, n)) return CommandError("axis 1-3");
    // Also sets the direction back to 0; otherwise the old static direction would still override
    // the spin axis.
    bench.LoadSpecimenAxis(n);
    return DescribeBench(bench);
  }
  if (verb == "direction") {
    if (!ParseInt(arg, 1, STATIC_DIRECTIONS, n)) return CommandError("direction 1-15");
    bench.LoadSpecimenDirection(n);
    return DescribeBench(bench);
  }
  if (verb == "specimen" || verb == "holder") {
    const auto tensor = ParseTensor(arg);
    // The word count refuses a list with spaces in it, such as "1, 2", instead of using its first
    // part. Setting a tensor does not change which item is in the coil.
    if (!tensor || words.size() != 2)
      return CommandError(verb + " K11,K22,K33,K12,K23,K31 (or one value)");
    (verb == "specimen" ? bench.specimen : bench.holder) = *tensor;
    return verb + " " + TensorText(*tensor);
  }
  if (verb == "standard") {
    // One value (a standard of the static bridge) or the two values MAX,MIN.
    const auto values = ParseNumbers(arg);
    if (words.size() != 2 || !values || values->size() > 2)
      return CommandError("standard MAX[,MIN]");
    // With one value, front and back are the same number, so "standard 0.02" makes the standard
    // isotropic. Two values give the maximum first and the minimum second.
    bench.standard.bulk_max = values->front();
    bench.standard.bulk_min = values->back();
    std::ostringstream out;
    out << "standard " << bench.standard.bulk_max << "," << bench.standard.bulk_min;
    return out.str();
  }
  if (verb == "fault") return ApplyFaultCommand(bridge.faults(), words);
  if (verb == "status") {
    std::ostringstream out;
    // A manual range of 0 means that ranging is automatic. The fault count covers what is still
    // waiting in the plan.
    out << DescribeBench(bench) << "; belt " << (bridge.BeltEnabled() ? "enabled" : "disabled")
        << "; range "
        << (bridge.Ranges().manual ? std::to_string(bridge.Ranges().manual)
                                   : std::string("automatic"))
        << "; " << bridge.faults().Pending().size() << " fault(s) pending";
    return out.str();
  }
  return CommandError("unknown command \"" + verb + "\" (try help)");
}

// One string literal joined from its lines; it lives as long as the program, so callers must not
// free it. The verbs and limits are written out here by hand and must be changed together with the
// parsing above.
const char* BenchCommandHelp() {
  return "Bench commands (typed on standard input, one per line):\n"
         "  load nothing|holder|standard|specimen   what is in the coil\n"
         "  axis N            the specimen in the coil, spinning about its axis N (1-3)\n"
         "  direction N       the specimen in static direction N (1-15)\n"
         "  specimen K11,K22,K33,K12,K23,K31   the specimen's tensor (SI); one value: isotropic\n"
         "  holder K11,K22,K33,K12,K23,K31     the empty holder's tensor (SI)\n"
         "  standard MAX[,MIN]                 the calibration standard's two values (SI)\n"
         "  fault silence [on CMD]             no answer to the next command (or to CMD)\n"
         "  fault late SECONDS [on CMD]        the next answer comes SECONDS late\n"
         "  fault unterminated [on CMD]        the next reply line has no LF\n"
         "  fault length BYTES [on CMD]        the next reply line is BYTES long\n"
         "  fault unknown [TEXT]               the next reply line is TEXT\n"
         "  fault reply TEXT [on CMD]          the next reply line (to CMD) is TEXT\n"
         "  fault lonelf [on CMD]              the next reply line is a lone LF\n"
         "  fault endless [on CMD]             the next reply line never ends\n"
         "  fault blocksilence SAMPLE [on A|B] the next block stops after sample SAMPLE\n"
         "  fault zeroing [TIMES]              the next zeroing(s) end in E7 ZEROING ERROR\n"
         "  fault restart|outofrange|e4|e9 [SAMPLE] [on A|B]   an in-band code in the next\n"
         "                                     block at sample SAMPLE (default 1)\n"
         "  fault receive [BYTE] [on CMD]      a receive error at byte BYTE of the next answer\n"
         "                                     (in-process line only; a pseudo-terminal cannot\n"
         "                                     damage a byte)\n"
         "  fault clear                        drops every pending fault\n"
         "  status                             what is in the coil, belt, range, faults\n"
         "  help                               this list\n";
}

}  // namespace sim
