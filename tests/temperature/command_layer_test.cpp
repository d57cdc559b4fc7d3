// The command layer: time-outs per exchange, the classification of replies, re-sends after
// receive errors, the re-zeroing and the run log.

#include <gtest/gtest.h>

#include <regex>

#include "link/temperature_link.h"
#include "temperature/heater.h"
#include "temperature/sensor.h"
#include "temperature_fixture.h"

namespace temperature_test {
namespace {

using temperature::TemperatureProgram;
using temperature::TEVIK_VARIANT;
using temperature::TEVIKL_VARIANT;

// A line of the run log: date and time of the clock, then the event text.
::testing::AssertionResult IsLogLine(const std::string& line, const std::string& text) {
  static const std::regex form("12-2[78]-2026 \\d\\d:\\d\\d:\\d\\d(.*)\r\n");
  std::smatch m;
  if (!std::regex_match(line, m, form)) return ::testing::AssertionFailure() << "form: " << line;
  if (m[1] != text) return ::testing::AssertionFailure() << "text: '" << m[1] << "'";
  return ::testing::AssertionSuccess();
}

std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < log.size()) {
    const std::size_t end = log.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(log.substr(at, end + 2 - at));
    at = end + 2;
  }
  return lines;
}

class LayerTest : public TemperatureTest, public ::testing::WithParamInterface<bool> {
 protected:
  LayerTest() : TemperatureTest(GetParam() ? TEVIKL_VARIANT : TEVIK_VARIANT) {}
  bool Tevikl() const { return GetParam(); }
  void AnswerKeyLater() { s.keys().At(s.clock().Now() + 1000, platform::Key::Char(13)); }
};

INSTANTIATE_TEST_SUITE_P(Programs, LayerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tevikl" : "Tevik"; });

// Each exchange with its time-out: a reply a little inside it is taken, one a little outside
// ends the program on "No message received" with its log line.
TEST_P(LayerTest, TimeOutOfEachExchange) {
  struct Case {
    std::string name;
    std::string command;  // as the device sees it
    float tevikl_s, tevik_s;
    std::string logged;  // CurrentCommand named by the log line
    std::function<void(TemperatureProgram&)> exchange;
  };
  const std::vector<Case> cases = {
      {"B", "B", 20, 20, "B", [](TemperatureProgram& p) { p.link.SendCommand("B"); }},
      {"Z", "Z", 20, 20, "Z", [](TemperatureProgram& p) { p.link.SendCommand("Z"); }},
      {"#", "#", 20, 20, "#", [](TemperatureProgram& p) { p.link.SendCommand("#"); }},
      {"u", "u", 5, 15, "u", [](TemperatureProgram& p) { p.link.SendCommand("u"); }},
      {"C", "C", 5, 15, "C", [](TemperatureProgram& p) { p.link.SendCommand("C"); }},
      {"XC0", "XC0", 5, 15, "XC0", [](TemperatureProgram& p) { p.link.SendCommand("XC0"); }},
      {"T", "T", 5, 15, "T", [](TemperatureProgram& p) { temperature::ReadTemperature(p); }},
      {"H power", "0123", 10, 15, "H",
       [](TemperatureProgram& p) {
         p.link.SendHeaterExchange("0123", p.variant.heater_timeout_s, false);
       }},
      {"H 0000", "0000", 20, 20, "H", [](TemperatureProgram& p) { SwitchHeatingOff(p); }},
  };
  for (const auto& c : cases) {
    const float limit = Tevikl() ? c.tevikl_s : c.tevik_s;
    for (const bool in_time : {true, false}) {
      SCOPED_TRACE(c.name + (in_time ? " in time" : " late"));
      std::filesystem::remove(std::string(variant_.run_log_name));
      const std::string reply = c.command == "T" ? TemperatureReply(25) : Line("** STOP");
      bridge.Answer(c.command, {{reply, in_time ? limit - 0.2 : limit + 0.1}});
      bool returned = false;
      AnswerKeyLater();
      const int code = RunLayer([&](TemperatureProgram& p) {
        c.exchange(p);
        returned = true;
      });
      if (in_time) {
        EXPECT_TRUE(returned) << s.Dump();
        EXPECT_EQ(RunLog(), "");
        s.keys().At(s.clock().Now() + 1, platform::Key::Char(13));  // the unused key
        continue;
      }
      EXPECT_EQ(code, 1);
      EXPECT_FALSE(returned);
      EXPECT_SCREEN_ROW(s.screen(), 1, 1, "No message received");
      EXPECT_SCREEN_ROW(s.screen(), 2, 1, "F A T A L  E R R O R ");
      EXPECT_SCREEN_ROW(s.screen(), 1, 55, "< CR > abort program");
      const auto lines = LogLines(RunLog());
      ASSERT_EQ(lines.size(), 1u) << RunLog();
      EXPECT_TRUE(IsLogLine(lines[0], " No message received for Cmd " + c.logged));
    }
  }
}

// The classification is a substring search in the status list, then the first character.
TEST_P(LayerTest, ClassificationOfReplies) {
  struct Case {
    std::string bytes;
    bool acknowledged;
    std::string row1;  // from column 1 after the exchange
  };
  const std::vector<Case> cases = {
      {"\r\n", true, ""},
      {"\n", true, ""},  // a lone LF is an empty reply
      {Line("E"), true, ""},
      {Line("** LEVEL SET"), true, ""},
      {Line("RANGE ** BELT"), true, ""},
      {"** STOP" + std::string(20, ' ') + "\r\n", true, ""},  // longer than 19: accepted
      {"** AUTO RANGE ** MANUAL RANGE AND MORE THAN NINETEEN\r\n", false,
       "Illegal message : ** AUTO RANGE ** MANUAL RANGE AND MO"},
      {Line("E5"), false, "E5"},
      {Line("?? NOISE"), false, "Illegal message : ?? NOISE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    bridge.Answer("u", {{c.bytes, 0.1}});
    bridge.Answer("0000", {{Line("** TQ-5 READY"), 0.2}});
    const std::size_t before = Commands().size();
    bool returned = false;
    AnswerKeyLater();
    RunLayer([&](TemperatureProgram& p) {
      p.link.SendCommand("u");
      returned = true;
    });
    EXPECT_EQ(returned, c.acknowledged);
    if (!c.acknowledged) {
      EXPECT_SCREEN_ROW(s.screen(), 1, 1, c.row1);
      // An error reply of the unit switches the heating off before the end; nothing else does.
      const std::vector<std::string> sent(Commands().begin() + before, Commands().end());
      const bool heating_off = c.row1 == "E5";
      EXPECT_EQ(sent.size(), heating_off ? 3u : 1u);
      if (heating_off) {
        EXPECT_EQ(sent[2], "0000");
      }
    } else {
      s.keys().At(s.clock().Now() + 1, platform::Key::Char(13));
    }
  }
}

TEST_P(LayerTest, IllegalMessageIsLoggedByTevikOnly) {
  bridge.Answer("R", {{Line("?? BAD REPLY"), 0.1}});
  AnswerKeyLater();
  EXPECT_EQ(RunLayer([](TemperatureProgram& p) { p.link.SendCommand("R"); }), 1);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "Illegal message : ?? BAD REPLY     ");
  EXPECT_SCREEN_ROW(s.screen(), 2, 1, "F A T A L  E R R O R ");
  EXPECT_EQ(RunLog(), Tevikl() ? "" : "Illegal message : ?? BAD REPLY     \r\n");
}

// Receive errors: TEVIKL tolerates five in the whole run, TEVIK five since the last
// SendCommand; the direct "T" exchange shares the count.
TEST_P(LayerTest, ReSendsCountedPerRunOrPerCommand) {
  const std::vector<ReplyPiece> damaged = {{Line("** STOP"), 0.1, true}};
  const std::vector<ReplyPiece> good = {{Line("** STOP"), 0.1}};
  bridge.AnswerEach("u", {damaged, damaged, damaged, good});
  bridge.AnswerEach("T", {{{TemperatureReply(20), 0.1, true}},
                          {{TemperatureReply(20), 0.1, true}},
                          {{TemperatureReply(20), 0.1, true}},
                          {{TemperatureReply(20), 0.1}}});
  bridge.AnswerEach("R", {damaged, good});
  int stage = 0;
  AnswerKeyLater();
  const int code = RunLayer([&](TemperatureProgram& p) {
    p.link.SendCommand("u");  // three re-sends
    stage = 1;
    temperature::ReadTemperature(p);  // three more: the sixth ends TEVIKL and TEVIK
    stage = 2;
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(stage, 1);
  const auto lines = LogLines(RunLog());
  const std::vector<std::string> tail =
      Tevikl() ? std::vector<std::string>{" Execution failed"}
               : std::vector<std::string>{" Execution failed", "", " Execution Error"};
  ASSERT_EQ(lines.size(), 6 + tail.size()) << RunLog();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(IsLogLine(lines[i], " -> New Cmd u"));
  for (int i = 3; i < 6; ++i) EXPECT_TRUE(IsLogLine(lines[i], " -> New Cmd T"));
  EXPECT_TRUE(IsLogLine(lines[6], " Execution failed"));
  if (!Tevikl()) {
    // The reply as far as it had come when the damaged byte (its LF) arrived.
    const std::string partial = TemperatureReply(20);
    EXPECT_EQ(lines[7], partial.substr(0, partial.size() - 1) + "\r\n");
    EXPECT_TRUE(IsLogLine(lines[8], " Execution Error"));
    EXPECT_SCREEN_ROW(s.screen(), 3, 1, "Execution Error");
  } else {
    EXPECT_SCREEN_ROW(s.screen(), 3, 1, "F A T A L  E R R O R ");
  }
}

TEST_P(LayerTest, TevikStartsTheCountAgainAtEverySendCommand) {
  const std::vector<ReplyPiece> damaged = {{Line("** STOP"), 0.1, true}};
  const std::vector<ReplyPiece> good = {{Line("** STOP"), 0.1}};
  bridge.AnswerEach("u", {damaged, damaged, damaged, good});
  bridge.AnswerEach("R", {damaged, damaged, damaged, good});
  int done = 0;
  AnswerKeyLater();
  RunLayer([&](TemperatureProgram& p) {
    p.link.SendCommand("u");
    ++done;
    p.link.SendCommand("R");
    ++done;
  });
  EXPECT_EQ(done, Tevikl() ? 1 : 2);
  const std::vector<std::string> sent = Commands();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "R"), Tevikl() ? 3 : 4);
}

TEST_P(LayerTest, BulkRetryStopsTheBridgeAndPausesFiveSeconds) {
  bridge.AnswerEach("B", {{{Line("** STOP"), 0.1, true}}, {{Line("** STOP"), 0.1}}});
  bridge.AnswerEach("u", {{{Line("** STOP"), 0.1, true}}, {{Line("** STOP"), 0.1}}});
  bool returned = false;
  AnswerKeyLater();
  RunLayer([&](TemperatureProgram& p) {
    p.link.SendCommand("B");
    p.link.SendCommand("u");
    returned = true;
  });
  ASSERT_TRUE(returned) << s.Dump();
  const std::vector<std::string> expected = {"B", "S", "B", "u", "u"};
  ASSERT_EQ(Commands(), expected);
  const auto& t = bridge.times();
  EXPECT_GT(t[2] - t[1], 5.0);  // 4 s after "S", 1 s, the drain
  EXPECT_LT(t[2] - t[1], 5.3);
  EXPECT_GT(t[4] - t[3], 1.0);  // only the 1 s pause for other commands
  EXPECT_LT(t[4] - t[3], 1.4);
}

// A re-send of the heater command repeats the whole exchange: "H" alone would be taken by the
// unit as a new command without its power.
TEST_P(LayerTest, HeaterRetryRepeatsTheDigits) {
  bridge.AnswerEach("0123", {{{Line("** STOP"), 0.1, true}}, {{Line("** STOP"), 0.1}}});
  bool returned = false;
  AnswerKeyLater();
  RunLayer([&](TemperatureProgram& p) {
    p.link.SendHeaterExchange("0123", 10, true);
    returned = true;
  });
  ASSERT_TRUE(returned);
  const std::vector<std::string> expected = {"H", "0123", "H", "0123"};
  EXPECT_EQ(Commands(), expected);
  const auto& t = bridge.times();
  EXPECT_GE(t[3] - t[2], 0.5);
}

// A receive error while the answer to "XP1" is taken has no re-send: it counts as no answer.
TEST_P(LayerTest, ReceiveErrorInAFixedReplyIsNoAnswer) {
  bridge.Answer("XP1", {{"1", 0.2, true}});
  AnswerKeyLater();
  EXPECT_EQ(RunLayer([](TemperatureProgram& p) {
              p.link.Write("XP1");
              p.link.reply_timeout = 20;
              p.link.ReceiveFixedReply();
            }),
            1);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "No message received");
  EXPECT_EQ(RunLog(), "") << "the fixed reply's end writes no log line";
}

// A line that never ends is cut at a bound and treated as the time-out.
TEST_P(LayerTest, EndlessLineIsAnsweredAsTheTimeOut) {
  bridge.Answer("u", {{std::string(300, 'x'), 0.1}});
  AnswerKeyLater();
  EXPECT_EQ(RunLayer([](TemperatureProgram& p) { p.link.SendCommand("u"); }), 1);
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "No message received");
  // ColourFlag is set in the example settings: the failure text is in colour 13.
  EXPECT_SCREEN_ATTR(s.screen(), 1, 1, 19, platform::MakeAttr(13, 0));
  // Written byte for byte at 10:00:00: the bound is reached well within the first second.
  EXPECT_EQ(RunLog(), "12-27-2026 10:00:00 No message received for Cmd u\r\n");
  // It ends when the bound is reached, long before the 5 or 15 s.
  EXPECT_LT(s.clock().Now(), 1001);
}

// "E7 ZEROING ERROR": TEVIKL first tries once quietly, then with the warning; TEVIK warns at
// once. A zeroing that succeeds returns to the caller; one that fails switches the heating
// off and ends after the cool-down wait.
TEST_P(LayerTest, ReZeroingPaths) {
  const auto e7 = std::vector<ReplyPiece>{{Line("E7 ZEROING ERROR"), 0.5}};
  const auto end = std::vector<ReplyPiece>{{Line("** END OF ZEROING"), 2.0}};
  struct Case {
    std::string name;
    std::vector<std::vector<ReplyPiece>> answers;
    bool returns;
    int warnings;  // three-tone warnings given
  };
  const std::vector<Case> cases =
      Tevikl() ? std::vector<Case>{{"silent attempt", {e7, end}, true, 0},
                                   {"warned attempt", {e7, e7, end}, true, 1},
                                   {"failed", {e7, e7, e7}, false, 1}}
               : std::vector<Case>{{"warned attempt", {e7, end}, true, 1},
                                   {"failed", {e7, e7}, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bridge.AnswerEach("Z", c.answers);
    bridge.Answer("0000", {{Line("** TQ-5 READY"), 0.2}});
    s.sound().Clear();
    const std::size_t before = Commands().size();
    bool returned = false;
    s.keys().At(s.clock().Now() + 100, platform::Key::Char(13));
    int range_after = 0;
    const int code = RunLayer([&](TemperatureProgram& p) {
      p.current_temperature = 20;
      p.bulk.range = 3;
      p.link.SendCommand("Z");
      returned = true;
      range_after = p.bulk.range;
    });
    EXPECT_EQ(returned, c.returns);
    const std::vector<std::string> sent(Commands().begin() + before, Commands().end());
    int tones = 0;
    for (const auto& e : s.sound().events()) tones += e.hz == 1000;
    EXPECT_EQ(tones, 3 * c.warnings);
    if (c.returns) {
      EXPECT_EQ(range_after, 3) << "no bulk reading is made";
      EXPECT_EQ(sent.size(), c.answers.size());
      EXPECT_SCREEN_ROW(s.screen(), 1, 1, std::string(70, ' '));
      continue;
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(sent.back(), "0000") << "the heating is switched off";
    EXPECT_SCREEN_ROW(s.screen(), 1, 1, "E7 ZEROING ERROR");
    EXPECT_SCREEN_ROW(s.screen(), 1, 55, "< CR >  exit program");
  }
}

// A receive error while the re-zeroing's reply is awaited re-sends the command last stored,
// "B" here, with its stop and pause.
TEST_P(LayerTest, ReceiveErrorDuringReZeroingReSendsTheStoredCommand) {
  bridge.AnswerEach("B", {{{Line("E7 ZEROING ERROR"), 0.5}}, {{Line("** END OF ZEROING"), 0.5}}});
  bridge.AnswerEach("Z", {{{Line("** END OF ZEROING"), 0.5, true}}});
  bool returned = false;
  AnswerKeyLater();
  RunLayer([&](TemperatureProgram& p) {
    p.link.current_command = "B";
    p.link.SendCommand();
    returned = true;
  });
  EXPECT_TRUE(returned) << s.Dump();
  const std::vector<std::string> expected = {"B", "Z", "S", "B"};
  EXPECT_EQ(Commands(), expected);
  const auto lines = LogLines(RunLog());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(IsLogLine(lines[0], " -> New Cmd B"));
}

// After a failed re-zeroing the program waits while the unit is at 100 degrees or hotter.
TEST_P(LayerTest, CoolDownExitWaitsBelowOneHundredDegrees) {
  if (Tevikl()) GTEST_SKIP() << "a cryostat above 50 degrees ends the program at once";
  bridge.Answer("Z", {{Line("E7 ZEROING ERROR"), 0.5}});
  bridge.Answer("0000", {{Line("** TQ-5 READY"), 0.2}});
  bridge.AnswerEach("T", {{{TemperatureReply(130), 0.2}},
                          {{TemperatureReply(100.5), 0.2}},
                          {{TemperatureReply(99), 0.2}}});
  s.keys().When(1, 55, "< CR >  exit program", platform::Key::Char(13));
  const int code = RunLayer([&](TemperatureProgram& p) {
    p.current_temperature = 150;
    p.screen.SetViewport(1, 24);
    p.link.SendCommand("Z");
  });
  EXPECT_EQ(code, 1);
  const auto& sent = Commands();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "T"), 3) << "until a reading below 100";
  EXPECT_SCREEN_ROW(s.screen(), 1, 55, "< CR >  exit program");
  EXPECT_SCREEN_ROW(s.screen(), 2, 1, std::string(79, ' '));
}

class MidnightLayerTest : public TemperatureTest {
 protected:
  MidnightLayerTest() : TemperatureTest(TEVIKL_VARIANT, 86399.0) {}

  // Sent at 23:59:59; true when the reply after `delay` was taken.
  bool ReplyTaken(double delay) {
    bridge.Answer("u", {{Line("** STOP"), delay}});
    bool returned = false;
    s.keys().At(1000, platform::Key::Char(13));
    RunLayer([&](TemperatureProgram& p) {
      p.link.SendCommand("u");
      returned = true;
    });
    return returned;
  }
};

// Answered after midnight: the time-out is still 5 s, not a day.
TEST_F(MidnightLayerTest, ReplyAfterMidnightWithinTheTimeOutIsTaken) {
  EXPECT_TRUE(ReplyTaken(4.7));
}
TEST_F(MidnightLayerTest, ReplyAfterMidnightBeyondTheTimeOutIsMissing) {
  EXPECT_FALSE(ReplyTaken(5.2));
  EXPECT_SCREEN_ROW(s.screen(), 1, 1, "No message received");
}

}  // namespace
}  // namespace temperature_test
