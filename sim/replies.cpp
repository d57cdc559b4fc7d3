/*
 * Cuts first and pads after, so a finished line is 19 bytes with its CR LF.
 */
#include "sim/replies.h"

namespace sim {

std::string ReplyText(std::string_view text) {
  std::string line(text.substr(0, REPLY_TEXT_LENGTH));
  line.resize(REPLY_TEXT_LENGTH, ' ');
  return line;
}

std::string ReplyLine(std::string_view text) {
  return ReplyText(text) + "\r\n";
}

}  // namespace sim
