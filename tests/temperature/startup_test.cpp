// Start-up of both programs to the parameter-menu stage, and each way it fails before there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "temperature_fixture.h"

namespace temperature_test {
namespace {

using temperature::TEVIK_VARIANT;
using temperature::TEVIKL_VARIANT;

class TeviklStartUp : public TemperatureTest {
 protected:
  TeviklStartUp() : TemperatureTest(TEVIKL_VARIANT) {}
};
class TevikStartUp : public TemperatureTest {
 protected:
  TevikStartUp() : TemperatureTest(TEVIK_VARIANT) {}
};

TEST_F(TeviklStartUp, ReachesTheMenuStageThroughEveryInitialisationStep) {
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(reached_menu) << s.Dump();
  EXPECT_EQ(opened_port, "COM1");
  EXPECT_EQ(opened_line.baud, 4800);
  EXPECT_EQ(opened_line.parity, 'N');
  EXPECT_EQ(opened_line.data_bits, 8);
  EXPECT_EQ(opened_line.receive_buffer, 4096u);
  const std::vector<std::string> expected = {"t",   "u", "R",    "XC0", "Z", "Y",
                                             "XP1", "H", "0000", "T",   "C", "C"};
  EXPECT_EQ(Commands(), expected);
  EXPECT_NEAR(menu_temperature, 20.0f, 0.05f);
  // The run log exists and holds nothing: nothing went wrong.
  EXPECT_TRUE(std::filesystem::exists("TEVIKL.LOG"));
  EXPECT_EQ(RunLog(), "");
}

TEST_F(TevikStartUp, ReachesTheMenuStageThroughEveryInitialisationStep) {
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(reached_menu) << s.Dump();
  EXPECT_EQ(s.ExitNote(), "");
  const std::vector<std::string> expected = {"t", "u", "R", "Z", "XC1", "Y", "#", "T", "C", "C"};
  EXPECT_EQ(Commands(), expected);
  EXPECT_TRUE(std::filesystem::exists("TEVIK.LOG"));
}

// No file, or one whose first record cannot be read.
TEST_F(TeviklStartUp, MissingSettingsFileEndsBeforeAnyPortIsOpened) {
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty file" : "no file");
    std::filesystem::remove("TEVIKL.SAV");
    if (empty) harness::WriteBytes("TEVIKL.SAV", "");
    s.keys().At(s.clock().Now() + 100, platform::Key::Char(13));
    port = nullptr;
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(port, nullptr);
    EXPECT_SCREEN_ROW(s.screen(), 1, 1, "####  MISSING FILE  TEVIKL.SAV");
    EXPECT_SCREEN_ROW(s.screen(), 1, 55, "< CR > abort program");
    EXPECT_SCREEN_BLINK(s.screen(), 1, 1, 30);
    EXPECT_FALSE(std::filesystem::exists("TEVIKL.LOG"));
    // Standard error names the directory the program looked in.
    EXPECT_EQ(s.ExitNote(), "TEVIKL.SAV not found in " + std::filesystem::current_path().string() +
                                " (TEVIKL runs in a laboratory directory holding TEVIKL.SAV and "
                                "tmsre.fon)");
  }
}

// A file shared with the older programs holds only 13 items; one edited by hand may hold a
// word where a number belongs. Neither is used: the screen names the item.
TEST_F(TeviklStartUp, ShortOrDamagedSettingsFileNamesTheItemBeforeThePortOpens) {
  struct Case {
    std::string bytes;
    std::string detail;
  };
  const std::string whole = harness::ReadBytes("TEVIKL.SAV");
  std::string word = whole;
  word.replace(50 * 9, 9, "twelve   ");  // item 10 (sensor A)
  const std::vector<Case> cases = {
      {whole.substr(0, 13 * 50), "Item 14 (range scale constant) is missing."},
      {word, "Item 10 (sensor A) is not a number."},
      {whole.substr(0, 30) + "\n" + whole.substr(50), "Line 1 does not end at byte 50"},
  };
  for (const auto& c : cases) {
    harness::WriteBytes("TEVIKL.SAV", c.bytes);
    s.keys().At(s.clock().Now() + 100, platform::Key::Char(13));
    port = nullptr;
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(port, nullptr);
    EXPECT_SCREEN_ROW(s.screen(), 1, 1, "####  DAMAGED FILE  TEVIKL.SAV");
    EXPECT_SCREEN_ROW(s.screen(), 3, 1, c.detail);
    EXPECT_EQ(harness::ReadBytes("TEVIKL.SAV"), c.bytes) << "the file is left as it was";
  }
}

TEST_F(TeviklStartUp, GreetingWhoseLineEndsLateGivesTheRs232Screen) {
  bridge.Answer("t", {{"** BELT DISABLE  \r", 0.1}, {"\n", 3.1}});
  s.keys().At(100, platform::Key::Char(13));
  EXPECT_EQ(Run(), 1);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "####  RS-232  COMMUNICATION  ERROR");
  EXPECT_SCREEN_ROW(s.screen(), 2, 1, "Current communication  port : COM1");
  EXPECT_SCREEN_ROW(s.screen(), 3, 1, "For change edit the file TEVIKL.SAV");
  EXPECT_SCREEN_ROW(s.screen(), 5, 1, "Check serial channel connection");
  EXPECT_SCREEN_ROW(s.screen(), 6, 1, "Switch off and on the BXM-5 and run TEVIKL program again");
  EXPECT_EQ(Commands(), std::vector<std::string>{"t"});
}

// Ctrl+Q stays live at "< CR > abort program"; a program that ended on a failure screen still
// reports the failure in its exit status, whichever key ended it.
TEST_F(TeviklStartUp, CtrlQAtAFailureScreenStillEndsWithStatusOne) {
  bridge.Answer("t", {});  // the bridge stays silent
  s.keys().When(1, 55, "< CR > abort program", platform::Key::Char(17));
  EXPECT_EQ(Run(), 1);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "####  RS-232  COMMUNICATION  ERROR");
}

TEST_F(TeviklStartUp, GreetingWhoseLineEndsWithinThreeSecondsPasses) {
  bridge.Answer("t", {{"** BELT DISABLE  \r", 0.1}, {"\n", 2.8}});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(reached_menu);
}

class TevikMidnight : public TemperatureTest {
 protected:
  // The greeting is written about 2.2 s after the start, 0.5 s before midnight.
  TevikMidnight() : TemperatureTest(TEVIK_VARIANT, 86400.0 - 2.7) {}
};

TEST_F(TevikMidnight, GreetingStartedBeforeMidnightStillTimesOutAfterThreeSeconds) {
  bridge.Answer("t", {{"** BELT DISABLE  \r", 0.1}, {"\n", 3.1}});
  s.keys().At(100, platform::Key::Char(13));
  EXPECT_EQ(Run(), 1);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "####  RS-232  COMMUNICATION  ERROR");
  EXPECT_SCREEN_ROW(s.screen(), 3, 1, "For change edit the file TEVIK.SAV");
  EXPECT_SCREEN_ROW(s.screen(), 6, 1, "Switch off and on the BXM-5 and run TEVIK program again");
}

TEST_F(TevikMidnight, GreetingAnsweredAfterMidnightInTimePasses) {
  bridge.Answer("t", {{"** BELT DISABLE  \r", 0.1}, {"\n", 2.9}});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(reached_menu);
}

TEST_F(TevikStartUp, UnexpectedGreetingShowsTheReplyBlinking) {
  struct Case {
    std::string reply;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"** BELT ENABLE    \r\n", "** BELT ENABLE   "},
      {"** BELT DISABLE\r\n", "** BELT DISABLE  "},  // CR LF inside the 17 shown as blanks
  };
  for (const auto& c : cases) {
    bridge.Answer("t", {{c.reply, 0.1}});
    s.keys().At(s.clock().Now() + 100, platform::Key::Char(13));
    EXPECT_EQ(Run(), 1);
    EXPECT_SCREEN_ROW(s.screen(), 2, 1, "Unexpected message : " + c.shown);
    EXPECT_SCREEN_BLINK(s.screen(), 2, 22, 17);
    EXPECT_SCREEN_ROW(s.screen(), 4, 1, "Switch off and on BXM-5 and run TEVIK program again");
  }
}

TEST_F(TevikStartUp, LongerGreetingIsJudgedByItsFirstSeventeenCharacters) {
  bridge.Answer("t", {{"** BELT DISABLE  AND MORE\r\n", 0.1}});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(reached_menu);
}

TEST_F(TevikStartUp, CtrlQDuringTheBannerEndsWithNothingSent) {
  s.keys().At(1.0, platform::Key::Char(platform::CHAR_CTRL_Q));
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(port, nullptr) << "the port was open";
  EXPECT_TRUE(Commands().empty());
  EXPECT_FALSE(reached_menu);
}

TEST_F(TevikStartUp, PortNumberUsesItsLastDigit) {
  std::string bytes = harness::ReadBytes("TEVIK.SAV");
  bytes.replace(0, 3, " 12");
  harness::WriteBytes("TEVIK.SAV", bytes);
  Run();
  EXPECT_EQ(opened_port, "COM2");
}

TEST_F(TevikStartUp, PortNumberWithoutACom1OrCom2DigitIsRefused) {
  std::string bytes = harness::ReadBytes("TEVIK.SAV");
  bytes.replace(0, 3, " 3 ");
  harness::WriteBytes("TEVIK.SAV", bytes);
  s.keys().At(100, platform::Key::Char(13));
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(port, nullptr);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "####  RS-232  PORT  ERROR");
}

// The host port named by COM1: a device that cannot be opened is named on the port-error
// screen with the reason, and nothing else is tried.
TEST_F(TevikStartUp, DeviceThatCannotBeOpenedIsNamedWithTheReason) {
  const std::string device = "no-such-tty";  // in the test's own directory
  const char* before = std::getenv("COM1");
  const std::string kept = before ? before : "";
  ::setenv("COM1", device.c_str(), 1);
  s.keys().At(100, platform::Key::Char(13));
  std::unique_ptr<platform::SerialPort> host;
  const int code = s.Run([&](platform::Runtime& rt) {
    temperature::TemperatureProgram program(
        rt, TEVIK_VARIANT,
        [&](const std::string& com_name,
            const platform::LineSettings& line) -> platform::SerialPort& {
          host = platform::OpenHostPort(com_name, line);
          return *host;
        });
    temperature::RunTemperatureProgram(program);
  });
  if (before) {
    ::setenv("COM1", kept.c_str(), 1);
  } else {
    ::unsetenv("COM1");
  }
  EXPECT_EQ(code, 1);
  EXPECT_EQ(host, nullptr);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "####  RS-232  PORT  ERROR");
  EXPECT_SCREEN_ROW(s.screen(), 2, 1, "Current communication  port : COM1");
  EXPECT_SCREEN_ROW(s.screen(), 3, 1, "Device no-such-tty cannot be opened: ");
  // The reason follows on the same line (it wraps at column 80).
  EXPECT_NE(s.screen().RowText(s.screen().ShownPage(), 3).find(": No such fi"), std::string::npos)
      << s.Dump();
}

}  // namespace
}  // namespace temperature_test
