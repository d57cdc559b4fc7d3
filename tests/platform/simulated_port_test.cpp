/*
 * Checks a simulated serial line on a virtual clock, so timing can be tested exactly without real
 * waiting. Bytes the program writes take one character time each to reach TestDevice::OnByte,
 * which may queue a reply on the same line; the reply's bytes then come back at the same pace.
 * Tests advance the clock by hand, or let Idle do it, and then ask the port what has arrived. A
 * port must be built on the device before device.line() is used.
 */
#include "platform/simulated_port.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime.h"
#include "platform/scripted_keys.h"

namespace platform {
namespace {

// Answers every byte `trigger` with `reply` after `delay`; records what it received and when.
class TestDevice : public SerialDevice {
 public:
  // No test calls this: building a SimulatedPort on the device has to do it, anew for each port.
  void Attach(SimulatedLine& line) override { line_ = &line; }
  void OnByte(uint8_t byte, double t) override {
    received.push_back({byte, t});
    // The reply is timed from t, when the byte got here: an A arriving at 2 * ct is answered from
    // 2 * ct + 0.01.
    if (byte == trigger) line_->Send(reply, t + delay, damage_reply);
    if (byte == 'S') line_->DropUnsent(t);
  }
  SimulatedLine& line() { return *line_; }

  struct Got {
    uint8_t byte;
    double t;
  };
  std::vector<Got> received;
  uint8_t trigger = 'A';
  std::string reply = "** ANISO\r\n";
  double delay = 0.01;
  bool damage_reply = false;

 private:
  SimulatedLine* line_ = nullptr;
};

class SimulatedPortTest : public ::testing::Test {
 protected:
  VirtualClock clock{86399.0};
  TestDevice device;
  const double ct = LINE_4800_8N1.CharTime();
};

TEST_F(SimulatedPortTest, CharacterTimeCountsEveryBit) {
  // Start bit, eight data bits and stop bit make 10; in 7E1 the parity bit takes the place of the
  // eighth data bit.
  EXPECT_DOUBLE_EQ(LINE_4800_8N1.CharTime(), 10.0 / 4800);
  EXPECT_DOUBLE_EQ(LINE_300_7E1.CharTime(), 10.0 / 300);
}

TEST_F(SimulatedPortTest, WrittenBytesReachTheDevicePaced) {
  SimulatedPort port(clock, device, LINE_4800_8N1);
  port.Write("XA");
  EXPECT_EQ(port.Written(), "XA");
  EXPECT_NEAR(port.NextArrivalTime(), ct, 1e-12);
  clock.AdvanceTo(1.5 * ct);
  port.Pump();
  ASSERT_EQ(device.received.size(), 1u);
  EXPECT_EQ(device.received[0].byte, 'X');
  EXPECT_NEAR(device.received[0].t, ct, 1e-12);
  clock.AdvanceTo(1.0);
  // The count must include a reply triggered within the time just skipped: A lands at 4.2 ms, and
  // its ten reply characters end at about 35 ms.
  EXPECT_EQ(port.Waiting(), 10u);
  ASSERT_EQ(device.received.size(), 2u);
  EXPECT_NEAR(device.received[1].t, 2 * ct, 1e-12);
  EXPECT_EQ(port.Read(100), "** ANISO\r\n");
  // A write after a pause starts when it is made, not when the line was last busy.
  port.Write("Q");
  clock.AdvanceTo(1.0 + ct);
  port.Pump();
  EXPECT_NEAR(device.received.back().t, 1.0 + ct, 1e-12);
}

TEST_F(SimulatedPortTest, DeviceBytesArriveOneCharacterTimeApart) {
  SimulatedPort port(clock, device, LINE_4800_8N1);
  device.line().Send("abc", 2.0);
  device.line().Send("d", 0.0);  // queued behind the others
  EXPECT_NEAR(device.line().QueueEnd(), 2.0 + 4 * ct, 1e-12);
  EXPECT_NEAR(port.NextArrivalTime(), 2.0 + ct, 1e-12);
  clock.AdvanceTo(2.0 + 2.5 * ct);
  EXPECT_EQ(port.Waiting(), 2u);
  EXPECT_EQ(port.Read(1), "a");
  clock.AdvanceTo(3.0);
  EXPECT_EQ(port.Read(10), "bcd");
  EXPECT_EQ(port.NextArrivalTime(), -1);
  // With nothing queued the end is the present, 3.0, not the 2.0083 at which d came in.
  EXPECT_NEAR(device.line().QueueEnd(), 3.0, 1e-12);
}

TEST_F(SimulatedPortTest, StopCutsABlockShortButNotTheByteOnTheLine) {
  SimulatedPort port(clock, device, LINE_4800_8N1);
  device.line().Send(std::string(100, 'w'), 0.0);
  clock.AdvanceTo(10.5 * ct);  // ten bytes arrived, the eleventh is on the line
  device.line().DropUnsent(clock.Now());
  clock.AdvanceTo(1.0);
  EXPECT_EQ(port.Waiting(), 11u);
  EXPECT_EQ(port.NextArrivalTime(), -1);
}

TEST_F(SimulatedPortTest, DamagedByteRaisesAtTheReadThatMeetsIt) {
  struct Case {
    LineSettings line;
    ReceiveErrorKind kind;
  };
  for (const Case& c : {Case{LINE_4800_8N1, ReceiveErrorKind::Framing},
                        Case{LINE_300_7E1, ReceiveErrorKind::Parity}}) {
    // Hides the fixture's clock so that each case starts again at 0, as the send times and the
    // advance to 1.0 assume.
    VirtualClock clock(0);
    SimulatedPort port(clock, device, c.line);
    device.line().Send("xyz", 0.0, true);
    device.line().Send("ok", 0.0);
    clock.AdvanceTo(1.0);
    EXPECT_EQ(port.Waiting(), 5u);
    EXPECT_EQ(port.Read(1), "x");
    try {
      // After the throw neither y nor z can be read again.
      port.Read(2);
      FAIL() << "no receive error";
    } catch (const SerialReceiveError& e) {
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_NE(std::string(e.what()).find("COM1 (simulated)"), std::string::npos);
    }
    EXPECT_EQ(port.Read(5), "ok");  // the bad byte was dropped, the rest stays
  }
}

TEST_F(SimulatedPortTest, FullReceiveBufferLosesBytesWithAnOverrun) {
  LineSettings line = LINE_4800_8N1;
  line.receive_buffer = 16;
  SimulatedPort port(clock, device, line);
  device.line().Send(std::string(20, 'b'), 0.0);
  clock.AdvanceTo(1.0);
  EXPECT_EQ(port.Waiting(), 16u);
  EXPECT_EQ(port.Read(15), std::string(15, 'b'));
  try {
    // Four of the 20 bytes found no room. The error comes only after 15 good bytes and takes the
    // sixteenth with it.
    port.Read(1);
    FAIL() << "no overrun";
  } catch (const SerialReceiveError& e) {
    EXPECT_EQ(e.kind(), ReceiveErrorKind::Overrun);
  }
  EXPECT_EQ(port.Waiting(), 0u);
}

TEST_F(SimulatedPortTest, DiscardDropsOnlyWhatHasArrived) {
  SimulatedPort port(clock, device, LINE_4800_8N1);
  device.line().Send("1234", 0.0);
  clock.AdvanceTo(2.5 * ct);
  port.DiscardInput();
  EXPECT_EQ(port.Waiting(), 0u);
  clock.AdvanceTo(1.0);
  EXPECT_EQ(port.Read(10), "34");
}

TEST_F(SimulatedPortTest, IdleWakesForBothDirectionsOfTheLine) {
  ScriptedKeys keys(clock);
  RecordingSound sound;
  Runtime rt(clock, keys, sound);
  SimulatedPort port(clock, device, LINE_4800_8N1);
  rt.WatchPort(port);
  bool arrived = false;
  rt.events().BindArrival(port, [&] {
    arrived = true;
    rt.events().SetArrivalEnabled(false);
  });
  rt.events().SetArrivalEnabled(true);
  port.Write("A");
  for (;;) {
    rt.events().PollEvents();
    if (arrived) break;
    // Idle must wake when A reaches the device, because only then is the reply queued; sleeping on
    // to 20.0 would fail the time check below.
    rt.Idle(20.0);
  }
  // "A" reached the device after one character, its reply's first byte one more later.
  EXPECT_NEAR(clock.Now(), ct + device.delay + ct, 1e-9);
  EXPECT_EQ(port.Waiting(), 1u);
  // Bytes arriving while nobody listens wake the wait but do not end it.
  keys.At(5.0, Key::Char('k'));
  EXPECT_EQ(WaitKey(rt), Key::Char('k'));
  EXPECT_EQ(port.Waiting(), device.reply.size());
}

}  // namespace
}  // namespace platform
