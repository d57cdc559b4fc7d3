/*
 * Checks how key presses and waiting serial bytes become either events with handlers or ordinary
 * keys in a buffer. A test queues presses in a fake key source; Events fetches them when it is
 * polled, and the state of each key decides whether its handler runs, the press is held, or it
 * goes to the buffer that Inkey reads. Handlers run inside PollEvents, so they can poll again or
 * leave by an exception, and the tests follow both through a shared log of names.
 */
#include "platform/events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_source.h"
#include "platform/outcomes.h"
#include "platform/serial_port.h"

namespace platform {
namespace {

// Keys pushed by the test arrive at the next poll.
class QueueKeys : public KeySource {
 public:
  std::optional<Key> NextKey() override {
    if (keys.empty()) return std::nullopt;
    Key key = keys.front();
    keys.pop_front();
    return key;
  }
  std::deque<Key> keys;
};

// A port whose input is a plain string set by the test. Bytes keep waiting until they are read or
// discarded, which is what keeps an arrival event pending.
class BytesPort : public SerialPort {
 public:
  void Write(std::string_view) override {}
  std::size_t Waiting() override { return bytes.size(); }
  std::string Read(std::size_t n) override {
    // A count beyond the end takes what there is; substr and erase both stop at the end of the
    // string.
    std::string taken = bytes.substr(0, n);
    bytes.erase(0, n);
    return taken;
  }
  void DiscardInput() override { bytes.clear(); }
  std::string Name() const override { return "test"; }
  std::string bytes;
};

class EventsTest : public ::testing::Test {
 protected:
  // Binds F`key` to a handler that logs its name, enabled.
  void Arm(int key, const std::string& name) {
    // The name is captured by copy because the handler runs long after Arm has returned.
    events.Bind(key, [this, name] { log.push_back(name); });
    events.SetState(key, KeyState::Enabled);
  }
  void Press(Key key) { keys.keys.push_back(key); }

  // Must stay declared before events, which is constructed from it.
  QueueKeys keys;
  Events events{keys};
  std::vector<std::string> log;
};

TEST_F(EventsTest, EnabledPressRunsAtTheNextPollOnly) {
  Arm(3, "F3");
  EXPECT_FALSE(events.PollEvents());
  Press(Key::Function(3));
  // Pressing only queues the key; nothing runs before the poll.
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(events.PollEvents());
  EXPECT_EQ(log, std::vector<std::string>{"F3"});
  EXPECT_FALSE(events.PollEvents());
  EXPECT_FALSE(events.KeyWaiting());  // the press was an event, not a key
}

TEST_F(EventsTest, DisabledPressGoesToTheKeyBufferAsAnExtendedKey) {
  events.Bind(2, [this] { log.push_back("F2"); });
  events.SetState(2, KeyState::Disabled);
  Press(Key::Function(2));
  Press(Key::Char('y'));
  // No event ran, but the poll may fetch both presses; they must still come out in the order
  // typed.
  EXPECT_FALSE(events.PollEvents());
  std::optional<Key> key = events.Inkey();
  ASSERT_TRUE(key);
  // A function key reads as two characters, NUL and a code; F1 is 59, so F2 is 60. The string is
  // built from a list because a literal would end at the NUL.
  EXPECT_EQ(key->Text(), std::string({'\0', char(60)}));
  EXPECT_EQ(events.Inkey(), Key::Char('y'));
  EXPECT_EQ(events.Inkey(), std::nullopt);
  EXPECT_TRUE(log.empty());
}

// Enabling alone does not claim a key: without a handler the press would otherwise be lost.
TEST_F(EventsTest, EnabledKeyWithoutHandlerIsAnOrdinaryKey) {
  events.SetState(5, KeyState::Enabled);
  Press(Key::Function(5));
  EXPECT_FALSE(events.PollEvents());
  EXPECT_EQ(events.Inkey(), Key::Function(5));
}

TEST_F(EventsTest, SuspendedPressIsHeldAndRunsOnceEnabled) {
  Arm(1, "F1");
  events.SetState(1, KeyState::Suspended);
  Press(Key::Function(1));
  Press(Key::Function(1));  // a second press while held is the same event
  EXPECT_FALSE(events.PollEvents());
  // A held press is kept apart from the key buffer, so a reader of keys does not see it.
  EXPECT_FALSE(events.KeyWaiting());
  events.SetState(1, KeyState::Enabled);
  EXPECT_TRUE(events.PollEvents());
  EXPECT_FALSE(events.PollEvents());
  EXPECT_EQ(log, std::vector<std::string>{"F1"});
}

TEST_F(EventsTest, DisablingOrDroppingForgetsAHeldPress) {
  Arm(1, "F1");
  Arm(2, "F2");
  events.SetState(1, KeyState::Suspended);
  events.SetState(2, KeyState::Suspended);
  Press(Key::Function(1));
  Press(Key::Function(2));
  // This poll takes the presses out of the source while both keys are suspended, so that there is
  // something held to forget.
  events.PollEvents();
  // Key 1 loses its press by being disabled, key 2 by DropPending while still suspended. Enabling
  // them afterwards must bring neither back.
  events.SetState(1, KeyState::Disabled);
  events.DropPending(2);
  events.SetState(1, KeyState::Enabled);
  events.SetState(2, KeyState::Enabled);
  EXPECT_FALSE(events.PollEvents());
  EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, HandlerHoldsItsOwnKeyAndOtherKeysNest) {
  // F1 runs a long job that polls; F8 (stop) interrupts it; a second F1 waits until F1 ends.
  events.Bind(1, [this] {
    log.push_back("F1 start");
    Press(Key::Function(1));
    Press(Key::Function(8));
    // The inner poll runs F8 at once but holds F1, whose handler is still running. Without that,
    // F1 would start itself again without end.
    while (events.PollEvents()) {
    }
    log.push_back("F1 end");
  });
  events.SetState(1, KeyState::Enabled);
  Arm(8, "F8");
  Press(Key::Function(1));
  EXPECT_TRUE(events.PollEvents());
  EXPECT_EQ(log, (std::vector<std::string>{"F1 start", "F8", "F1 end"}));
  // The press of F1 made during F1 runs now, once.
  log.clear();
  // With the source empty, the F1 that runs next can only be the press held by Events.
  keys.keys.clear();
  // The held press runs the handler bound at the time it runs, not the one bound when the key was
  // pressed.
  events.Bind(1, [this] { log.push_back("F1 again"); });
  EXPECT_TRUE(events.PollEvents());
  EXPECT_FALSE(events.PollEvents());
  EXPECT_EQ(log, std::vector<std::string>{"F1 again"});
}

TEST_F(EventsTest, OutcomesPropagateAndLeaveTheKeyFree) {
  events.Bind(4, [] { throw SwitchScreen{2}; });
  events.SetState(4, KeyState::Enabled);
  events.Bind(9, [this] {
    Press(Key::Function(4));
    events.PollEvents();  // F4 unwinds through this handler too
    log.push_back("not reached");
  });
  events.SetState(9, KeyState::Enabled);
  Press(Key::Function(9));
  // The exception from F4 crosses two polls and the F9 handler before it arrives here.
  EXPECT_THROW(events.PollEvents(), SwitchScreen);
  EXPECT_TRUE(log.empty());
  // Both running marks were restored on the way out: both keys run again.
  events.Bind(9, [this] { log.push_back("F9"); });
  Press(Key::Function(9));
  EXPECT_TRUE(events.PollEvents());
  // A second throw proves that F4 was not left marked as running; a key so marked would be held
  // and nothing would be thrown.
  Press(Key::Function(4));
  EXPECT_THROW(events.PollEvents(), SwitchScreen);
  EXPECT_EQ(log, std::vector<std::string>{"F9"});
}

TEST_F(EventsTest, SimultaneousEventsRunInTheDocumentedOrder) {
  BytesPort port;
  port.bytes = "x";
  events.BindArrival(port, [this] {
    log.push_back("arrival");
    // The handler leaves the byte unread, so without this the polling loop below would never end.
    events.SetArrivalEnabled(false);
  });
  events.SetArrivalEnabled(true);
  events.BindCtrlQ([this] { log.push_back("ctrl+q"); });
  events.SetCtrlQState(KeyState::Enabled);
  events.BindServiceChord([this] { log.push_back("service"); });
  events.SetServiceChordState(KeyState::Enabled);
  Arm(1, "F1");
  Arm(7, "F7");
  // Pressed in a different order from the one expected: Ctrl+Q comes last and runs first, and the
  // service chord overtakes F7. The byte was there before the presses and is handled last.
  Press(Key::Function(7));
  Press(Key::Service());
  Press(Key::Function(1));
  Press(Key::Char(CHAR_CTRL_Q));
  while (events.PollEvents()) {
  }
  EXPECT_EQ(log, (std::vector<std::string>{"ctrl+q", "service", "F7", "F1", "arrival"}));
}

TEST_F(EventsTest, ProgramKeysGoToTheBufferWhenTheirEventIsOff) {
  events.BindCtrlQ([this] { log.push_back("ctrl+q"); });
  events.BindServiceChord([this] { log.push_back("service"); });
  // Both have handlers, but their states were never set, so the presses count as ordinary keys.
  Press(Key::Char(CHAR_CTRL_Q));
  Press(Key::Service());
  EXPECT_FALSE(events.PollEvents());
  EXPECT_EQ(events.Inkey(), Key::Char(CHAR_CTRL_Q));
  EXPECT_EQ(events.Inkey(), Key::Service());
  events.SetCtrlQState(KeyState::Enabled);
  Press(Key::Char(CHAR_CTRL_Q));
  EXPECT_THROW(
      {
        events.BindCtrlQ([] { throw ProgramEnd{0}; });
        events.PollEvents();
      },
      ProgramEnd);
}

TEST_F(EventsTest, ArrivalIsPendingWhileEnabledAndBytesWait) {
  BytesPort port;
  int runs = 0;
  events.BindArrival(port, [&] { ++runs; });
  events.SetArrivalEnabled(true);
  EXPECT_FALSE(events.PollEvents());  // nothing waiting
  port.bytes = "ab";
  events.SetArrivalEnabled(false);
  // Pending needs both the enabled event and a waiting byte. Switching the event off does not
  // discard the bytes, so it is pending again once enabled.
  EXPECT_FALSE(events.EventPending());
  events.SetArrivalEnabled(true);
  EXPECT_TRUE(events.EventPending());
  EXPECT_TRUE(events.PollEvents());
  EXPECT_TRUE(events.PollEvents());  // still pending: the handler left the bytes waiting
  port.Read(2);
  EXPECT_FALSE(events.PollEvents());
  EXPECT_EQ(runs, 2);
}

TEST_F(EventsTest, ActivityTellsOfKeysAndEventsSinceTheLastLook) {
  Arm(2, "F2");
  EXPECT_FALSE(events.TakeActivity());
  Press(Key::Char('a'));
  // The look itself fetches from the source, since no poll came before it. It also clears the
  // mark, so the next look finds nothing new.
  EXPECT_TRUE(events.TakeActivity());
  EXPECT_FALSE(events.TakeActivity());
  EXPECT_TRUE(events.KeyWaiting());  // the key is still there
  Press(Key::Function(2));
  events.PollEvents();
  // A press that ran as an event counts as activity too, although it never reached the key buffer.
  EXPECT_TRUE(events.TakeActivity());
  events.FlushKeys();
  EXPECT_FALSE(events.KeyWaiting());
}

TEST_F(EventsTest, KeyNumbersOutsideOneToTenAreRefused) {
  // 0 and 11 are the nearest numbers on either side of the valid range.
  EXPECT_THROW(events.SetState(0, KeyState::Enabled), std::out_of_range);
  EXPECT_THROW(events.Bind(11, [] {}), std::out_of_range);
}

}  // namespace
}  // namespace platform
