/*
 * Strips a received line to its text and sorts that text into a reply kind; the functions hold no
 * state, and the order of the classification tests decides the result.
 */
#include "link/temperature_reply.h"

#include "link/reply.h"

namespace bridge_link {

std::string CutReplyLine(std::string_view line) {
  if (line.size() <= 2) return std::string();
  line.remove_suffix(2);
  return std::string(line);
}

std::string GreetingDisplayOf(std::string_view line) {
  std::string text(line.substr(0, 2));
  if (line.size() > 4) text += line.substr(4, 2);
  return text;
}

TemperatureReplyKind ClassifyTemperatureReply(std::string_view reply, std::string_view status_list,
                                              std::string_view bad_cooling_reply) {
  // This is a substring search and must come first: a bare "E" contained in the list would
  // otherwise fall into the error branch below.
  if (status_list.find(reply) != std::string_view::npos) {
    return TemperatureReplyKind::Acknowledgement;
  }
  if (ReplyStartsWith(reply, "E")) {
    if (reply == bad_cooling_reply) return TemperatureReplyKind::BadCooling;
    if (reply == ZEROING_ERROR_REPLY) return TemperatureReplyKind::ZeroingError;
    return TemperatureReplyKind::UnitError;
  }
  if (reply == BULK_REPLY) return TemperatureReplyKind::BulkBlock;
  return TemperatureReplyKind::Unrecognised;
}

}  // namespace bridge_link
