// temperature-sim: the BXM-5 with the TQ-5 and its furnace or cryostat on a pseudo-terminal,
// for the temperature programs' real serial path.

#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "sim/bench_commands.h"
#include "sim/pty_line.h"
#include "sim/pty_link.h"
#include "sim/temperature_commands.h"
#include "sim/temperature_device.h"
#include "sim/temperature_tool_options.h"

int main(int argc, char** argv) {
  std::string error;
  const auto options = sim::ParseTemperatureToolOptions(argc, argv, error);
  if (!options) {
    std::cerr << "temperature-sim: " << error << "\n\n" << sim::TemperatureToolUsage();
    return 2;
  }
  if (options->help) {
    std::cout << sim::TemperatureToolUsage() << "\n"
              << sim::TemperatureCommandHelp() << "\n"
              << sim::BenchCommandHelp();
    return 0;
  }
  try {
    const int stop_fd = sim::StopSignalDescriptor();
    const auto clock = platform::MakeRealClock();
    sim::TemperatureDevice device(options->config);
    sim::PtyLine line(*clock, platform::LINE_4800_8N1);
    line.Attach(device);
    const sim::PtyLink link(options->link, line.SlavePath());

    std::cout << "temperature-sim: BXM-5 and TQ-5 on " << line.SlavePath() << ", linked at "
              << options->link << "; " << sim::DescribeTemperatureBench(device)
              << "; type help for bench commands" << std::endl;
    sim::ServePty(
        line, STDIN_FILENO, stop_fd,
        [&](const std::string& command) {
          const std::string answer = sim::ApplyTemperatureCommand(device, command);
          if (!answer.empty())
            std::cout << answer << (answer.back() == '\n' ? "" : "\n") << std::flush;
        },
        [] { std::cout << "bench input closed; serving until interrupted" << std::endl; });
    ::close(stop_fd);
  } catch (const std::exception& e) {
    std::cerr << "temperature-sim: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
