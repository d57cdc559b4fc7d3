// bridge-sim: the simulated bridge on a pseudo-terminal, for the programs' real serial path.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "sim/bench_commands.h"
#include "sim/bridge.h"
#include "sim/pty_line.h"
#include "sim/pty_link.h"
#include "sim/tool_options.h"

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
    // Exit codes split here: a wrong command line has already returned 2, while an exception
    // thrown from this point on ends in the handler below with 1.
    const int stop_fd = sim::StopSignalDescriptor();

    const auto clock = platform::MakeRealClock();
    sim::Bridge bridge(options->config);
    // The bench state from the command line replaces the bridge's own before the line is attached,
    // so the first byte already meets the chosen bench.
    bridge.bench() = options->bench;
    sim::PtyLine line(*clock, platform::LINE_4800_8N1);
    line.Attach(bridge);
    // Declared last, so it is destroyed first: the link goes before the line it points to, and the
    // line before the bridge attached to it.
    const sim::PtyLink link(options->link, line.SlavePath());

    std::cout << "bridge-sim: "
              << (options->config.model == sim::BridgeModel::Bxm5s ? "BXM-5S" : "BXM-5") << " on "
              << line.SlavePath() << ", linked at " << options->link << "; "
              << sim::DescribeBench(bridge.bench()) << "; type help for bench commands"
              << std::endl;
    sim::ServePty(
        line, STDIN_FILENO, stop_fd,
        [&](const std::string& command) {
          const std::string answer = sim::ApplyBenchCommand(bridge, command);
          // The empty test must come first, because back() on an empty string is undefined. An
          // answer that already ends in a newline, such as a multi-line help text, gets no second
          // one.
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
