// The bridge-sim tool on a pseudo-terminal, reached through the host serial port (termios),
// as a program started with COM1=PATH reaches it.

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

#include "platform/serial_port.h"
#include "tests/sim/bridge_fixture.h"

extern char** environ;

#ifndef BRIDGE_SIM_PATH
#define BRIDGE_SIM_PATH ""  // the tool is not built: its tests skip
#endif

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

// The tool as a child process with its standard input and output on pipes; ended by SIGTERM.
class Tool {
 public:
  explicit Tool(std::vector<std::string> args) {
    if (std::string(BRIDGE_SIM_PATH).empty()) return;
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    args.insert(args.begin(), BRIDGE_SIM_PATH);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, BRIDGE_SIM_PATH, &actions, nullptr, argv.data(), environ) != 0)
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
std::string ReadFromPort(platform::SerialPort& port, std::size_t count, double seconds, bool line) {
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

std::string LinkPath(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string(name) + "." + std::to_string(::getpid())))
      .string();
}

class BridgeSimTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(BRIDGE_SIM_PATH).empty()) GTEST_SKIP() << "bridge-sim is not built";
  }
};

TEST_F(BridgeSimTool, AnswersTheGreetingOnAPseudoTerminal) {
  const std::string link = LinkPath("bridge-sim-greeting");
  Tool tool({"--model", "bxm5s", "--link", link});
  ASSERT_TRUE(tool.Running());
  ASSERT_NE(tool.ReadLine().find("linked at " + link), std::string::npos);

  ::setenv("COM1", link.c_str(), 1);
  auto port = platform::OpenHostPort("COM1", platform::LINE_4800_8N1);
  const auto written = Clock::now();
  port->Write("e");
  const std::string reply = ReadFromPort(*port, 19, 3.0, true);
  const double took = std::chrono::duration<double>(Clock::now() - written).count();
  EXPECT_EQ(reply, "** BELT ENABLE   \r\n");
  EXPECT_LT(took, 3.0);

  port->Write("XV");
  EXPECT_EQ(ReadFromPort(*port, 58, 3.0, false).size(), 58u);
}

TEST_F(BridgeSimTool, BlocksAndBenchCommandsOverThePseudoTerminal) {
  const std::string link = LinkPath("bridge-sim-block");
  Tool tool(
      {"--model", "bxm5s", "--link", link, "--specimen", "3.1e-4,3.0e-4,2.9e-4,4e-6,-2e-6,3e-6"});
  ASSERT_TRUE(tool.Running());
  ASSERT_NE(tool.ReadLine().find("linked at"), std::string::npos);
  ::setenv("COM1", link.c_str(), 1);
  auto port = platform::OpenHostPort("COM1", platform::LINE_4800_8N1);

  // A spin block of range 2: the reply line, the range word and 456 samples, every byte intact
  // (words holding 0xFF bytes included).
  tool.Type("fault outofrange 456 on A");
  EXPECT_NE(tool.ReadLine().find("outofrange"), std::string::npos);
  port->Write("A");
  const std::size_t total = testing::LINE + 2 * 457;
  const std::string block = ReadFromPort(*port, total, 10.0, false);
  ASSERT_EQ(block.size(), total);
  EXPECT_EQ(block.substr(0, testing::LINE), "** ANISO         \r\n");
  const auto words = testing::Words(block, testing::LINE);
  EXPECT_EQ(words.front(), 2);
  EXPECT_EQ(words.back(), -32768);

  // A fault typed on the tool's input spoils the next answer.
  tool.Type("fault silence");
  EXPECT_NE(tool.ReadLine().find("silence"), std::string::npos);
  port->Write("u");
  EXPECT_EQ(ReadFromPort(*port, 19, 1.5, true), "");
  port->Write("R");
  EXPECT_EQ(ReadFromPort(*port, 19, 3.0, true), "** AUTO RANGE    \r\n");
}

TEST_F(BridgeSimTool, RefusesToReplaceAFile) {
  const std::string path = LinkPath("bridge-sim-file");
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  Tool tool({"--link", path});
  ASSERT_TRUE(tool.Running());
  EXPECT_EQ(tool.ReadLine(2), "");  // nothing served
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace sim
