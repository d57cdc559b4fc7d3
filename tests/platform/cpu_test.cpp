// The idle wait on the real clock blocks: a program that waits for input uses next to no CPU.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/runtime.h"
#include "platform/simulated_port.h"

namespace platform {
namespace {

// User plus system time of the whole process, so the work of every thread counts, not just the
// caller's.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
         usage.ru_stime.tv_usec / 1e6;
}

// Keys as characters written into a pipe, as a terminal would deliver them.
class PipeKeys : public KeySource {
 public:
  PipeKeys() {
    if (::pipe(fds_) != 0) throw std::runtime_error("pipe");
  }
  ~PipeKeys() override {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  std::optional<Key> NextKey() override {
    // A timeout of zero makes this a look, not a wait: with no byte in the pipe the call returns
    // at once.
    pollfd p{fds_[0], POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return std::nullopt;
    char c;
    if (::read(fds_[0], &c, 1) != 1) return std::nullopt;
    return Key::Char(static_cast<uint8_t>(c));
  }
  // The read end becomes readable as soon as Type writes, so a wait on this descriptor ends with
  // the key.
  int PollDescriptor() const override { return fds_[0]; }
  // The negation uses the result of write; with GCC a plain cast to void does not silence the
  // unused result warning.
  void Type(char c) { (void)!::write(fds_[1], &c, 1); }

 private:
  int fds_[2];
};

// Sends a status line every second and answers "?" after half a second.
class ChattyDevice : public SerialDevice {
 public:
  void Attach(SimulatedLine& line) override {
    line_ = &line;
    double t = line.clock().Now();
    // Twelve lines of six bytes, one per second, outlast the ten second wait. The test asks for
    // nine of them, 54 bytes, which leaves room for the last one or two.
    for (int i = 1; i <= 12; ++i) line.Send("tick\r\n", t + i);
  }
  void OnByte(uint8_t byte, double t) override {
    if (byte == '?') line_->Send("!", t + 0.5);
  }

 private:
  SimulatedLine* line_ = nullptr;
};

TEST(CpuTest, WaitingTenSecondsForAKeyOnTheRealClockUsesNoCpu) {
  auto clock = MakeRealClock();
  PipeKeys keys;
  RecordingSound sound;
  Runtime rt(*clock, keys, sound);
  ChattyDevice device;
  SimulatedPort port(*clock, device, LINE_4800_8N1);
  rt.WatchPort(port);

  std::thread typist([&] {
    std::this_thread::sleep_for(std::chrono::seconds(10));
    keys.Type('k');
  });
  // The CPU reading is taken before the clock and again after it, so it encloses the whole timed
  // wait. The typist thread is counted too, but it sleeps.
  double cpu = CpuSeconds();
  double start = clock->Now();
  Key key = WaitKey(rt);
  double waited = clock->Now() - start;
  cpu = CpuSeconds() - cpu;
  typist.join();

  EXPECT_EQ(key, Key::Char('k'));
  // Slightly under ten seconds, because the typist starts its sleep before the start time is read.
  EXPECT_GE(waited, 9.9);
  EXPECT_LT(waited, 11.0);
  // A loop that kept polling without blocking would use close to ten seconds here.
  EXPECT_LT(cpu, 0.05);
  RecordProperty("cpu_seconds", std::to_string(cpu));
  // The simulated line went on meanwhile, paced on the real clock.
  EXPECT_GE(port.Waiting(), 9 * 6u);
}

TEST(CpuTest, SimulatedDeviceAnswersOnTheRealClock) {
  auto clock = MakeRealClock();
  PipeKeys keys;
  RecordingSound sound;
  Runtime rt(*clock, keys, sound);
  class Answerer : public SerialDevice {
   public:
    void Attach(SimulatedLine& line) override { line_ = &line; }
    void OnByte(uint8_t, double t) override { line_->Send("!", t + 0.3); }
    SimulatedLine* line_ = nullptr;
  } device;
  SimulatedPort port(*clock, device, LINE_4800_8N1);
  rt.WatchPort(port);
  bool arrived = false;
  rt.events().BindArrival(port, [&] {
    arrived = true;
    // The byte stays unread until the end of the test, so the handler switches the event off to
    // keep it from running again.
    rt.events().SetArrivalEnabled(false);
  });
  rt.events().SetArrivalEnabled(true);
  double start = clock->Now();
  port.Write("?");
  // The limit on passes ends the test with a failure, not a hang, if the answer does not come.
  for (int passes = 0; passes < 100; ++passes) {
    rt.events().PollEvents();
    if (arrived) break;
    rt.Idle(5);
  }
  double took = clock->Now() - start;
  EXPECT_TRUE(arrived);
  EXPECT_GE(took, 0.3);
  EXPECT_LT(took, 0.5);
  EXPECT_EQ(port.Read(1), "!");
}

}  // namespace
}  // namespace platform
