// Reply lines of the temperature programs' command layer as pure functions.

#include "link/temperature_reply.h"

#include <gtest/gtest.h>

namespace {

using bridge_link::ClassifyTemperatureReply;
using bridge_link::CutReplyLine;
using Kind = bridge_link::TemperatureReplyKind;

// The entries are joined into one string, and a reply matches any part of it, even a single letter
// or a piece that crosses from one entry to the next.
constexpr std::string_view STATUS =
    "** AUTO RANGE ** MANUAL RANGE ** BELT DISABLE ** STOP ** LEVEL SET"
    " ** END OF ZEROING ** TQ-5 READY ** COOLING IS OK ** Cool test OFF";

TEST(TemperatureReply, LineLosesItsLastTwoCharactersWhateverItsLength) {
  EXPECT_EQ(CutReplyLine("** STOP          \r\n"), "** STOP          ");
  EXPECT_EQ(CutReplyLine("a reply of more than nineteen characters\r\n"),
            "a reply of more than nineteen characters");
  EXPECT_EQ(CutReplyLine("\r\n"), "");
  EXPECT_EQ(CutReplyLine("\n"), "");
  // Two characters are removed whatever they are, so the x goes as well; a line of fewer than two
  // gives an empty text.
  EXPECT_EQ(CutReplyLine("x\n"), "");
}

TEST(TemperatureReply, ClassificationIsASubstringSearchThenTheFirstCharacter) {
  struct Case {
    std::string_view reply;
    Kind kind;
  };
  // The list search comes first, which is why a lone E is an acknowledgement although it starts
  // like an error. Zeroing, bad-cooling and bulk replies must match in full. With one extra
  // letter, "E8 BAD COOLINGS" falls through to the general case for a leading E, while "** BULK
  // READING" has no such case and is unrecognised.
  const Case cases[] = {
      {"", Kind::Acknowledgement},
      {"E", Kind::Acknowledgement},  // in "RANGE"
      {"** STOP", Kind::Acknowledgement},
      {"GE ** MAN", Kind::Acknowledgement},
      {"** Cool test ON", Kind::Unrecognised},  // TEVIKL's list ends in OFF
      {"E5", Kind::UnitError},
      {"E7 ZEROING ERROR", Kind::ZeroingError},
      {"E8 BAD COOLING", Kind::BadCooling},
      {"E8 BAD COOLINGS", Kind::UnitError},
      {"** BULK", Kind::BulkBlock},
      {"** BULK READING", Kind::Unrecognised},
      {"?? BAD REPLY", Kind::Unrecognised},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyTemperatureReply(c.reply, STATUS, bridge_link::BAD_COOLING_REPLY), c.kind)
        << "'" << c.reply << "'";
  }
  // A unit whose bad-cooling reply is shorter.
  EXPECT_EQ(ClassifyTemperatureReply("E8", "OK U", "E8"), Kind::BadCooling);
}

}  // namespace
