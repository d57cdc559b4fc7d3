/*
 * Runs the whole program against a simulated screen, keyboard, serial port and bridge and checks
 * what start-up shows, sends and returns. Apart from the direct checks of PortDigitOf, a test
 * first prepares its files, settings or faults and schedules its keys, by time in seconds or by
 * text appearing on the screen, and then calls RunArvik, which plays it all through. Status 1
 * means that start-up failed, 0 that Ctrl+Q ended a program in order. What was written to the port
 * shows how far start-up got: nothing before the banner is over, then the greeting "e", then
 * further commands.
 */
#include "arvik/startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>

#include "platform/files.h"
#include "sim/faults.h"
#include "tests/arvik/shell_fixture.h"
#include "tests/harness/screen_assert.h"

namespace arvik_test {
namespace {

// The text in what becomes the test's name, so it must be unique and hold only letters and digits.
// The message has to end with the file name, because the test cuts the name from there.
struct MissingFileCase {
  const char* what;
  std::function<void()> spoil;
  const char* message;
};
// GoogleTest finds this overload by its name and uses it to print the parameter; otherwise it
// would show the raw bytes of the struct.
void PrintTo(const MissingFileCase& c, std::ostream* os) {
  *os << c.what;
}

class MissingFileTest : public ShellScenario,
                        public ::testing::WithParamInterface<MissingFileCase> {};

TEST_P(MissingFileTest, EndsTheProgramBeforeThePortIsUsed) {
  // Has to come before RunArvik, and works on the laboratory files by relative name in the current
  // directory.
  GetParam().spoil();
  // Answers the prompt long after the error screen has come up; without a key the program would go
  // on waiting there.
  s.keys().At(100, platform::Key::Char(13));
  EXPECT_EQ(RunArvik(), 1);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, GetParam().message);
  // RowWith counts rows from 1 and gives 0 when the text is not found, so more than 1 means that
  // the prompt is there and below the message.
  EXPECT_GT(RowWith(s.screen(), "Press any key to abort program"), 1);
  EXPECT_EQ(s.sound().events().size(), 3u);  // the alarm
  EXPECT_EQ(port->Written(), "");
  EXPECT_EQ(opened_port, "");
  // Standard error names the directory the program looked in.
  const std::string message = GetParam().message;
  // Takes what follows the last blank: "####  MISSING FILE  PAFA.SAV" gives "PAFA.SAV".
  const std::string file = message.substr(message.rfind(' ') + 1);
  EXPECT_EQ(shell.exit_note, file + " not found in " + std::filesystem::current_path().string() +
                                 " (ARVIK runs in a laboratory directory holding ARVIK.SAV and "
                                 "PAFA.SAV)");
}

// A file that exists but has no usable content is reported with the same words as one that is
// absent. For PAFA.SAV that covers an empty file, a first value of zero and a blank first field.
INSTANTIATE_TEST_SUITE_P(
    Startup, MissingFileTest,
    ::testing::Values(MissingFileCase{"PafaMissing", [] { std::remove("PAFA.SAV"); },
                                      "####  MISSING FILE  PAFA.SAV"},
                      MissingFileCase{"PafaEmpty", [] { WriteBytes("PAFA.SAV", ""); },
                                      "####  MISSING FILE  PAFA.SAV"},
                      MissingFileCase{"PafaZeroFirst",
                                      [] {
                                        // The line is complete and later fields are filled in; the
                                        // zero in the first field alone makes the file count as
                                        // missing.
                                        WriteBytes("PAFA.SAV",
                                                   "       0      0       12      0       0   "
                                                   "10.00|     \r\n");
                                      },
                                      "####  MISSING FILE  PAFA.SAV"},
                      MissingFileCase{"PafaBlankFirst", [] { WriteBytes("PAFA.SAV", "        "); },
                                      "####  MISSING FILE  PAFA.SAV"},
                      MissingFileCase{"SettingsMissing", [] { std::remove("ARVIK.SAV"); },
                                      "####  MISSING FILE  ARVIK.SAV"},
                      MissingFileCase{"SettingsEmpty", [] { WriteBytes("ARVIK.SAV", ""); },
                                      "####  MISSING FILE  ARVIK.SAV"}),
    [](const auto& info) { return std::string(info.param.what); });

// The number is rounded first and its last digit taken afterwards: 12 gives '2', and 1.5 rounds to
// 2 and gives '2'. Where that digit is neither 1 nor 2 the result is the value 0, not the
// character '0'.
TEST(PortDigit, LastDigitOfTheNearestInteger) {
  EXPECT_EQ(arvik::PortDigitOf(1), '1');
  EXPECT_EQ(arvik::PortDigitOf(2), '2');
  EXPECT_EQ(arvik::PortDigitOf(12), '2');
  EXPECT_EQ(arvik::PortDigitOf(1.4f), '1');
  EXPECT_EQ(arvik::PortDigitOf(2.5f), '2');  // halves to the even
  EXPECT_EQ(arvik::PortDigitOf(3), 0);
  EXPECT_EQ(arvik::PortDigitOf(0), 0);
  EXPECT_EQ(arvik::PortDigitOf(1.5f), '2');
  // Rounds to the even neighbour 0, whose digit is no port, while 1.5 above goes up to 2.
  EXPECT_EQ(arvik::PortDigitOf(0.5f), 0);
  EXPECT_EQ(arvik::PortDigitOf(21), '1');
}

using StartupTest = ShellScenario;

TEST_F(StartupTest, ComPortTwelveOpensComTwo) {
  auto settings = CalibratedSettings();
  // The first setting is the port number. Only its last digit counts, so 12 opens the second port.
  settings[0].value = 12;
  WriteSettingsFile(settings);
  // The key is held back until the text stands at row 1, column 31, so the program is ended from
  // MAIN however long start-up takes.
  s.keys().When(1, 31, "MAIN  ", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_EQ(opened_port, "COM2");
}

TEST_F(StartupTest, SettingsWithOtherLineEndsEndTheProgramUntouched) {
  std::string bytes = platform::ReadWholeFile("ARVIK.SAV").value();
  // Removes the CR of each pair and leaves the LF. The search starts again from the front after
  // each removal and stops when no pair is left.
  for (std::size_t at; (at = bytes.find("\r\n")) != std::string::npos;) bytes.erase(at, 1);
  WriteBytes("ARVIK.SAV", bytes);
  s.keys().At(100, platform::Key::Char(13));
  EXPECT_EQ(RunArvik(), 1);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "####  DAMAGED FILE  ARVIK.SAV");
  EXPECT_GT(RowWith(s.screen(), "Press any key to abort program"), 1);
  EXPECT_EQ(opened_port, "");
  // The program must not write the settings back when it gives up on them, so the user's file
  // stays as it was.
  EXPECT_EQ(platform::ReadWholeFile("ARVIK.SAV").value(), bytes);
}

// 7 ends in neither 1 nor 2, so no port is opened. The screen shows the number as it stands in the
// file, COM7, to help the user find the entry.
TEST_F(StartupTest, PortNumberOtherThanOneOrTwoEndsTheProgram) {
  auto settings = CalibratedSettings();
  settings[0].value = 7;
  WriteSettingsFile(settings);
  s.keys().At(100, platform::Key::Char(13));
  EXPECT_EQ(RunArvik(), 1);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "####  RS-232  PORT  ERROR");
  EXPECT_SCREEN_ROW(s.screen(), 3, 1, "Current communication  port : COM7");
  EXPECT_SCREEN_ROW(s.screen(), 5, 1, "For change edit the file ARVIK.SAV");
  EXPECT_GT(RowWith(s.screen(), "COM1 or COM2"), 0);
  EXPECT_EQ(opened_port, "");
}

TEST_F(StartupTest, PortThatCannotBeOpenedNamesTheDevice) {
  // Makes the simulated opening of the port fail with this text, which must reach the screen so
  // that the cause can be read there.
  open_error = "serial /dev/ttyS0: cannot open: Permission denied";
  s.keys().At(100, platform::Key::Char(13));
  EXPECT_EQ(RunArvik(), 1);
  EXPECT_SCREEN_ROW(s.screen(), 3, 1, "Current communication  port : COM1");
  EXPECT_GT(RowWith(s.screen(), "Permission denied"), 0) << s.Dump();
  EXPECT_GT(RowWith(s.screen(), "Press any key to abort program"), 0);
  EXPECT_EQ(port->Written(), "");
}

// All four keys come before the two seconds are over. Had one of the first three cut the banner
// short, the greeting would have been sent before Ctrl+Q at 1.95, and the port would not be empty.
TEST_F(StartupTest, BannerHoldsTwoSecondsWhateverKeysArePressed) {
  s.keys().At(0.5, platform::Key::Char('x'));
  s.keys().At(0.6, F(1));
  s.keys().At(1.9, platform::Key::Char(platform::CHAR_ESC));
  s.keys().At(1.95, CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_SCREEN_ROW(s.screen(), 10, 27, "P R O G R A M   A R V I K");
  EXPECT_EQ(port->Written(), "");  // the greeting comes only after the banner
}

TEST_F(StartupTest, BannerShowsTheTitleDarkOnLight) {
  s.keys().At(1.0, CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_SCREEN_ROW(s.screen(), 10, 27, "P R O G R A M   A R V I K");
  EXPECT_SCREEN_ROW(s.screen(), 12, 34, "Version 4.0");
  // Colours 0 and 7 are exchanged while the banner is up. Ending at 1.0 leaves the screen in that
  // state for the check.
  EXPECT_EQ(s.screen().Palette(0), 7);
  EXPECT_EQ(s.screen().Palette(7), 0);
}

TEST_F(StartupTest, GreetingFollowsTheBanner) {
  // Just after the banner's two seconds, so the greeting has gone out. Only the first character is
  // compared, as more commands may have followed by then.
  s.keys().At(2.3, CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_EQ(port->Written().substr(0, 1), "e");
  // The exchanged palette of the banner has been put back.
  EXPECT_EQ(s.screen().Palette(0), 0);
}

TEST_F(StartupTest, SilentBridgeGivesTheRs232Screen) {
  // The bridge gives no answer to the greeting "e", so the program has to give up by itself.
  bridge.faults().Add(sim::MakeFault(sim::FaultKind::Silence, "e"));
  s.keys().At(100, platform::Key::Char(13));
  EXPECT_EQ(RunArvik(), 1);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "####  RS-232  COMMUNICATION  ERROR");
  EXPECT_SCREEN_ROW(s.screen(), 3, 1, "Current communication  port : COM1");
  EXPECT_SCREEN_ROW(s.screen(), 6, 1, "Switch off and on BXM-5 and run ARVIK again");
}

TEST_F(StartupTest, UnexpectedGreetingIsShown) {
  sim::Fault fault = sim::MakeFault(sim::FaultKind::UnknownReply, "e");
  fault.text = "** BELT DISABLE  ";
  bridge.faults().Add(fault);
  s.keys().At(100, platform::Key::Char(13));
  EXPECT_EQ(RunArvik(), 1);
  EXPECT_SCREEN_ROW(s.screen(), 2, 1, "Unexpected message : ** BELT DISABLE  ");
  // The label "Unexpected message : " takes 21 columns, so the reply starts in column 22. It is 17
  // characters long with its two trailing blanks, and these blink too.
  EXPECT_SCREEN_BLINK(s.screen(), 2, 22, 17);
  EXPECT_SCREEN_ROW(s.screen(), 4, 1, "F A T A L   E R R O R ");
}

TEST_F(StartupTest, DamagedByteWaitingBeforeTheGreetingEndsWithAScreen) {
  // Arrives at 1.0, during the banner, so it is already waiting when the program first turns to
  // the port.
  port->Send("xx", 1.0, true);  // line noise while the bridge was switched on
  s.keys().At(100, platform::Key::Char(13));
  EXPECT_EQ(RunArvik(), 1);
  EXPECT_TRUE(s.EndedByProgramEnd());
  EXPECT_GT(RowWith(s.screen(), "Receive error"), 0) << s.Dump();
  EXPECT_GT(RowWith(s.screen(), "Press any key to abort program"), 0);
}

// Ctrl+Q at a failure screen's prompt ends the program as the prompt's key does: a failure.
struct FailureScreenCase {
  const char* name;
  // A plain function pointer, so the lambdas below cannot capture anything. They are handed the
  // bridge and port of the running test instead.
  void (*spoil)(sim::Bridge& bridge, platform::SimulatedPort& port);
  const char* shown;
};
void PrintTo(const FailureScreenCase& c, std::ostream* os) {
  *os << c.name;
}

class CtrlQAtFailureScreen : public ShellScenario,
                             public ::testing::WithParamInterface<FailureScreenCase> {};

TEST_P(CtrlQAtFailureScreen, StillEndsWithStatusOne) {
  GetParam().spoil(bridge, *port);
  // Pressed at the prompt, where the status must stay 1; during the banner or on MAIN the same key
  // gives 0.
  s.keys().At(100, CtrlQ());
  EXPECT_EQ(RunArvik(), 1) << s.Dump();
  EXPECT_GT(RowWith(s.screen(), GetParam().shown), 0) << s.Dump();
}

// One case for each way to a failure screen: no reply, a wrong reply, a damaged byte and a missing
// file.
INSTANTIATE_TEST_SUITE_P(
    Startup, CtrlQAtFailureScreen,
    ::testing::Values(
        FailureScreenCase{"SilentBridge",
                          [](sim::Bridge& bridge, platform::SimulatedPort&) {
                            bridge.faults().Add(sim::MakeFault(sim::FaultKind::Silence, "e"));
                          },
                          "####  RS-232  COMMUNICATION  ERROR"},
        FailureScreenCase{"UnexpectedGreeting",
                          [](sim::Bridge& bridge, platform::SimulatedPort&) {
                            sim::Fault fault = sim::MakeFault(sim::FaultKind::UnknownReply, "e");
                            fault.text = "** BELT DISABLE  ";
                            bridge.faults().Add(fault);
                          },
                          "F A T A L   E R R O R"},
        FailureScreenCase{
            "DamagedByte",
            [](sim::Bridge&, platform::SimulatedPort& port) { port.Send("xx", 1.0, true); },
            "Receive error"},
        FailureScreenCase{"MissingFile",
                          [](sim::Bridge&, platform::SimulatedPort&) { std::remove("PAFA.SAV"); },
                          "MISSING FILE"}),
    [](const ::testing::TestParamInfo<FailureScreenCase>& info) { return info.param.name; });

// The chord leads from the banner straight to SERV, and the bridge is not greeted on the way, as
// the empty port shows.
TEST_F(StartupTest, ServiceChordDuringTheBannerOpensServ) {
  s.keys().At(1.0, platform::Key::Service());
  s.keys().When(1, 31, "SERV", CtrlQ());
  EXPECT_EQ(RunArvik(), 0);
  EXPECT_EQ(port->Written(), "");
}

struct FirmwareCase {
  int month, year;
  bool accepted;
};
void PrintTo(const FirmwareCase& c, std::ostream* os) {
  *os << "month " << c.month << " year " << c.year << (c.accepted ? ", accepted" : ", refused");
}

class FirmwareTest : public ShellScenario, public ::testing::WithParamInterface<FirmwareCase> {
 protected:
  // The bridge's date has to be known when the base class is built, so it is passed to the
  // constructor. Config is static because it runs before the object exists, and GetParam can be
  // called there because it is static as well.
  FirmwareTest() : ShellScenario(36000.0, Config()) {}
  static sim::BridgeConfig Config() {
    sim::BridgeConfig config;
    config.firmware_month = GetParam().month;
    config.firmware_year = GetParam().year;
    return config;
  }
};

TEST_P(FirmwareTest, DateWindow) {
  // An accepted date leads to MAIN, where Ctrl+Q ends the program; a refused one stops at a prompt
  // that needs a key.
  if (GetParam().accepted)
    s.keys().When(1, 31, "MAIN  ", CtrlQ());
  else
    s.keys().At(200, platform::Key::Char(13));
  const int code = RunArvik();
  const int row = RowWith(s.screen(), "BXM-5S EPROM version is not compatible");
  if (GetParam().accepted) {
    EXPECT_EQ(code, 0);
    EXPECT_EQ(row, 0);
  } else {
    EXPECT_EQ(code, 1);
    ASSERT_GT(row, 0) << s.Dump();
    EXPECT_SCREEN_ROW(s.screen(), row + 1, 1,
                      "For instruments sold before year 2001 use ARVIK ver.3.1 or lower");
    // The program stops after these three commands, so a refused instrument receives nothing
    // further.
    EXPECT_EQ(port->Written(), "eXV");
  }
}

// The year has two digits. 12/0 and 12/74 are accepted, while the months next to them on the
// outside, 11/0 and 1/75, are refused, which fixes both ends of the window.
INSTANTIATE_TEST_SUITE_P(Startup, FirmwareTest,
                         ::testing::Values(FirmwareCase{12, 0, true}, FirmwareCase{11, 0, false},
                                           FirmwareCase{12, 74, true}, FirmwareCase{1, 75, false}));

}  // namespace
}  // namespace arvik_test
