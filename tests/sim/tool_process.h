#pragma once
// A simulator tool run as a child process on a pseudo-terminal, and reading its line through the
// host serial port (termios), as a program started with COM1=PATH reads it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/serial_port.h"

extern char** environ;

namespace sim::testing {

using Clock = std::chrono::steady_clock;

// A simulator tool as a child process with its standard input and output on pipes; ended by
// SIGTERM.
class Tool {
 public:
  Tool(const std::string& program, std::vector<std::string> args) {
    if (program.empty()) return;
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~Tool() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (input_ >= 0) ::close(input_);
    if (output_ >= 0) ::close(output_);
  }

  bool Running() const { return pid_ > 0; }
  void Type(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // The next line the tool prints, waiting at most `seconds`.
  std::string ReadLine(double seconds = 5) {
    std::string line;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      pollfd p{output_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) break;
      char c;
      if (::read(output_, &c, 1) != 1) break;
      if (c == '\n') return line;
      line.push_back(c);
    }
    return line;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
};

// Reads from the port until `count` bytes or an LF (when `line`) came, or the time is up.
inline std::string ReadFromPort(platform::SerialPort& port, std::size_t count, double seconds,
                                bool line) {
  std::string got;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end && got.size() < count) {
    if (line && !got.empty() && got.back() == '\n') break;
    if (port.Waiting() == 0) {
      pollfd p{port.PollDescriptor(), POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      ::poll(&p, 1, static_cast<int>(left.count()) + 1);
      port.Pump();
    }
    const std::size_t want = line ? 1 : count - got.size();
    if (port.Waiting() > 0) got += port.Read(std::min(want, port.Waiting()));
  }
  return got;
}

inline std::string LinkPath(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string(name) + "." + std::to_string(::getpid())))
      .string();
}

}  // namespace sim::testing
