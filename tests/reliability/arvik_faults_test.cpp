// Every fault of the simulated bridge at every kind of exchange of ARVIK: greeting, firmware
// date, a status command, a spin block, a bulk block and the stop. The program answers as its
// link is meant to (fatal screen and exit, or a message and on), and no file of the
// laboratory directory changes.

#include <gtest/gtest.h>

#include "lib/sample_block.h"
#include "tests/arvik/shell_fixture.h"
#include "tests/reliability/fault_matrix.h"

namespace reliability {
namespace {

using arvik_test::F;
using sim::FaultKind;

// Runs the whole program once for each FaultCase, with one fault planted in the bridge. The base
// scenario supplies the bridge, shell, scripted keys and laboratory directory; this class adds a
// record of what was on the screen during the run.
class ArvikFaults : public arvik_test::ShellScenario,
                    public ::testing::WithParamInterface<FaultCase> {
 protected:
  // The new renderer wraps the scenario's own and takes its place in the runtime, so the
  // scenario's still gets the screens.
  ArvikFaults() : seen(watching) { s.runtime().SetRenderer(&seen); }

  // Earlier work goes in after the base setup, so that the directory holds files a faulty run
  // could spoil.
  void SetUp() override {
    ShellScenario::SetUp();
    WriteEarlierWork();
  }

  SeenRenderer seen;
};

TEST_P(ArvikFaults, AnswerAndFilesIntact) {
  const FaultCase& c = GetParam();
  // Planted before the program starts, because the greeting is already one of the exchanges under
  // test.
  bridge.faults().Add(c.fault);
  switch (c.exchange) {
    // These exchanges need no key of their own; the run meets them on its way to the closing keys.
    case Exchange::Greeting:
    case Exchange::FirmwareDate:
    case Exchange::StatusCommand:
      break;
    case Exchange::SpinBlock:
      PressAtMain(1);
      break;
    case Exchange::BulkBlock:
      PressAtMain(4);
      break;
    case Exchange::Stop:
      PressAtMain(1);
      // The star at row 24, column 4 is the cue for F8, so the stop is asked for while the spin
      // measurement is under way.
      s.keys().When(24, 4, "*", F(8));
      // Once the stop's recovery has run, a bulk measurement shows that the link works.
      if (c.exit_code == 0) s.keys().When(24, 4, " ", F(4));
      break;
  }
  // Scripted after the keys of the case, since these are the ones that end the program.
  KeysToTheEnd(s.keys());
  // Taken after the setup has written its files and just before the run, so that any difference
  // comes from the program.
  const auto before = Snapshot(dir.path());

  EXPECT_EQ(RunArvik(), c.exit_code) << s.Dump();
  // Looks through the whole run, not just the last screen, because a message may be replaced
  // before the program ends.
  EXPECT_TRUE(seen.Saw(c.shown)) << "never shown: \"" << c.shown << "\"\n" << s.Dump();
  if (c.exchange == Exchange::SpinBlock) {
    // Exit code 0 does not mean that the block was measured: OutOfRange lets the program go on
    // without a result, while Restart expects one.
    EXPECT_EQ(shell.MeasurementDone(1), c.measured);
  }
  if (c.exchange == Exchange::BulkBlock || c.exchange == Exchange::Stop) {
    // For a stop this is the bulk measurement made afterwards; the interrupted spin measurement is
    // not checked.
    EXPECT_EQ(shell.MeasurementDone(4), c.measured);
  }
  EXPECT_EQ(Snapshot(dir.path()), before) << "a file of the directory changed";
}

// Each row gives a name, the exchange, the fault and the command it hits, then the expected exit
// code, a text that must appear and, where a result is due, true. The time limit depends on the
// command: a reply to "i" may come after 15.0, but one to "u" is too late at 6.0. The place of a
// receive error matters as well: at 5 it spoils the reply to "A" and shows LENGTH, at 200 it falls
// in the block and shows RECEIVE_ERROR. A bad reply to "S" is survived where the same fault on "A"
// is fatal.
const FaultCase CASES[] = {
    {"Silence", Exchange::Greeting, FaultOn(FaultKind::Silence, "e"), 1, RS232},
    {"LateWithinTime", Exchange::Greeting, FaultOn(FaultKind::LateReply, "e", 2.0), 0, MAIN_TITLE},
    {"LateBeyondTime", Exchange::Greeting, FaultOn(FaultKind::LateReply, "e", 4.0), 1, RS232},
    {"Unterminated", Exchange::Greeting, FaultOn(FaultKind::Unterminated, "e"), 1, RS232},
    {"WrongLength", Exchange::Greeting, FaultOn(FaultKind::WrongLength, "e", 0, 12), 1, UNEXPECTED},
    {"UnknownReply", Exchange::Greeting, FaultOn(FaultKind::UnknownReply, "e"), 1, BAD_REPLY},
    {"ReceiveError", Exchange::Greeting, FaultOn(FaultKind::ReceiveError, "e", 0, 0, 4), 1,
     UNEXPECTED},

    {"Silence", Exchange::FirmwareDate, FaultOn(FaultKind::Silence, "XV"), 1, RS232},
    {"Late", Exchange::FirmwareDate, FaultOn(FaultKind::LateReply, "XV", 5.0), 0, MAIN_TITLE},
    {"Unterminated", Exchange::FirmwareDate, FaultOn(FaultKind::Unterminated, "XV"), 1, RS232},
    {"TooShort", Exchange::FirmwareDate, FaultOn(FaultKind::WrongLength, "XV", 0, 40), 1, RS232},
    {"UnknownReply", Exchange::FirmwareDate, FaultOn(FaultKind::UnknownReply, "XV"), 1, RS232},
    {"ReceiveError", Exchange::FirmwareDate, FaultOn(FaultKind::ReceiveError, "XV", 0, 0, 12), 1,
     RS232},

    {"Silence", Exchange::StatusCommand, FaultOn(FaultKind::Silence, "i"), 1, NO_MESSAGE},
    {"LateWithinTime", Exchange::StatusCommand, FaultOn(FaultKind::LateReply, "i", 15.0), 0,
     MAIN_TITLE},
    {"LateBeyondTime", Exchange::StatusCommand, FaultOn(FaultKind::LateReply, "u", 6.0), 1,
     NO_MESSAGE},
    {"Unterminated", Exchange::StatusCommand, FaultOn(FaultKind::Unterminated, "i"), 1,
     NO_TERMINATION},
    {"WrongLength", Exchange::StatusCommand, FaultOn(FaultKind::WrongLength, "i", 0, 20), 1,
     LENGTH},
    {"UnknownReply", Exchange::StatusCommand, FaultOn(FaultKind::UnknownReply, "i"), 1, BAD_REPLY},
    {"ReceiveError", Exchange::StatusCommand, FaultOn(FaultKind::ReceiveError, "i", 0, 0, 5), 1,
     LENGTH},
    {"ZeroingError", Exchange::StatusCommand, FaultOn(FaultKind::ZeroingError, "Z"), 0,
     "E7 ZEROING ERROR"},

    {"Silence", Exchange::SpinBlock, FaultOn(FaultKind::Silence, "A"), 1, NO_MESSAGE},
    {"LateWithinTime", Exchange::SpinBlock, FaultOn(FaultKind::LateReply, "A", 10.0), 0, "   1",
     true},
    {"Unterminated", Exchange::SpinBlock, FaultOn(FaultKind::Unterminated, "A"), 1, NO_TERMINATION},
    {"WrongLength", Exchange::SpinBlock, FaultOn(FaultKind::WrongLength, "A", 0, 18), 1, LENGTH},
    {"UnknownReply", Exchange::SpinBlock, FaultOn(FaultKind::UnknownReply, "A"), 1, BAD_REPLY},
    {"ReceiveErrorInReply", Exchange::SpinBlock, FaultOn(FaultKind::ReceiveError, "A", 0, 0, 5), 1,
     LENGTH},
    {"ReceiveErrorInBlock", Exchange::SpinBlock, FaultOn(FaultKind::ReceiveError, "A", 0, 0, 200),
     1, RECEIVE_ERROR},
    {"OutOfRange", Exchange::SpinBlock, CodeOn(lib::CODE_OUT_OF_RANGE, 10, "A"), 0,
     "** OUT OF RANGE"},
    {"E4", Exchange::SpinBlock, CodeOn(lib::CODE_E4, 10, "A"), 0, "E4 LEVEL ERROR"},
    {"E9", Exchange::SpinBlock, CodeOn(lib::CODE_E9, 10, "A"), 0, "E9 TIMING ERROR"},
    {"Restart", Exchange::SpinBlock, CodeOn(lib::CODE_RESTART, 100, "A"), 0, "   1", true},

    {"Silence", Exchange::BulkBlock, FaultOn(FaultKind::Silence, "B"), 1, NO_MESSAGE},
    {"LateWithinTime", Exchange::BulkBlock, FaultOn(FaultKind::LateReply, "B", 10.0), 0, "Bulk",
     true},
    {"Unterminated", Exchange::BulkBlock, FaultOn(FaultKind::Unterminated, "B"), 1, NO_TERMINATION},
    {"WrongLength", Exchange::BulkBlock, FaultOn(FaultKind::WrongLength, "B", 0, 21), 1, LENGTH},
    {"UnknownReply", Exchange::BulkBlock, FaultOn(FaultKind::UnknownReply, "B"), 1, BAD_REPLY},
    {"ReceiveErrorInReply", Exchange::BulkBlock, FaultOn(FaultKind::ReceiveError, "B", 0, 0, 5), 1,
     LENGTH},
    {"ReceiveErrorInBlock", Exchange::BulkBlock, FaultOn(FaultKind::ReceiveError, "B", 0, 0, 200),
     1, RECEIVE_ERROR},
    {"OutOfRange", Exchange::BulkBlock, CodeOn(lib::CODE_OUT_OF_RANGE, 10, "B"), 0,
     "** OUT OF RANGE"},
    {"E4", Exchange::BulkBlock, CodeOn(lib::CODE_E4, 10, "B"), 0, "E4 POSITION ERROR"},
    {"Restart", Exchange::BulkBlock, CodeOn(lib::CODE_RESTART, 300, "B"), 0, "Bulk", true},

    {"Silence", Exchange::Stop, FaultOn(FaultKind::Silence, "S"), 0, "Bulk", true},
    {"Late", Exchange::Stop, FaultOn(FaultKind::LateReply, "S", 2.0), 0, "Bulk", true},
    {"Unterminated", Exchange::Stop, FaultOn(FaultKind::Unterminated, "S"), 0, "Bulk", true},
    {"WrongLength", Exchange::Stop, FaultOn(FaultKind::WrongLength, "S", 0, 30), 0, "Bulk", true},
    {"UnknownReply", Exchange::Stop, FaultOn(FaultKind::UnknownReply, "S"), 0, "Bulk", true},
    // The drain after the stop meets the damaged byte: a receive error is fatal wherever read.
    {"ReceiveError", Exchange::Stop, FaultOn(FaultKind::ReceiveError, "S", 0, 0, 3), 1,
     RECEIVE_ERROR},
};

// Names such as Silence recur under several exchanges, and GoogleTest demands unique ones, so
// CaseName has to work the exchange into the name. A new row needs a name not yet used within its
// exchange.
INSTANTIATE_TEST_SUITE_P(Matrix, ArvikFaults, ::testing::ValuesIn(CASES), CaseName);

}  // namespace
}  // namespace reliability
