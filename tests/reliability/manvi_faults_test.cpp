// Every fault of the simulated bridge at every kind of exchange of MANVI: greeting, a status
// command, a bulk block and the stop (MANVI has no firmware test and no spin block). MANVI takes
// an unrecognised reply to its AUX screen instead of ending; everything else is fatal as in
// ARVIK. No file of the laboratory directory changes.

#include <gtest/gtest.h>

#include "lib/sample_block.h"
#include "tests/manvi/manvi_fixture.h"
#include "tests/reliability/fault_matrix.h"

namespace reliability {
namespace {

using manvi_test::F;
using sim::FaultKind;

// Marks the unrecognised-reply rows whose exit code is 0: the program stays alive and waits for a
// key instead of ending.
constexpr const char* TO_AUX = "Press any key to return to AUX menu";
// This prompt is the evidence that the first direction was measured, so it is also what the
// `measured` flag of a row is compared with.
constexpr const char* SECOND_DIRECTION = "Next direction  2 ";

class ManviFaults : public manvi_test::ManviScenario,
                    public ::testing::WithParamInterface<FaultCase> {
 protected:
  // The recording renderer wraps the fixture's `watching` and is installed before the program
  // runs, so texts from its first screens count too.
  ManviFaults() : seen(watching) { s.runtime().SetRenderer(&seen); }

  void SetUp() override {
    ManviScenario::SetUp();
    // Must precede the test body's snapshot, otherwise these files would count as changes made by
    // the program.
    WriteEarlierWork();
  }

  // Asked after the run, when the text looked for may long have left the screen.
  SeenRenderer seen;
};

TEST_P(ManviFaults, AnswerAndFilesIntact) {
  const FaultCase& c = GetParam();
  bridge.faults().Add(c.fault);
  // Queues F1 at the main menu, then a space once the prompt for direction 1 stands at row 21,
  // column 29.
  const auto measure_first_direction = [&] {
    AtMain(F(1));
    s.keys().When(21, 29, "Next direction  1 ", " ");
  };
  // The greeting and status rows need no keys here: the program reaches those exchanges
  // unprompted.
  switch (c.exchange) {
    case Exchange::BulkBlock:
      measure_first_direction();
      break;
    case Exchange::Stop:
      AtMain(F(9));  // Kill writes the stop
      // Rows that survive the stop go on to measure, which shows the link still works after the
      // fault. The ReceiveError row expects exit code 1, so no direction prompt would follow.
      if (c.exit_code == 0) measure_first_direction();
      break;
    default:
      break;
  }
  KeysToTheEnd(s.keys());
  // Taken after all preparation and directly before the run; comparing the two maps catches added
  // and deleted files as well as altered bytes.
  const auto before = Snapshot(dir.path());

  EXPECT_EQ(RunManvi(), c.exit_code) << s.Dump();
  EXPECT_TRUE(seen.Saw(c.shown)) << "never shown: \"" << c.shown << "\"\n" << s.Dump();
  if (c.exchange == Exchange::BulkBlock || c.exchange == Exchange::Stop) {
    // Checked both ways: BulkBlock E4 must not reach the second direction, while Restart must.
    EXPECT_EQ(seen.Saw(SECOND_DIRECTION), c.measured);
  }
  EXPECT_EQ(Snapshot(dir.path()), before) << "a file of the directory changed";
}

// The numbers after the command are delay in seconds, length and position. Late rows bracket the
// waiting time: a greeting delayed 2.0 s passes and one delayed 4.0 s is fatal, while a status
// reply passes at 4.0 s and fails at 6.0 s. For "B", a receive error at position 5 spoils the
// reply and shows LENGTH, but at position 200 it falls in the block and shows RECEIVE_ERROR. Rows
// without a last value expect no measurement.
const FaultCase CASES[] = {
    {"Silence", Exchange::Greeting, FaultOn(FaultKind::Silence, "t"), 1, RS232},
    {"LateWithinTime", Exchange::Greeting, FaultOn(FaultKind::LateReply, "t", 2.0), 0, MAIN_TITLE},
    {"LateBeyondTime", Exchange::Greeting, FaultOn(FaultKind::LateReply, "t", 4.0), 1, RS232},
    {"Unterminated", Exchange::Greeting, FaultOn(FaultKind::Unterminated, "t"), 1, RS232},
    {"WrongLength", Exchange::Greeting, FaultOn(FaultKind::WrongLength, "t", 0, 12), 1, UNEXPECTED},
    {"UnknownReply", Exchange::Greeting, FaultOn(FaultKind::UnknownReply, "t"), 1, BAD_REPLY},
    {"ReceiveError", Exchange::Greeting, FaultOn(FaultKind::ReceiveError, "t", 0, 0, 4), 1,
     UNEXPECTED},

    {"Silence", Exchange::StatusCommand, FaultOn(FaultKind::Silence, "h"), 1, NO_MESSAGE},
    {"LateWithinTime", Exchange::StatusCommand, FaultOn(FaultKind::LateReply, "h", 4.0), 0,
     MAIN_TITLE},
    {"LateBeyondTime", Exchange::StatusCommand, FaultOn(FaultKind::LateReply, "h", 6.0), 1,
     NO_MESSAGE},
    {"Unterminated", Exchange::StatusCommand, FaultOn(FaultKind::Unterminated, "h"), 1,
     NO_TERMINATION},
    {"WrongLength", Exchange::StatusCommand, FaultOn(FaultKind::WrongLength, "h", 0, 20), 1,
     LENGTH},
    {"UnknownReply", Exchange::StatusCommand, FaultOn(FaultKind::UnknownReply, "h"), 0, TO_AUX},
    {"ReceiveError", Exchange::StatusCommand, FaultOn(FaultKind::ReceiveError, "h", 0, 0, 5), 1,
     LENGTH},
    {"ZeroingError", Exchange::StatusCommand, FaultOn(FaultKind::ZeroingError, "Z"), 0,
     "E7 ZEROING ERROR"},

    {"Silence", Exchange::BulkBlock, FaultOn(FaultKind::Silence, "B"), 1, NO_MESSAGE},
    {"LateWithinTime", Exchange::BulkBlock, FaultOn(FaultKind::LateReply, "B", 10.0), 0,
     SECOND_DIRECTION, true},
    {"Unterminated", Exchange::BulkBlock, FaultOn(FaultKind::Unterminated, "B"), 1, NO_TERMINATION},
    {"WrongLength", Exchange::BulkBlock, FaultOn(FaultKind::WrongLength, "B", 0, 21), 1, LENGTH},
    {"UnknownReply", Exchange::BulkBlock, FaultOn(FaultKind::UnknownReply, "B"), 0, TO_AUX},
    {"ReceiveErrorInReply", Exchange::BulkBlock, FaultOn(FaultKind::ReceiveError, "B", 0, 0, 5), 1,
     LENGTH},
    {"ReceiveErrorInBlock", Exchange::BulkBlock, FaultOn(FaultKind::ReceiveError, "B", 0, 0, 200),
     1, RECEIVE_ERROR},
    {"OutOfRange", Exchange::BulkBlock, CodeOn(lib::CODE_OUT_OF_RANGE, 10, "B"), 0,
     "** OUT OF RANGE"},
    {"E4", Exchange::BulkBlock, CodeOn(lib::CODE_E4, 10, "B"), 0, "E4 POSITION ERROR"},
    {"Restart", Exchange::BulkBlock, CodeOn(lib::CODE_RESTART, 300, "B"), 0, SECOND_DIRECTION,
     true},

    {"Silence", Exchange::Stop, FaultOn(FaultKind::Silence, "S"), 0, SECOND_DIRECTION, true},
    {"Late", Exchange::Stop, FaultOn(FaultKind::LateReply, "S", 2.0), 0, SECOND_DIRECTION, true},
    {"Unterminated", Exchange::Stop, FaultOn(FaultKind::Unterminated, "S"), 0, SECOND_DIRECTION,
     true},
    {"WrongLength", Exchange::Stop, FaultOn(FaultKind::WrongLength, "S", 0, 30), 0,
     SECOND_DIRECTION, true},
    {"UnknownReply", Exchange::Stop, FaultOn(FaultKind::UnknownReply, "S"), 0, SECOND_DIRECTION,
     true},
    {"ReceiveError", Exchange::Stop, FaultOn(FaultKind::ReceiveError, "S", 0, 0, 3), 1,
     RECEIVE_ERROR},
};

// CaseName joins exchange and fault, as in "BulkBlock_Silence", so a fault name may recur under
// different exchanges but must be unique within one.
INSTANTIATE_TEST_SUITE_P(Matrix, ManviFaults, ::testing::ValuesIn(CASES), CaseName);

}  // namespace
}  // namespace reliability
