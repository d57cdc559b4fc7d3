/*
 * Checks how one reply line of the interface unit is understood. Parsing yields a signed value, a
 * range index and the susceptibility in SI, or nothing if the form is wrong. Classification sorts
 * any line into a kind, using the reply texts of the temperature unit in use, so the same line can
 * mean different things for the TQ-5 and the TQ-4.
 */
#include "iface/reading.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using iface::ClassifyInterfaceReply;
using iface::InterfaceReplies;
using iface::InterfaceReplyKind;
using iface::ParseInterfaceReading;

// The fields are the acknowledgement text, the bad-cooling reply and the unbalance reply. A line
// acknowledges if it occurs within the first text, so the blank that begins the second literal is
// needed to keep the joined text evenly spaced.
const InterfaceReplies TQ5{
    "** BELT DISABLE ** STOP ** LEVEL SET ** Cool test OFF"
    " ** BXM-4 IS READY ** TQ-5 READY ** COOLING IS OK",
    "E8 BAD COOLING", "E1 BXM UNBALANCED"};
const InterfaceReplies TQ4{"OK U", "E8", "E1"};

TEST(InterfaceReading, ExampleAndRangeIndexForms) {
  struct Case {
    std::string line;
    int value;
    int index;
    float si;
  } cases[] = {
      {"+0512 7", 512, 7, 2.56e-3f},     // the worked example: 512 x 5 x 1e-6
      {"+0512 07", 512, 7, 2.56e-3f},    // a leading zero in the index
      {"+0512  7", 512, 7, 2.56e-3f},    // what lies between is not read
      {"-0040  1", -40, 1, -2e-6f},      // range 1: factor .05
      {"+1998 11", 1998, 11, 1998e-4f},  // range 11: factor 100
      {"+0000 10", 0, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto reading = ParseInterfaceReading(c.line);
    // Stops here on a failed parse, because the checks below read through the optional.
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->value, c.value);
    EXPECT_EQ(reading->range_index, c.index);
    // The result is value x range factor x 1e-6: -40 x .05 x 1e-6 gives -2e-6. The comparison
    // allows for rounding, as .05 has no exact binary form.
    EXPECT_FLOAT_EQ(reading->susceptibility_si, c.si);
  }
}

// Valid indices run from 1 to 11. A missing sign, fewer than four digits or a blank after the
// index also makes the line no reading.
TEST(InterfaceReading, GarbageAndIndicesOutsideTheTableAreNoReading) {
  for (const char* line : {"+0512 0", "+0512 12", "+0512 99", "+0512 -1", "+05a2 7", "+512 7",
                           "+0512 7 ", "+05127", "0512 7", "+0512 x7", "", "+"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(ParseInterfaceReading(line).has_value());
  }
}

TEST(InterfaceReplyClassification, OrderOfTheTests) {
  struct Case {
    const char* line;
    const InterfaceReplies* replies;
    InterfaceReplyKind kind;
  } cases[] = {
      // Overflow by characters 2-5 whatever the sign, tested before "E" and the sign.
      {"+1999 7", &TQ5, InterfaceReplyKind::Overflow},
      {"-1999 7", &TQ5, InterfaceReplyKind::Overflow},
      {"E1999", &TQ4, InterfaceReplyKind::Overflow},
      {"+0512 7", &TQ5, InterfaceReplyKind::Reading},
      {"-0003 11", &TQ4, InterfaceReplyKind::Reading},
      {"** COOLING IS OK", &TQ5, InterfaceReplyKind::Acknowledgement},
      {"** BXM-4 IS READY   ", &TQ5, InterfaceReplyKind::Acknowledgement},
      // The TQ-4 programs acknowledge whatever occurs in "OK U".
      {"OK U", &TQ4, InterfaceReplyKind::Acknowledgement},
      {"OK", &TQ4, InterfaceReplyKind::Acknowledgement},
      {"K", &TQ4, InterfaceReplyKind::Acknowledgement},
      {"U", &TQ4, InterfaceReplyKind::Acknowledgement},
      {"", &TQ4, InterfaceReplyKind::Acknowledgement},
      {"E8 BAD COOLING", &TQ5, InterfaceReplyKind::BadCooling},
      {"E8", &TQ4, InterfaceReplyKind::BadCooling},
      {"E8", &TQ5, InterfaceReplyKind::UnitError},
      {"E1 BXM UNBALANCED", &TQ5, InterfaceReplyKind::Unbalance},
      {"E1", &TQ4, InterfaceReplyKind::Unbalance},
      {"E2 COMMAND ERROR", &TQ5, InterfaceReplyKind::UnitError},
      // A damaged reading is illegal, never parsed.
      {"+0512 13", &TQ5, InterfaceReplyKind::Illegal},
      {"+05?2 7", &TQ4, InterfaceReplyKind::Illegal},
      {"-", &TQ4, InterfaceReplyKind::Illegal},
      {"** BULK", &TQ5, InterfaceReplyKind::Illegal},
      {"OKAY", &TQ4, InterfaceReplyKind::Illegal},
  };
  // The whole reply text counts: a bare "E8" is bad cooling for the TQ-4, but only a unit error
  // for the TQ-5, whose text is longer. Blanks at the end of an acknowledgement do not matter.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ClassifyInterfaceReply(c.line, *c.replies), c.kind);
  }
}

}  // namespace
