#pragma once
// Kills at random moments: a child process runs a program's own appending code and reports each
// record as the operator learns of it; the parent kills it with SIGKILL and checks the files.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "platform/runtime.h"
#include "platform/screen.h"

namespace reliability {

inline constexpr int KILLS = 10;

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The child's report channel: one number a line, the count of records written so far.
class Reporter {
 public:
  explicit Reporter(int fd) : fd_(fd) {}
  void Written(int count) {
    if (count <= reported_) return;
    reported_ = count;
    const std::string line = std::to_string(count) + "\n";
    ssize_t ignored = ::write(fd_, line.data(), line.size());
    (void)ignored;
  }

 private:
  int fd_;
  int reported_ = 0;
};

struct ChildEnd {
  bool killed = false;
  int reported = 0;  // the last count the child reported
  double seconds = 0;
};

// Runs `child` in a fork and kills it after `kill_after_s` (< 0: lets it finish).
inline ChildEnd RunChild(const std::function<void(Reporter&)>& child, double kill_after_s) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    Reporter reporter(fds[1]);
    child(reporter);
    // A failure inside the child (a stalled script) must fail the run, not pass unseen.
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  ::close(fds[1]);
  ChildEnd end;
  int status = 0;
  if (kill_after_s >= 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(kill_after_s));
    end.killed = ::waitpid(pid, &status, WNOHANG) == 0;
    if (end.killed) ::kill(pid, SIGKILL);
  }
  ::waitpid(pid, &status, 0);
  end.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(fds[0]);
  std::istringstream lines(text);
  for (int count; lines >> count;) end.reported = count;
  if (!end.killed) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  return end;
}

// A full run first (it must finish and shows how long one takes), then runs killed at random
// moments of that span, each checked by `check` with the count reported.
inline void KillAtRandom(const std::function<void()>& prepare,
                         const std::function<void(Reporter&)>& child,
                         const std::function<void(int reported, bool killed)>& check) {
  prepare();
  const ChildEnd full = RunChild(child, -1);
  check(full.reported, false);
  ASSERT_GT(full.reported, 0);
  std::mt19937 random(20261227);
  std::uniform_real_distribution<double> moment(0.0, full.seconds);
  int midway = 0;  // kills that left some records reported and some not yet written
  // A loaded machine stretches the child's start more than its appending, so kills may land
  // before the first record: kill on (every kill still checked) until enough fell midway.
  for (int k = 0; k < KILLS || (midway < KILLS / 3 && k < 4 * KILLS); ++k) {
    prepare();
    const double at = moment(random);
    SCOPED_TRACE("killed after " + std::to_string(at) + " s");
    const ChildEnd end = RunChild(child, at);
    check(end.reported, end.killed);
    midway += end.killed && end.reported > 0 && end.reported < full.reported;
  }
  EXPECT_GE(midway, KILLS / 3) << "the kills missed the appending";
}

// Renders nothing; tells the reporter what the screen shows as done.
class ScreenWatcher : public platform::Renderer {
 public:
  ScreenWatcher(platform::Renderer& inner, std::function<void(const platform::Screen&)> look)
      : inner_(inner), look_(std::move(look)) {}
  void Render(const platform::Screen& screen) override {
    look_(screen);
    inner_.Render(screen);
  }

 private:
  platform::Renderer& inner_;
  std::function<void(const platform::Screen&)> look_;
};

}  // namespace reliability
