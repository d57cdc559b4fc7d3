#pragma once
// The bridge's reply lines: 17 characters, CR, LF.

#include <string>
#include <string_view>

namespace sim {

inline constexpr std::size_t REPLY_TEXT_LENGTH = 17;

inline constexpr std::string_view REPLY_BELT_ENABLE = "** BELT ENABLE";
inline constexpr std::string_view REPLY_BELT_DISABLE = "** BELT DISABLE";
inline constexpr std::string_view REPLY_AUTO_RANGE = "** AUTO RANGE";
inline constexpr std::string_view REPLY_MANUAL_RANGE = "** MANUAL RANGE";
inline constexpr std::string_view REPLY_STOP = "** STOP";
inline constexpr std::string_view REPLY_LEVEL_HALT = "** LEVEL HALT";
inline constexpr std::string_view REPLY_LEVEL_SET = "** LEVEL SET";
inline constexpr std::string_view REPLY_READY = "** READY";
inline constexpr std::string_view REPLY_END_OF_ZEROING = "** END OF ZEROING";
inline constexpr std::string_view REPLY_BULK = "** BULK";
// The TQ-5's cooling-test and cryostat answers, on either bridge's line.
inline constexpr std::string_view REPLY_COOL_TEST_OFF = "** Cool test OFF";
inline constexpr std::string_view REPLY_COOL_TEST_ON = "** Cool test ON";
inline constexpr std::string_view REPLY_CRYOSTAT_READY = "** CRYOSTAT READY";
inline constexpr std::string_view REPLY_NO_CRYOSTAT = "** NO CRYOSTAT";
inline constexpr std::string_view REPLY_ANISO = "** ANISO";
inline constexpr std::string_view REPLY_ZEROING_ERROR = "E7 ZEROING ERROR";
// The bridge's answer to a command it does not know (or, on the BXM-5, cannot carry out).
inline constexpr std::string_view REPLY_COMMAND_ERROR = "E1 COMMAND ERROR";

// The text padded or cut to 17 characters.
std::string ReplyText(std::string_view text);
// The text padded or cut to 17 characters, then CR LF.
std::string ReplyLine(std::string_view text);

}  // namespace sim
