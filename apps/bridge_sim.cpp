// bridge-sim: the simulated bridge on a pseudo-terminal, for the programs' real serial path.

#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "sim/bench_commands.h"
#include "sim/bridge.h"
#include "sim/pty_line.h"
#include "sim/tool_options.h"

namespace {

// The symlink to the pseudo-terminal; removed again when the tool ends, if it is still ours.
class Link {
 public:
  Link(std::string path, const std::string& target) : path_(std::move(path)), target_(target) {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0) {
      if (!S_ISLNK(st.st_mode))
        throw std::runtime_error(path_ + " exists and is not a symlink; not replaced");
      if (::unlink(path_.c_str()) != 0)
        throw std::runtime_error(path_ + ": cannot replace: " + std::strerror(errno));
    }
    if (::symlink(target_.c_str(), path_.c_str()) != 0)
      throw std::runtime_error(path_ + ": cannot link: " + std::strerror(errno));
  }
  ~Link() {
    char now[4096];
    const ssize_t n = ::readlink(path_.c_str(), now, sizeof now - 1);
    if (n > 0 && std::string(now, static_cast<std::size_t>(n)) == target_) ::unlink(path_.c_str());
  }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

 private:
  std::string path_;
  std::string target_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options =
      sim::ParseToolOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "bridge-sim: " << error << "\n\n" << sim::ToolUsage();
    return 2;
  }
  if (options->help) {
    std::cout << sim::ToolUsage() << "\n" << sim::BenchCommandHelp();
    return 0;
  }
  try {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    ::sigprocmask(SIG_BLOCK, &signals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    const int stop_fd = ::signalfd(-1, &signals, SFD_CLOEXEC);
    if (stop_fd < 0) throw std::runtime_error(std::string("signalfd: ") + std::strerror(errno));

    const auto clock = platform::MakeRealClock();
    sim::Bridge bridge(options->config);
    bridge.bench() = options->bench;
    sim::PtyLine line(*clock, platform::LINE_4800_8N1);
    line.Attach(bridge);
    const Link link(options->link, line.SlavePath());

    std::cout << "bridge-sim: "
              << (options->config.model == sim::BridgeModel::Bxm5s ? "BXM-5S" : "BXM-5") << " on "
              << line.SlavePath() << ", linked at " << options->link << "; "
              << sim::DescribeBench(bridge.bench()) << "; type help for bench commands"
              << std::endl;
    sim::ServePty(
        line, STDIN_FILENO, stop_fd,
        [&](const std::string& command) {
          const std::string answer = sim::ApplyBenchCommand(bridge, command);
          if (!answer.empty())
            std::cout << answer << (answer.back() == '\n' ? "" : "\n") << std::flush;
        },
        [] { std::cout << "bench input closed; serving until interrupted" << std::endl; });
    ::close(stop_fd);
  } catch (const std::exception& e) {
    std::cerr << "bridge-sim: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
