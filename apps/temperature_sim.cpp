// temperature-sim: the BXM-5 with the TQ-5 and its furnace or cryostat on a pseudo-terminal,
// for the temperature programs' real serial path; with --model, the older BXM-4 behind its
// interface unit with the TQ-4 or the TQ-5.

#include <unistd.h>

#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "sim/bench_commands.h"
#include "sim/interface_commands.h"
#include "sim/interface_unit.h"
#include "sim/pty_line.h"
#include "sim/pty_link.h"
#include "sim/temperature_commands.h"
#include "sim/temperature_device.h"
#include "sim/temperature_tool_options.h"

int main(int argc, char** argv) {
  std::string error;
  const auto options = sim::ParseTemperatureToolOptions(argc, argv, error);
  // Returns 2 for a wrong command line; a failure while setting up or serving returns 1 from the
  // handler at the end.
  if (!options) {
    std::cerr << "temperature-sim: " << error << "\n\n" << sim::TemperatureToolUsage();
    return 2;
  }
  if (options->help) {
    std::cout << sim::TemperatureToolUsage() << "\n"
              << sim::TemperatureCommandHelp() << "\n"
              << "With --model bxm4-..., in place of the list above:\n"
              << sim::InterfaceCommandHelp() << "\n"
              << sim::BenchCommandHelp();
    return 0;
  }
  try {
    const int stop_fd = sim::StopSignalDescriptor();
    const auto clock = platform::MakeRealClock();
    // One device on the line: the newer bridge with the TQ-5, or the older one.
    std::unique_ptr<sim::TemperatureDevice> device;
    // Exactly one of device and unit is filled below, and a non-null unit later selects the line
    // settings and what is attached.
    std::unique_ptr<sim::InterfaceUnit> unit;
    // Hides which instrument is served, so the command handler passed to ServePty is the same for
    // both.
    std::function<std::string(const std::string&)> apply;
    std::string what, described;
    if (const sim::InterfaceVariant* model = options->interface_model) {
      sim::InterfaceConfig config;
      config.variant = model;
      config.temperature = options->config;
      // The interface unit has noise and seed fields of its own beside the temperature
      // configuration, so the values parsed for the bridge are copied to them as well.
      config.noise_si = options->config.bridge.noise_si;
      config.seed = options->config.bridge.seed;
      unit = std::make_unique<sim::InterfaceUnit>(config);
      unit->bench().range_position = options->range_position;
      // Capturing by reference is sound here because unit is declared outside this branch and
      // lives until serving ends.
      apply = [&](const std::string& command) {
        return sim::ApplyInterfaceCommand(*unit, command);
      };
      // Copied into a string because model goes out of scope with this if statement, while the
      // greeting is printed later.
      what = std::string(model->description);
      // The greeting reuses the status command, so it shows the same text as typing status at the
      // bench.
      described = apply("status");
    } else {
      device = std::make_unique<sim::TemperatureDevice>(options->config);
      apply = [&](const std::string& command) {
        return sim::ApplyTemperatureCommand(*device, command);
      };
      what = "BXM-5 and TQ-5";
      described = sim::DescribeTemperatureBench(*device);
    }
    // Both formats take ten bits a character, with start, parity and stop bits counted: about 30
    // characters a second at 300 baud against 480 at 4800.
    sim::PtyLine line(*clock, unit ? platform::LINE_300_7E1 : platform::LINE_4800_8N1);
    if (unit)
      line.Attach(*unit);
    else
      line.Attach(*device);
    // Must come after the line, whose slave path it needs; being declared later, it is also
    // destroyed before the line.
    const sim::PtyLink link(options->link, line.SlavePath());

    std::cout << "temperature-sim: " << what << " on " << line.SlavePath() << ", linked at "
              << options->link << "; " << described << "; type help for bench commands"
              << std::endl;
    sim::ServePty(
        line, STDIN_FILENO, stop_fd,
        [&](const std::string& command) {
          const std::string answer = apply(command);
          // Testing for an empty answer first keeps back() from being called on an empty string; a
          // newline is added only where the answer lacks one.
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
