#pragma once
// The newer bridge's reply lines as pure functions over bytes: the line's shape, the
// classification of its text, and the firmware date of the "XV" reply.

#include <cstddef>
#include <string>
#include <string_view>

namespace bridge_link {

// A reply line is 17 significant characters followed by CR LF.
inline constexpr std::size_t REPLY_TEXT_LENGTH = 17;
inline constexpr std::size_t REPLY_LINE_LENGTH = 19;

// Seconds.
inline constexpr double GREETING_TIMEOUT = 3.0;
inline constexpr double LONG_REPLY_TIMEOUT = 20.0;
inline constexpr double SHORT_REPLY_TIMEOUT = 5.0;
inline constexpr double LINE_END_TIMEOUT = 3.0;

inline constexpr std::size_t XV_REPLY_LENGTH = 58;
inline constexpr double FIRMWARE_DATE_MIN = 12;
inline constexpr double FIRMWARE_DATE_MAX = 900;

inline constexpr std::string_view ZEROING_ERROR_REPLY = "E7 ZEROING ERROR";
inline constexpr std::string_view BULK_REPLY = "** BULK";
inline constexpr std::string_view ANISO_REPLY = "** ANISO";

enum class ReplyKind {
  Acknowledgement,  // found in the status list (an empty text counts as found)
  ZeroingError,
  BulkBlock,  // "** BULK": a bulk block follows
  SpinBlock,  // "** ANISO": a spin block follows (only where the program takes spin blocks)
  Unrecognised,
};

// The first 17 characters of a line (all of it when shorter).
std::string ReplyTextOf(std::string_view line);
// The text without its trailing blanks.
std::string TrimTrailingBlanks(std::string_view text);

// Classifies a reply text whose trailing blanks are already removed. The acknowledgement test
// is a plain substring search in `status_list`.
ReplyKind ClassifyReplyText(std::string_view last_reply, std::string_view status_list,
                            bool spin_blocks);

// The firmware date value of an "XV" reply: month (characters 11-12) + 12 x year (characters
// 14-15), each read as a number (a text that is not a number reads as 0).
double FirmwareDateValue(std::string_view xv_reply);
bool FirmwareDateAccepted(double value);

}  // namespace bridge_link
