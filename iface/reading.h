#pragma once
// The interface unit's answers as pure functions over the reply line: a signed four-digit
// reading of the older bridge with its range index, the overflowed reading "1999", the
// unbalance and bad-cooling errors, and acknowledgements found in the program's status list.

#include <array>
#include <optional>
#include <string_view>

namespace iface {

inline constexpr int RANGE_COUNT = 11;
// Sensitivity of each range index 1-11: SI per display digit is the factor times 1e-6.
inline constexpr std::array<float, RANGE_COUNT> RANGE_FACTORS = {.05f, .1f, .2f, .5f, 1,  2,
                                                                 5,    10,  20,  50,  100};
// Characters 2-5 of a reading whose display overflowed its range.
inline constexpr std::string_view OVERFLOW_DIGITS = "1999";

struct InterfaceReading {
  int value = 0;        // sign and four digits
  int range_index = 0;  // 1 to 11
  float susceptibility_si = 0;
};

// A line (CR LF removed) that is a sign, four digits, anything, and a range index 1-11 in its
// last two characters (a leading blank or zero allowed). Anything else is no reading.
std::optional<InterfaceReading> ParseInterfaceReading(std::string_view line);

enum class InterfaceReplyKind {
  Acknowledgement,  // the trailing-blank-trimmed text occurs in the status list
  Overflow,         // characters 2-5 are "1999", whatever the sign
  BadCooling,
  Unbalance,
  UnitError,  // any other text beginning "E"
  Reading,    // a well-formed reading
  Illegal,    // anything else, a damaged reading among them
};

struct InterfaceReplies {
  std::string_view status_list;
  std::string_view bad_cooling_reply;
  std::string_view unbalance_reply;
};

// Classifies a reply line (CR LF removed, trailing blanks kept), in the order the link tests.
InterfaceReplyKind ClassifyInterfaceReply(std::string_view line, const InterfaceReplies& replies);

}  // namespace iface
