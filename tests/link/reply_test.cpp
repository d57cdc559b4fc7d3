/*
 * Checks the pure functions that turn a received line into a decision, without a port or clock. A
 * line is first cut to its 17-character text and trimmed, then classified against a list of status
 * texts. The firmware reply takes a separate path: its month and year become one number, which is
 * then tested against a window.
 */
#include "link/reply.h"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view STATUS_LIST =
    "** AUTO RANGE ** MANUAL RANGE ** BELT DISABLE ** BELT ENABLE "
    "** STOP ** LEVEL HALT ** LEVEL SET ** READY "
    "** END OF ZEROING ";

TEST(ClassifyReplyText, KindsOfReplies) {
  struct Case {
    std::string_view reply;
    bool spin_blocks;
    bridge_link::ReplyKind kind;
  };
  // An empty text is found in any string, which makes a blank reply an acknowledgement. "E **
  // STOP" passes because it matches the end of ENABLE and the start of the next entry. The block
  // replies must match in full, so "** BULK X" fails, and the flag affects the spin reply but not
  // the bulk one.
  const Case cases[] = {
      {"", true, bridge_link::ReplyKind::Acknowledgement},  // a reply of blanks
      {"READY", true, bridge_link::ReplyKind::Acknowledgement},
      {"** AUTO RANGE", true, bridge_link::ReplyKind::Acknowledgement},
      {"** END OF ZEROING", true, bridge_link::ReplyKind::Acknowledgement},
      {"E ** STOP", true, bridge_link::ReplyKind::Acknowledgement},  // spans two texts
      {"E7 ZEROING ERROR", true, bridge_link::ReplyKind::ZeroingError},
      {"** BULK", true, bridge_link::ReplyKind::BulkBlock},
      {"** BULK", false, bridge_link::ReplyKind::BulkBlock},
      {"** ANISO", true, bridge_link::ReplyKind::SpinBlock},
      {"** ANISO", false, bridge_link::ReplyKind::Unrecognised},
      {"ready", true, bridge_link::ReplyKind::Unrecognised},  // the search is case-sensitive
      {"E4 LEVEL ERROR", true, bridge_link::ReplyKind::Unrecognised},
      {"** BULK X", true, bridge_link::ReplyKind::Unrecognised},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bridge_link::ClassifyReplyText(c.reply, STATUS_LIST, c.spin_blocks), c.kind)
        << "reply \"" << c.reply << "\"";
  }
}

TEST(ReplyText, FirstSeventeenWithoutTrailingBlanks) {
  // The cut is by position, not by line end: with one blank too few, the CR becomes the 17th
  // character and stays in the text.
  EXPECT_EQ(bridge_link::ReplyTextOf("** READY        \r\n"), "** READY        \r");
  EXPECT_EQ(bridge_link::ReplyTextOf("** READY         \r\n"), "** READY         ");
  EXPECT_EQ(bridge_link::TrimTrailingBlanks("** READY         "), "** READY");
  EXPECT_EQ(bridge_link::TrimTrailingBlanks("                 "), "");
  // Blanks at the front and inside are kept.
  EXPECT_EQ(bridge_link::TrimTrailingBlanks(" A B "), " A B");
}

std::string XvReply(std::string_view month, std::string_view year) {
  std::string reply = "BXM-5S V2 " + std::string(month) + "/" + std::string(year);
  reply.resize(bridge_link::XV_REPLY_LENGTH - 2, ' ');
  return reply + "\r\n";
}

TEST(FirmwareDate, WindowFromTwelveToNineHundred) {
  struct Case {
    std::string_view month, year;
    double value;
    bool accepted;
  };
  // The value is 12 * year + month, so 06/03 gives 36 + 6 = 42. Both ends of the window, 12 and
  // 900, are accepted. An unreadable date gives 0, which lies below the window and is therefore
  // refused, and a blank before a single-digit month is allowed.
  const Case cases[] = {
      {"12", "00", 12, true},   {"11", "00", 11, false}, {"12", "74", 900, true},
      {"01", "75", 901, false}, {"06", "03", 42, true},  {"xx", "yy", 0, false},
      {" 5", "01", 17, true},
  };
  for (const auto& c : cases) {
    double value = bridge_link::FirmwareDateValue(XvReply(c.month, c.year));
    EXPECT_DOUBLE_EQ(value, c.value) << c.month << "/" << c.year;
    EXPECT_EQ(bridge_link::FirmwareDateAccepted(value), c.accepted) << c.month << "/" << c.year;
  }
  // A reply too short to hold the date reads as 0.
  EXPECT_DOUBLE_EQ(bridge_link::FirmwareDateValue("short"), 0);
}

}  // namespace
