/*
 * Stateless helpers that cut a reply line to its text, sort that text into a ReplyKind and check
 * the firmware date. Callers trim the trailing blanks before classifying, because the fixed
 * replies are compared for exact equality.
 */
#include "link/reply.h"

#include "platform/number_text.h"

namespace bridge_link {

std::string ReplyTextOf(std::string_view line) {
  return std::string(line.substr(0, REPLY_TEXT_LENGTH));
}

std::string TrimTrailingBlanks(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

ReplyKind ClassifyReplyText(std::string_view last_reply, std::string_view status_list,
                            bool spin_blocks) {
  // This test runs first, so a text that also occurs inside status_list is an acknowledgement
  // whatever the later tests would say.
  if (status_list.find(last_reply) != std::string_view::npos) return ReplyKind::Acknowledgement;
  if (last_reply == ZEROING_ERROR_REPLY) return ReplyKind::ZeroingError;
  if (last_reply == BULK_REPLY) return ReplyKind::BulkBlock;
  if (spin_blocks && last_reply == ANISO_REPLY) return ReplyKind::SpinBlock;
  return ReplyKind::Unrecognised;
}

namespace {
// Characters first..first+1 (1-based) read as a number; missing characters read as nothing.
double TwoCharacterNumber(std::string_view text, std::size_t first) {
  // substr throws when it starts beyond the end, so a reply too short for the field ends here.
  if (text.size() < first) return 0;
  return platform::ParseNumber(text.substr(first - 1, 2));
}
}  // namespace

double FirmwareDateValue(std::string_view xv_reply) {
  // Month "05" and year "21" give 5 + 12 * 21 = 257, which lies within the accepted 12 to 900.
  return TwoCharacterNumber(xv_reply, 11) + 12 * TwoCharacterNumber(xv_reply, 14);
}

bool FirmwareDateAccepted(double value) {
  return value >= FIRMWARE_DATE_MIN && value <= FIRMWARE_DATE_MAX;
}

}  // namespace bridge_link
