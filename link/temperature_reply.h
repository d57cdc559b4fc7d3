#pragma once
// Reply lines of the temperature programs' command layer as pure functions: the line is taken
// up to its LF whatever its length, and its text is classified by what it starts with.

#include <cstddef>
#include <string>
#include <string_view>

namespace bridge_link {

inline constexpr std::string_view BAD_COOLING_REPLY = "E8 BAD COOLING";
inline constexpr std::string_view END_OF_ZEROING_REPLY = "** END OF ZEROING";
inline constexpr std::string_view COOLING_OK_REPLY = "** COOLING IS OK";
inline constexpr std::string_view TQ5_READY_REPLY = "** TQ-5 READY";
inline constexpr std::string_view CRYOSTAT_READY_REPLY = "** CRYOSTAT READY";

// A line that never ends is cut here and treated as a missing reply.
inline constexpr std::size_t MAX_REPLY_LINE = 256;

// The text of a whole line received up to and including its LF: the line without its last two
// characters (CR LF). A lone LF, or a line of one character and LF, gives the empty text.
std::string CutReplyLine(std::string_view line);

// Characters 1-2 and 5-6 of the older bridge's answer to its greeting, as far as it has them.
std::string GreetingDisplayOf(std::string_view line);

enum class TemperatureReplyKind {
  Acknowledgement,  // found in the status list (the empty text and "E" alone are found)
  BadCooling,       // the unit's bad-cooling reply ("E8 BAD COOLING")
  ZeroingError,     // "E7 ZEROING ERROR"
  UnitError,        // any other text beginning "E"
  BulkBlock,        // "** BULK": a bulk block follows
  Unrecognised,
};

// Classifies a reply whose trailing blanks are already removed.
TemperatureReplyKind ClassifyTemperatureReply(std::string_view reply, std::string_view status_list,
                                              std::string_view bad_cooling_reply);

// True when the reply text begins with `prefix` ("E5", "E").
inline bool ReplyStartsWith(std::string_view reply, std::string_view prefix) {
  return reply.substr(0, prefix.size()) == prefix;
}

}  // namespace bridge_link
