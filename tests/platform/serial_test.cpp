/*
 * Checks the serial port and the parts it rests on: decoding of marked input, the mapping of COM
 * names to device paths, and the errors on opening. The PtyTest cases open the slave side of a
 * pseudo-terminal through OpenHostPort, while the test acts as the device on the master side and
 * inspects the line settings through a slave descriptor of its own. Bytes received pass through
 * the decoder, and a damaged character or a full buffer comes out as a SerialReceiveError from the
 * Read that reaches it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/marked_input.h"
#include "platform/runtime.h"
#include "platform/serial_port.h"

namespace platform {
namespace {

TEST(MarkedInputTest, DecodesMarksAlsoWhenSplitAcrossReads) {
  using E = ReceiveErrorKind;
  struct Case {
    // One Feed call per string, so that a mark can be split at different places.
    std::vector<std::string> reads;
    std::vector<DecodedByte> bytes;
  };
  const Case cases[] = {
      {{"ab"}, {{'a', {}}, {'b', {}}}},
      {{std::string("\xff\xff", 2)}, {{0xFF, {}}}},                     // a real 0xFF
      {{std::string("x\xff\x00q", 4)}, {{'x', {}}, {'q', E::Parity}}},  // marked character
      {{std::string("\xff\x00\x00", 3)}, {{0, E::Framing}}},            // break
      {{"\xff", std::string("\x00", 1), "z"}, {{'z', E::Parity}}},      // split mark
      {{"\xff", "\xff", "k"}, {{0xFF, {}}, {'k', {}}}},                 // split 0xFF
      {{"\xff"
        "A"},
       {{0xFF, {}}, {'A', {}}}},  // not a mark: kept
  };
  for (const Case& c : cases) {
    // The argument is the kind of error reported for a marked character. The break, 0xFF 0x00
    // 0x00, is reported as a framing error regardless.
    MarkedInputDecoder decoder(ReceiveErrorKind::Parity);
    std::vector<DecodedByte> out;
    // The decoder keeps an unfinished mark from one call to the next, so a single decoder has to
    // be given the reads of a line in their order.
    for (const std::string& raw : c.reads) decoder.Feed(raw, out);
    EXPECT_EQ(out, c.bytes) << ::testing::PrintToString(c.reads);
  }
  // A line without parity can only have framing errors.
  MarkedInputDecoder decoder(ReceiveErrorKind::Framing);
  std::vector<DecodedByte> out;
  decoder.Feed(std::string("\xff\x00q", 3), out);
  EXPECT_EQ(out, (std::vector<DecodedByte>{{'q', E::Framing}}));
}

// The environment belongs to the whole process. Both variables are cleared at the start, against
// values set outside, and at the end, for the tests that follow.
TEST(DevicePathTest, ComNamesComeFromTheEnvironment) {
  ::unsetenv("COM1");
  ::unsetenv("COM2");
  EXPECT_EQ(DevicePathFor("COM1"), "/dev/ttyS0");
  EXPECT_EQ(DevicePathFor("COM2"), "/dev/ttyS1");
  ::setenv("COM1", "/dev/ttyUSB0", 1);
  EXPECT_EQ(DevicePathFor("COM1"), "/dev/ttyUSB0");
  EXPECT_EQ(DevicePathFor("com1"), "/dev/ttyUSB0");
  ::setenv("COM2", "", 1);  // empty means not set
  EXPECT_EQ(DevicePathFor("COM2"), "/dev/ttyS1");
  // A name that is no COM name is taken as a path and passes through unchanged.
  EXPECT_EQ(DevicePathFor("/tmp/bridge"), "/tmp/bridge");
  ::unsetenv("COM1");
  ::unsetenv("COM2");
}

TEST(HostPortTest, DevicesThatCannotServeAreReportedByPath) {
  try {
    OpenHostPort("/nonexistent/ttyX", LINE_4800_8N1);
    FAIL();
  } catch (const SerialOpenError& e) {
    EXPECT_STREQ(e.what(), "serial /nonexistent/ttyX: cannot open: No such file or directory");
  }
  try {
    // The null device does open but is no terminal, so a different message is expected than for
    // the missing path.
    OpenHostPort("/dev/null", LINE_4800_8N1);
    FAIL();
  } catch (const SerialOpenError& e) {
    EXPECT_STREQ(e.what(), "serial /dev/null: not a serial device");
  }
}

// A pseudo-terminal pair: the port opens the slave by its path, the test plays the device on
// the master.
class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[128];
    // The test keeps its own slave descriptor open for the whole test. Through it the settings can
    // be read while the port is open and again after it has closed.
    ASSERT_EQ(::openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    path_ = name;
    ASSERT_EQ(::tcgetattr(slave_, &before_), 0);
  }
  void TearDown() override {
    // A test that closes the master itself sets it to -1, so that the number is not closed twice.
    if (master_ >= 0) ::close(master_);
    ::close(slave_);
  }
  // Everything the master can read within `seconds`.
  std::string ReadMaster(double seconds) {
    std::string got;
    pollfd p{master_, POLLIN, 0};
    while (::poll(&p, 1, static_cast<int>(seconds * 1000)) > 0) {
      char buf[256];
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, n);
      // The first poll waits the full time. Once something has arrived, 50 ms of silence end the
      // reading.
      seconds = 0.05;
    }
    return got;
  }
  void WriteMaster(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // Waits (blocking, bounded) until the port has `n` bytes.
  void AwaitBytes(SerialPort& port, std::size_t n) {
    // At most 200 rounds of 10 ms, so about 2 s before the check below fails.
    for (int i = 0; i < 200 && port.Waiting() < n; ++i) {
      pollfd p{port.PollDescriptor(), POLLIN, 0};
      ::poll(&p, 1, 10);
    }
    // A failed ASSERT leaves just this helper; the calling test runs on.
    ASSERT_GE(port.Waiting(), n);
  }

  int master_ = -1, slave_ = -1;
  std::string path_;
  termios before_{};
};

TEST_F(PtyTest, OpensRawExclusiveWithoutFlowControlAndRestoresOnClose) {
  {
    auto port = OpenHostPort(path_, LINE_4800_8N1);
    EXPECT_EQ(port->Name(), path_);
    termios t{};
    ASSERT_EQ(::tcgetattr(slave_, &t), 0);
    EXPECT_EQ(::cfgetispeed(&t), B4800);
    EXPECT_EQ(::cfgetospeed(&t), B4800);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    // With software flow control on, the bytes 0x11 and 0x13 would be taken out of the data.
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
    // These flags make the driver check characters and mark the damaged ones, which the decoder
    // relies on.
    EXPECT_EQ(t.c_iflag & (INPCK | PARMRK), tcflag_t(INPCK | PARMRK));
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    int exclusive = 0;
    ASSERT_EQ(::ioctl(slave_, TIOCGEXCL, &exclusive), 0);
    EXPECT_TRUE(exclusive);
    if (::geteuid() != 0) {  // the superuser may open an exclusive line anyway
      EXPECT_THROW(OpenHostPort(path_, LINE_4800_8N1), SerialOpenError);
    }
  }
  termios after{};
  ASSERT_EQ(::tcgetattr(slave_, &after), 0);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
  EXPECT_EQ(after.c_oflag, before_.c_oflag);
  EXPECT_EQ(after.c_cflag, before_.c_cflag);
  EXPECT_EQ(::cfgetospeed(&after), ::cfgetospeed(&before_));
  // Starts at the opposite of the expected value, so the ioctl has to write it for the check to
  // pass.
  int exclusive = 1;
  ASSERT_EQ(::ioctl(slave_, TIOCGEXCL, &exclusive), 0);
  EXPECT_FALSE(exclusive);
}

TEST_F(PtyTest, ComNameThroughTheEnvironmentAndASlowLineOnAPty) {
  ::setenv("COM2", path_.c_str(), 1);
  auto port = OpenHostPort("COM2", LINE_300_7E1);  // a pty keeps 8 bits: tolerated
  ::unsetenv("COM2");
  EXPECT_EQ(port->Name(), "COM2 (" + path_ + ")");
  termios t{};
  ASSERT_EQ(::tcgetattr(slave_, &t), 0);
  EXPECT_EQ(::cfgetospeed(&t), B300);
}

TEST_F(PtyTest, BytesBothWaysWithTheMarkedCharactersDecoded) {
  auto port = OpenHostPort(path_, LINE_4800_8N1);
  port->Write("XV");
  EXPECT_EQ(ReadMaster(1.0), "XV");
  // A real 0xFF comes through whole (the line doubles it, the port undoes that).
  WriteMaster(std::string("** BELT ENABLE   \r\n\xff", 20));
  AwaitBytes(*port, 20);
  // Counts decoded bytes: the 0xFF that the line doubles counts once, after the 19 bytes of text.
  EXPECT_EQ(port->Waiting(), 20u);
  EXPECT_EQ(port->Read(19), "** BELT ENABLE   \r\n");
  // Asking for more than is waiting returns what there is.
  EXPECT_EQ(port->Read(5), "\xff");
  EXPECT_EQ(port->Waiting(), 0u);
}

TEST_F(PtyTest, MarkedErrorIsRaisedByTheReadThatMeetsIt) {
  auto port = OpenHostPort(path_, LINE_4800_8N1);
  // A pty cannot damage a character; with the line's own marking off, the test sends the
  // marks the driver makes for a framing error.
  termios t{};
  ASSERT_EQ(::tcgetattr(slave_, &t), 0);
  // With the marking left on, the line would double the 0xFF sent below and it would arrive as
  // plain data.
  t.c_iflag &= ~PARMRK;
  ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &t), 0);
  // The literal is in two pieces because "\x00cd" would be read as one long hex escape. The length
  // is given because of the zero byte inside.
  WriteMaster(
      std::string("a\xff\x00"
                  "cd",
                  5));
  AwaitBytes(*port, 3);  // "a", the damaged "c", "d"
  EXPECT_EQ(port->Read(1), "a");
  try {
    port->Read(2);
    FAIL() << "no receive error";
  } catch (const SerialReceiveError& e) {
    EXPECT_EQ(e.kind(), ReceiveErrorKind::Framing);
    EXPECT_NE(std::string(e.what()).find(path_), std::string::npos);
  }
  // The damaged "c" went with the exception, and reading goes on with the byte after it.
  EXPECT_EQ(port->Read(5), "d");
}

TEST_F(PtyTest, ReceiveBufferLimitLosesTheRestWithAnOverrun) {
  LineSettings line = LINE_4800_8N1;
  line.receive_buffer = 64;
  auto port = OpenHostPort(path_, line);
  WriteMaster(std::string(100, 'r'));
  AwaitBytes(*port, 64);
  // Time for the other 36 bytes to reach the port; the count must still be 64 afterwards.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(port->Waiting(), 64u);
  EXPECT_EQ(port->Read(63), std::string(63, 'r'));
  // The error hangs on the last byte kept: 63 can be read normally, and the read of the 64th
  // reports the loss.
  EXPECT_THROW(port->Read(1), SerialReceiveError);
}

TEST_F(PtyTest, IdleWakesForBytesAndStopsPollingAHungUpLine) {
  auto clock = MakeRealClock();
  // Without keys, an Idle here can end through bytes on the port or through its time limit.
  struct NoKeys : KeySource {
    std::optional<Key> NextKey() override { return std::nullopt; }
  } keys;
  RecordingSound sound;
  Runtime rt(*clock, keys, sound);
  auto port = OpenHostPort(path_, LINE_4800_8N1);
  rt.WatchPort(*port);
  std::thread device([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    WriteMaster("ok");
  });
  double start = clock->Now();
  while (port->Waiting() == 0 && clock->Now() - start < 5) rt.Idle(5);
  // The thread uses this fixture and the master, so it must be done before the master is closed
  // below.
  device.join();
  double woke = clock->Now() - start;
  // The device writes after 200 ms. The lower limit allows for the thread having started slightly
  // before the clock was read, and the upper one is far below the 5 s limit of Idle, so it was the
  // bytes that woke it.
  EXPECT_GE(woke, 0.15);
  EXPECT_LT(woke, 1.0);
  EXPECT_EQ(port->Read(2), "ok");

  // The device side goes away: the line reports a hang-up for ever, and the wait must still
  // block for its time instead of spinning.
  ::close(master_);
  master_ = -1;
  start = clock->Now();
  int passes = 0;
  while (clock->Now() - start < 0.3) {
    // Each pass asks for the time still left, so one or a few passes are enough. A wait that
    // returned at once would make far more than 10 in 0.3 s.
    rt.Idle(0.3 - (clock->Now() - start));
    ++passes;
  }
  EXPECT_LT(passes, 10);
  // poll() ignores a negative descriptor, so the dead line can no longer wake the wait.
  EXPECT_EQ(port->PollDescriptor(), -1);
  port->Write("lost");  // no crash, no block
}

}  // namespace
}  // namespace platform
