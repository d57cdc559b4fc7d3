/*
 * Sorts an interface unit's reply line into a kind and turns a well-formed reading into SI units.
 * ClassifyInterfaceReply tests in a fixed order and calls ParseInterfaceReading just to tell a
 * sound reading from a damaged one. The parsed value is dropped there, so a caller that wants it
 * parses the line again.
 */
#include "iface/reading.h"

#include "link/reply.h"

namespace iface {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<InterfaceReading> ParseInterfaceReading(std::string_view line) {
  // Sign, four digits and two index characters at the least; the index never overlaps the
  // digits.
  if (line.size() < 7) return std::nullopt;
  if (line[0] != '+' && line[0] != '-') return std::nullopt;
  int magnitude = 0;
  for (int i = 1; i <= 4; ++i) {
    if (!IsDigit(line[i])) return std::nullopt;
    magnitude = magnitude * 10 + (line[i] - '0');
  }
  const char tens = line[line.size() - 2];
  const char units = line[line.size() - 1];
  if (!IsDigit(units) || (tens != ' ' && !IsDigit(tens))) return std::nullopt;
  const int index = (tens == ' ' ? 0 : tens - '0') * 10 + (units - '0');
  if (index < 1 || index > RANGE_COUNT) return std::nullopt;
  InterfaceReading reading;
  reading.value = line[0] == '-' ? -magnitude : magnitude;
  reading.range_index = index;
  // "+0123" with index " 4" gives 123 * 0.5 * 1e-6 = 6.15e-5 SI.
  reading.susceptibility_si = static_cast<float>(reading.value) * RANGE_FACTORS[index - 1] * 1e-6f;
  return reading;
}

InterfaceReplyKind ClassifyInterfaceReply(std::string_view line, const InterfaceReplies& replies) {
  const std::string r = bridge_link::TrimTrailingBlanks(line);
  if (replies.status_list.find(r) != std::string_view::npos) {
    return InterfaceReplyKind::Acknowledgement;
  }
  // This has to come before the reading test: "+1999 05" would also parse as a valid reading of
  // 1999.
  if (line.size() >= 5 && line.substr(1, 4) == OVERFLOW_DIGITS) return InterfaceReplyKind::Overflow;
  // The two known errors are compared whole, so "E1" with extra text falls through to UnitError.
  if (!r.empty() && r[0] == 'E') {
    if (r == replies.bad_cooling_reply) return InterfaceReplyKind::BadCooling;
    if (r == replies.unbalance_reply) return InterfaceReplyKind::Unbalance;
    return InterfaceReplyKind::UnitError;
  }
  if (!line.empty() && (line[0] == '+' || line[0] == '-')) {
    return ParseInterfaceReading(line) ? InterfaceReplyKind::Reading : InterfaceReplyKind::Illegal;
  }
  return InterfaceReplyKind::Illegal;
}

}  // namespace iface
