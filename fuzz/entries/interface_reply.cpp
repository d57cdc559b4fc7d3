// The interface unit's reply lines with any bytes, classified as each older program does: a
// reading is a sign, four digits and a range index 1-11 scaled by its factor, an overflow
// carries "1999", an acknowledgement is found in the status list, and nothing crashes.

#include <cmath>
#include <string>

#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"
#include "iface/reading.h"
#include "iface/variant.h"

namespace fuzz {

int FuzzInterfaceReply(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const std::string line(in.Rest());
  // Parsed once, as the parser is given nothing but the line; the loop below then classifies the
  // same line with the replies of each of the four programs.
  const auto reading = iface::ParseInterfaceReading(line);
  if (reading) {
    Check(line.size() >= 7 && (line[0] == '+' || line[0] == '-'), "a reading without its sign");
    Check(reading->range_index >= 1 && reading->range_index <= iface::RANGE_COUNT,
          "a range index outside 1-11");
    Check(std::abs(reading->value) <= 9999, "a reading of more than four digits");
    // Relies on the length checked above: "-0123  1" gives magnitude 123 and so must have the
    // value -123.
    const int magnitude = std::stoi(line.substr(1, 4));
    Check(reading->value == (line[0] == '-' ? -magnitude : magnitude), "the digits misread");
    // Range 1 uses element 0; the range check above keeps the index inside the table. The
    // comparison is exact, so both sides must multiply and round the same way.
    const float expected =
        static_cast<float>(reading->value) * iface::RANGE_FACTORS[reading->range_index - 1] * 1e-6f;
    Check(std::isfinite(reading->susceptibility_si) && reading->susceptibility_si == expected,
          "a reading scaled by another factor");
  }
  for (const iface::OlderProgramVariant* v :
       {&iface::TEVIK45L, &iface::TEVIK44L, &iface::TEVIK44, &iface::TEVIK45}) {
    const iface::InterfaceReplies replies{v->temperature.link.status_list,
                                          v->temperature.link.bad_cooling_reply,
                                          v->link.unbalance_reply};
    const auto kind = iface::ClassifyInterfaceReply(line, replies);
    std::string trimmed = line;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    // Any fragment of the status list counts as listed. An empty or all-blank line is trimmed to
    // nothing, which find reports at position 0, so it too must be classed as an acknowledgement.
    const bool listed = replies.status_list.find(trimmed) != std::string_view::npos;
    Check(listed == (kind == iface::InterfaceReplyKind::Acknowledgement),
          "an acknowledgement not in the status list, or the reverse");
    // Checked one way only: a line that parses as a reading may still be classed otherwise, for
    // example as an overflow.
    if (kind == iface::InterfaceReplyKind::Reading) Check(reading.has_value(), "no reading parsed");
    if (kind == iface::InterfaceReplyKind::Overflow)
      Check(line.compare(1, 4, iface::OVERFLOW_DIGITS) == 0, "an overflow without 1999");
    if (kind == iface::InterfaceReplyKind::BadCooling ||
        kind == iface::InterfaceReplyKind::Unbalance ||
        kind == iface::InterfaceReplyKind::UnitError)
      Check(!trimmed.empty() && trimmed[0] == 'E', "an error reply not beginning E");
  }
  return 0;
}

}  // namespace fuzz
