/*
 * Drives the serial link to the bridge through a simulated port and clock, with a scripted device
 * that answers commands after set delays. A test scripts the answers, runs link calls as the
 * program body, then looks at the exit code, the screen, the sounds and the bytes written.
 * Accepted replies return a kind and may call a hook, while fatal ones draw an error screen and
 * leave through the exit hook with code 1. The limits covered are a 19-byte reply line, 3 seconds
 * from first byte to line end, and 5 or 20 seconds for the reply itself.
 */
#include "link/bridge_link.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/outcomes.h"
#include "tests/harness/scenario.h"
#include "tests/harness/screen_assert.h"
#include "tests/link/scripted_bridge.h"

namespace {

using link_test::ScriptedBridge;

// Commands in this list may take 20 seconds to answer; others, such as u and R, get 5.
constexpr std::array<std::string_view, 5> LONG_COMMANDS = {"i", "S", "B", "A", "Z"};

// A reply counts as an acknowledgement when its trimmed text occurs anywhere in status_list. The
// greeting reply is compared as a full 17-character field, so its trailing blanks matter.
const bridge_link::LinkVariant TEST_VARIANT = {
    .program_name = "ARVIK",
    .settings_file_name = "ARVIK.SAV",
    .status_list =
        "** AUTO RANGE ** MANUAL RANGE ** BELT DISABLE ** BELT ENABLE "
        "** STOP ** LEVEL HALT ** LEVEL SET ** READY ** END OF ZEROING ",
    .long_timeout_commands = LONG_COMMANDS,
    .spin_blocks = true,
    .keep_exec_time = true,
    .greeting_command = "e",
    .greeting_reply = "** BELT ENABLE   ",
    .no_message_headline = "F A T A L   E R R O R ",
    .no_message_prompt = "Press any key to abort program ",
    .rs232_prompt = "Press any key to abort program",
};

// The row of the shown page that holds `text`, 0 when none does.
int RowWith(const platform::Screen& screen, std::string_view text) {
  // Rows count from 1, which leaves 0 free to mean not found. The topmost match wins, and callers
  // check for a row above 0 before they use rows relative to it.
  for (int row = 1; row <= platform::SCREEN_ROWS; ++row)
    if (screen.RowText(screen.ShownPage(), row).find(text) != std::string::npos) return row;
  return 0;
}

class BridgeLinkTest : public ::testing::Test {
 protected:
  // The start is a time of day in seconds, 36000 being 10:00, far enough from midnight that
  // ordinary tests do not cross it.
  explicit BridgeLinkTest(double start = 36000.0) : s(start) {}

  void SetUp() override {
    // The link is built before any port exists, so it has to be given the port here, before a test
    // body sends anything.
    port = &s.AttachDevice(bridge, platform::LINE_4800_8N1);
    link.AttachPort(*port);
    // The prompt of a fatal screen is answered long after everything else.
    s.keys().At(500.0, platform::Key::Char(13));
  }

  bridge_link::LinkHooks Hooks() {
    bridge_link::LinkHooks hooks;
    hooks.show_status = [this](int col, std::string_view text, int, int) {
      status_col = col;
      // The text arrives as a view, so it is copied to remain valid for checks made after the run.
      status_text = std::string(text);
    };
    hooks.read_bulk_block = [this] { ++bulk_blocks; };
    hooks.read_spin_block = [this] { ++spin_blocks; };
    hooks.zeroing_error = [this](const std::string&) { ++zeroing_errors; };
    // Throwing unwinds out of the link call, so nothing after the fatal screen runs. The scenario
    // turns the exception into exit code 1, which the fatal tests expect.
    hooks.exit_program = [] { throw platform::ProgramEnd{1}; };
    return hooks;
  }

  // Runs `body` as the program; returns the exit code (0 when it returns).
  int Run(const std::function<void()>& body) {
    return s.Run([&](platform::Runtime&) { body(); });
  }

  harness::Scenario s;
  ScriptedBridge bridge;
  platform::SimulatedPort* port = nullptr;
  int bulk_blocks = 0, spin_blocks = 0, zeroing_errors = 0;
  int status_col = 0;
  std::string status_text;
  // Declared last because its initialiser uses the scenario and calls Hooks(), whose lambdas
  // capture this and write to the counters and status fields above. Those members are then already
  // initialised.
  bridge_link::BridgeLink link{s.runtime(), TEST_VARIANT, Hooks()};
};

TEST_F(BridgeLinkTest, BlanksAndPartOfAStatusTextAreAcknowledgements) {
  bridge.AnswerLine("u", "");
  bridge.AnswerLine("R", "READY");
  bridge_link::ReplyKind first{}, second{};
  EXPECT_EQ(Run([&] {
              first = link.SendCommand("u");
              // Checked inside the body because the next command replaces the last reply.
              EXPECT_EQ(link.LastReply(), "");
              second = link.SendCommand("R");
            }),
            0);
  EXPECT_EQ(first, bridge_link::ReplyKind::Acknowledgement);
  EXPECT_EQ(second, bridge_link::ReplyKind::Acknowledgement);
  EXPECT_EQ(link.LastReply(), "READY");
  EXPECT_EQ(status_col, 60);
  // The status hook gets the full field of 17 characters, while LastReply() has the trailing
  // blanks removed.
  EXPECT_EQ(status_text, "READY            ");
  // Commands go out bare, with no line end between or after them.
  EXPECT_EQ(port->Written(), "uR");
  EXPECT_TRUE(s.events().ArrivalEnabled());
}

TEST_F(BridgeLinkTest, BlockRepliesAreReadWhateverCommandTheyAnswer) {
  // The command u does not ask for a block here, yet the bulk hook must run: the reply text alone
  // decides. The spin reply also depends on spin_blocks being set in the variant.
  bridge.AnswerLine("u", "** BULK");
  bridge.AnswerLine("A", "** ANISO");
  bridge.AnswerLine("Z", "E7 ZEROING ERROR");
  EXPECT_EQ(Run([&] {
              EXPECT_EQ(link.SendCommand("u"), bridge_link::ReplyKind::BulkBlock);
              EXPECT_EQ(link.SendCommand("A"), bridge_link::ReplyKind::SpinBlock);
              EXPECT_EQ(link.SendCommand("Z"), bridge_link::ReplyKind::ZeroingError);
            }),
            0);
  EXPECT_EQ(bulk_blocks, 1);
  EXPECT_EQ(spin_blocks, 1);
  EXPECT_EQ(zeroing_errors, 1);
}

TEST_F(BridgeLinkTest, LineOfTwentyBytesEndsTheProgramWithItsLength) {
  // 17 characters of text, an X and CR LF make 20 bytes, one more than a proper line.
  bridge.Answer("u", {{"** READY         X\r\n", 0.1}});
  EXPECT_EQ(Run([&] { link.SendCommand("u"); }), 1);
  const int row = RowWith(s.screen(), "Unexpected lenght of message");
  ASSERT_GT(row, 0) << s.Dump();
  EXPECT_SCREEN_ROW(s.screen(), row - 2, 1, "F A T A L   E R R O R ");
  EXPECT_SCREEN_ROW(s.screen(), row + 1, 1, "** READY         XLenght : 20 ");
  EXPECT_GT(RowWith(s.screen(), "Press any key to abort program "), row);
}

TEST_F(BridgeLinkTest, LineEndLaterThanThreeSecondsAfterTheFirstByte) {
  // The CR completes 18 bytes at 0.1 s and the LF follows at 3.2 s. That is still within the 5
  // seconds allowed for u, so it is the 3-second line limit that ends the program.
  bridge.Answer("u", {{"** READY         \r", 0.1}, {"\n", 0.1 + 3.1}});
  EXPECT_EQ(Run([&] { link.SendCommand("u"); }), 1);
  const int row = RowWith(s.screen(), "No termination received");
  ASSERT_GT(row, 0) << s.Dump();
  EXPECT_SCREEN_ROW(s.screen(), row + 1, 1, "** READY         ");
  EXPECT_GT(RowWith(s.screen(), "Lenght : 18 "), row);
  // Two beeps one second apart, then the prompt.
  ASSERT_EQ(s.sound().events().size(), 2u);
  EXPECT_NEAR(s.sound().events()[1].at - s.sound().events()[0].at, 1.25, 0.05);
}

TEST_F(BridgeLinkTest, LineEndJustWithinThreeSecondsIsAccepted) {
  bridge.Answer("u", {{"** READY         \r", 0.1}, {"\n", 0.1 + 2.9}});
  EXPECT_EQ(Run([&] { EXPECT_EQ(link.SendCommand("u"), bridge_link::ReplyKind::Acknowledgement); }),
            0);
}

TEST_F(BridgeLinkTest, LongAndShortTimeOuts) {
  EXPECT_DOUBLE_EQ(link.TimeoutFor("B"), 20.0);
  EXPECT_DOUBLE_EQ(link.TimeoutFor("Z"), 20.0);
  EXPECT_DOUBLE_EQ(link.TimeoutFor("u"), 5.0);
  EXPECT_DOUBLE_EQ(link.TimeoutFor("R"), 5.0);
  // An answer after 19 seconds is accepted for B but would be fatal for u.
  bridge.Answer("B", {{"** READY         \r\n", 19.0}});
  EXPECT_EQ(Run([&] { link.SendCommand("B"); }), 0);
  EXPECT_NEAR(link.CommandExecTime(), 19.0, 0.05);
}

TEST_F(BridgeLinkTest, ShortCommandAnsweredAfterSixSecondsIsFatal) {
  // One second past the 5-second limit for u, with no byte received before it.
  bridge.Answer("u", {{"** READY         \r\n", 6.0}});
  EXPECT_EQ(Run([&] { link.SendCommand("u"); }), 1);
  const int row = RowWith(s.screen(), "No message received");
  ASSERT_GT(row, 0) << s.Dump();
  EXPECT_SCREEN_ROW(s.screen(), row - 2, 1, "F A T A L   E R R O R ");
  EXPECT_SCREEN_ROW(s.screen(), row + 2, 1, "Press any key to abort program ");
}

TEST_F(BridgeLinkTest, UnrecognisedReplyIsShownBlinking) {
  // LEVEL occurs in the status list, but the whole text does not, so the reply is not an
  // acknowledgement.
  bridge.AnswerLine("u", "E4 LEVEL ERROR");
  EXPECT_EQ(Run([&] { link.SendCommand("u"); }), 1);
  const int row = RowWith(s.screen(), "E4 LEVEL ERROR");
  ASSERT_GT(row, 0) << s.Dump();
  // The blinking covers the full 17-character field, including the blanks after the text.
  EXPECT_SCREEN_BLINK(s.screen(), row, 1, 17);
  EXPECT_SCREEN_ROW(s.screen(), row - 2, 1, "F A T A L   E R R O R ");
}

TEST_F(BridgeLinkTest, DamagedCharacterIsDroppedAndTheLineFailsItsLength) {
  // The E carries the receive error and is dropped. 4 bytes from the first piece and 14 from the
  // second make 18, one short of 19, so the length check catches the loss.
  bridge.Answer("u", {{"** RE", 0.05, true}, {"ADY         \r\n", 0.06}});
  EXPECT_EQ(Run([&] { link.SendCommand("u"); }), 1);
  const int row = RowWith(s.screen(), "Unexpected lenght of message");
  ASSERT_GT(row, 0) << s.Dump();
  EXPECT_SCREEN_ROW(s.screen(), row + 1, 1, "** RADY         Lenght : 18 ");
}

TEST_F(BridgeLinkTest, EndlessGarbageWithoutLineEndIsFatal) {
  bridge.Answer("u", {{std::string(4000, '\x7f'), 0.05}});
  EXPECT_EQ(Run([&] { link.SendCommand("u"); }), 1);
  EXPECT_GT(RowWith(s.screen(), "Lenght :"), 0) << s.Dump();
  EXPECT_GT(RowWith(s.screen(), "Press any key to abort program "), 0);
}

TEST_F(BridgeLinkTest, StaleBytesAreDrainedBeforeTheCommand) {
  // Garbage from an abandoned exchange is on the line when the next command starts.
  port->Send("garbage from before", s.clock().Now());
  bridge.AnswerLine("u", "** STOP");
  EXPECT_EQ(Run([&] { EXPECT_EQ(link.SendCommand("u"), bridge_link::ReplyKind::Acknowledgement); }),
            0);
  EXPECT_EQ(link.LastReply(), "** STOP");
}

TEST_F(BridgeLinkTest, StopIsWrittenAndItsAnswerDrained) {
  bridge.AnswerLine("S", "** STOP", 0.02);
  EXPECT_EQ(Run([&] {
              link.WriteStop();
              // An answer left in the port would be taken as the start of the reply to the next
              // command.
              EXPECT_EQ(port->Waiting(), 0u);
            }),
            0);
  EXPECT_EQ(port->Written(), "S");
}

TEST_F(BridgeLinkTest, GreetingAccepted) {
  bridge.AnswerLine("e", "** BELT ENABLE");
  EXPECT_EQ(Run([&] { link.CheckBridgeLink('1'); }), 0);
  // The greeting check leaves arrival events off, whereas SendCommand leaves them on.
  EXPECT_FALSE(s.events().ArrivalEnabled());
}

TEST_F(BridgeLinkTest, SilentBridgeGivesTheRs232Screen) {
  bridge.Answer("e", {{"** BELT EN", 0.1}});  // no line end
  EXPECT_EQ(Run([&] { link.CheckBridgeLink('2'); }), 1);
  auto& screen = s.screen();
  EXPECT_SCREEN_ROW(screen, 1, 1, "####  RS-232  COMMUNICATION  ERROR");
  // The part of the greeting that did arrive is shown, to help tell a silent line from a broken
  // one.
  EXPECT_SCREEN_ROW(screen, 2, 1, "** BELT EN ");
  // The character passed to CheckBridgeLink becomes the port number on the screen, here '2' for
  // COM2.
  EXPECT_SCREEN_ROW(screen, 3, 1, "Current communication  port : COM2");
  EXPECT_SCREEN_ROW(screen, 4, 1, "For change edit the file ARVIK.SAV");
  EXPECT_SCREEN_ROW(screen, 6, 1, "Switch off and on BXM-5 and run ARVIK again");
  EXPECT_SCREEN_ROW(screen, 8, 1, "Press any key to abort program ");
  EXPECT_EQ(s.sound().events().size(), 3u);  // the alarm
}

TEST_F(BridgeLinkTest, WrongGreetingGivesTheUnexpectedMessageScreen) {
  // This text is in the status list and would be an acknowledgement for SendCommand, but the
  // greeting has to match its own expected reply.
  bridge.AnswerLine("e", "** BELT DISABLE");
  EXPECT_EQ(Run([&] { link.CheckBridgeLink('1'); }), 1);
  auto& screen = s.screen();
  EXPECT_SCREEN_ROW(screen, 2, 1, "Unexpected message : ** BELT DISABLE  ");
  // "Unexpected message : " takes 21 columns, so the reply starts to blink at column 22.
  EXPECT_SCREEN_BLINK(screen, 2, 22, 17);
  EXPECT_SCREEN_ROW(screen, 4, 1, "F A T A L   E R R O R ");
  EXPECT_SCREEN_ROW(screen, 6, 1, "Press any key to abort program ");
}

std::string XvReply(std::string_view month, std::string_view year) {
  std::string reply = "BXM-5S V2 " + std::string(month) + "/" + std::string(year);
  // Padding to two less than the full length leaves room for CR LF, so the reply has exactly
  // XV_REPLY_LENGTH bytes.
  reply.resize(bridge_link::XV_REPLY_LENGTH - 2, ' ');
  return reply + "\r\n";
}

TEST_F(BridgeLinkTest, FirmwareDateInsideTheWindowPasses) {
  // The date counts as 12 * 74 + 12 = 900, the last value accepted; 01/75 in the next test gives
  // 901.
  bridge.Answer("XV", {{XvReply("12", "74"), 0.2}});
  EXPECT_EQ(Run([&] { link.CheckFirmwareDate('1'); }), 0);
}

TEST_F(BridgeLinkTest, FirmwareDateOutsideTheWindowEndsTheProgram) {
  bridge.Answer("XV", {{XvReply("01", "75"), 0.2}});
  EXPECT_EQ(Run([&] { link.CheckFirmwareDate('1'); }), 1);
  const int row = RowWith(s.screen(), "BXM-5S EPROM version is not compatible");
  ASSERT_GT(row, 0) << s.Dump();
  EXPECT_SCREEN_ROW(s.screen(), row + 4, 1, "BXM-5S V2 01/75");
}

TEST_F(BridgeLinkTest, MissingFirmwareReplyGivesTheRs232ScreenWithWhatArrived) {
  // The reply stops before the year and never reaches its full length, so it is treated as a
  // communication error and not as a wrong date.
  bridge.Answer("XV", {{"BXM-5S V2 12/", 0.2}});
  EXPECT_EQ(Run([&] { link.CheckFirmwareDate('1'); }), 1);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "####  RS-232  COMMUNICATION  ERROR");
  EXPECT_SCREEN_ROW(s.screen(), 2, 1, "BXM-5S V2 12/");
  EXPECT_GE(s.clock().Now(), 20.0);
}

// A command written at 23:59:59 whose reply comes after midnight.
class BridgeLinkMidnightTest : public BridgeLinkTest {
 protected:
  BridgeLinkMidnightTest() : BridgeLinkTest(86399.0) {}
};

TEST_F(BridgeLinkMidnightTest, ElapsedTimesWrapAtMidnight) {
  // The clock starts at 86399 and the reply comes when it reads 3. The plain difference is -86396,
  // and adding the 86400 seconds of a day gives the true 4.
  bridge.Answer("u", {{"** READY         \r\n", 4.0}});
  EXPECT_EQ(Run([&] {
              EXPECT_EQ(link.SendCommand("u"), bridge_link::ReplyKind::Acknowledgement);
              EXPECT_NEAR(link.CommandExecTime(), 4.0, 0.05);
            }),
            0);
}

}  // namespace
