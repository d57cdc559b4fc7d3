/*
 * Turns a typed fault line into a Fault and queues it in the plan. SplitFaultWords separates kind,
 * argument and awaited command; ApplyLineFaultCommand builds the fault from them and adds it only
 * once its argument has been read, so a mistyped line queues nothing.
 */
#include "sim/fault_commands.h"

#include "sim/command_words.h"

namespace sim {

std::string FaultWords::Which() const {
  return command.empty() ? "the next command" : "\"" + command + "\"";
}

// Takes the words by value because it shortens its own copy. "fault late 2 on A" gives kind
// "late", arg "2" and command "A".
std::optional<FaultWords> SplitFaultWords(std::vector<std::string> words) {
  if (words.size() < 2) return std::nullopt;
  FaultWords split;
  split.kind = words[1];
  // An optional "on CMD" at the end names the command the fault waits for.
  if (words.size() >= 4 && words[words.size() - 2] == "on") {
    split.command = words.back();
    words.resize(words.size() - 2);
  }
  split.arg = words.size() > 2 ? words[2] : "";
  return split;
}

std::optional<std::string> ApplyLineFaultCommand(FaultPlan& plan,
                                                 const std::vector<std::string>& words) {
  if (words.size() < 2) return ErrorAnswer("fault what? (see help)");
  const std::string& kind = words[1];
  if (kind == "clear") {
    plan.Clear();
    return "no faults pending";
  }
  // Handled before the split because the text may itself contain "on": "fault unknown E5 on A"
  // makes the reply "E5 on A". This fault therefore always takes the next command.
  if (kind == "unknown") {
    Fault fault = MakeFault(FaultKind::UnknownReply);
    for (std::size_t i = 2; i < words.size(); ++i) fault.text += (i > 2 ? " " : "") + words[i];
    plan.Add(fault);
    return "the next reply is unknown";
  }
  // The size check at the top guarantees a value here.
  const FaultWords split = *SplitFaultWords(words);
  Fault fault;
  if (kind == "silence") {
    fault = MakeFault(FaultKind::Silence, split.command);
  } else if (kind == "late") {
    fault = MakeFault(FaultKind::LateReply, split.command);
    if (!ParseSeconds(split.arg, fault.delay_s)) return ErrorAnswer("late SECONDS");
  } else if (kind == "unterminated") {
    fault = MakeFault(FaultKind::Unterminated, split.command);
  } else if (kind == "length") {
    fault = MakeFault(FaultKind::WrongLength, split.command);
    if (!ParseInt(split.arg, 0, 200, fault.length)) return ErrorAnswer("length BYTES (0-200)");
  } else if (kind == "receive") {
    // Without an argument the position stays at its default of 1, the first byte of the answer.
    fault = MakeFault(FaultKind::ReceiveError, split.command);
    if (!split.arg.empty() && !ParseInt(split.arg, 1, 100000, fault.position))
      return ErrorAnswer("receive [BYTE]");
  } else {
    // Nothing has been added to the plan yet, so the caller can go on to try the kind as one of
    // its own.
    return std::nullopt;
  }
  plan.Add(fault);
  return kind + " fault for " + split.Which();
}

const char* const LINE_FAULT_HELP =
    "  fault silence [on CMD]             no answer to the next command (or to CMD)\n"
    "  fault late SECONDS [on CMD]        the next answer comes SECONDS late\n"
    "  fault unterminated [on CMD]        the next reply line has no LF\n"
    "  fault length BYTES [on CMD]        the next reply line is BYTES long\n"
    "  fault unknown [TEXT]               the next reply line is TEXT\n"
    "  fault receive [BYTE] [on CMD]      a receive error at byte BYTE of the next answer\n"
    "                                     (in-process line only; a pseudo-terminal cannot\n"
    "                                     damage a byte)\n"
    "  fault clear                        drops every pending fault\n";

}  // namespace sim
