#pragma once
// What the program executables share: the command line, the terminal and the runtime, and the
// instrument on a host port or, with --simulate, simulated in this process. Each program brings
// its line settings with every port it opens and its own simulation. Header only: every .cpp
// in apps/ is an executable of its own.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/hidden_screen_keys.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/serial_port.h"
#include "platform/simulated_port.h"
#include "platform/terminal.h"

namespace apps {

// Opens "COM1" or "COM2" with the program's line settings; the runtime watches the port.
using PortOpener = std::function<platform::SerialPort&(const std::string& com_name,
                                                       const platform::LineSettings& line)>;

// The instruments --simulate puts on the line, and optionally a renderer in front of the
// terminal (a simulated operator that reads the screen).
struct Simulation {
  std::unique_ptr<platform::SerialDevice> device;
  std::unique_ptr<platform::Renderer> renderer;
};

// What one program adds to the shared main.
struct AppSpec {
  const char* name;   // leads its messages on stderr
  const char* usage;  // the --help text
  // Builds the simulation for --simulate; empty when the program has none.
  std::function<Simulation(platform::Runtime& rt, platform::Renderer& terminal)> simulate;
  // Builds the program on the runtime and runs it; it ends by throwing platform::ProgramEnd.
  std::function<void(platform::Runtime& rt, PortOpener open_port)> run;
};

// Runs the program once on the real clock and the terminal; returns its exit code and leaves
// in `note` what it has to say on standard error once the terminal is restored. With
// --simulate the clock may run `speed` times faster: the program's waits and the simulated
// instruments' physics together.
inline int RunApp(const AppSpec& app, bool simulate, std::string& note, double speed = 1.0) {
  std::unique_ptr<platform::Clock> clock = platform::MakeRealClock(simulate ? speed : 1.0);
  platform::Terminal terminal;
  platform::TerminalSound sound(terminal);
  platform::HiddenScreenKeys keys(terminal, [&terminal] { return terminal.TooSmall(); });
  platform::Runtime rt(*clock, keys, sound);

  Simulation simulation;
  if (simulate) simulation = app.simulate(rt, terminal);
  rt.SetRenderer(simulation.renderer ? simulation.renderer.get() : &terminal);

  std::unique_ptr<platform::SerialPort> port;
  auto open_port = [&](const std::string& com_name,
                       const platform::LineSettings& line) -> platform::SerialPort& {
    if (simulate) {
      port = std::make_unique<platform::SimulatedPort>(*clock, *simulation.device, line,
                                                       com_name + " (simulated)");
    } else {
      port = platform::OpenHostPort(com_name, line);
    }
    rt.WatchPort(*port);
    return *port;
  };

  try {
    app.run(rt, open_port);
  } catch (const platform::ProgramEnd& end) {
    note = end.note;
    return end.exit_code;
  }
  return 0;  // not reached: the programs end by ProgramEnd
}

inline constexpr double MAX_SPEED = 1000;

// The whole of main(): [--simulate [--speed N]] or --help / -h; 2 for a wrong option or a failure
// at start.
inline int AppMain(int argc, char** argv, const AppSpec& app) {
  bool simulate = false;
  double speed = 1.0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--simulate") == 0 && app.simulate) {
      simulate = true;
    } else if (std::strcmp(argv[i], "--speed") == 0 && app.simulate) {
      char* end = nullptr;
      const char* text = i + 1 < argc ? argv[++i] : "";
      speed = std::strtod(text, &end);
      if (end == text || *end != '\0' || !(speed >= 1 && speed <= MAX_SPEED)) {
        std::fprintf(stderr, "%s: --speed takes a factor from 1 to %.0f, not \"%s\"\n", app.name,
                     MAX_SPEED, text);
        return 2;
      }
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(app.usage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "%s: unknown option %s\n", app.name, argv[i]);
      std::fputs(app.usage, stderr);
      return 2;
    }
  }
  if (speed != 1.0 && !simulate) {
    std::fprintf(stderr, "%s: --speed goes with --simulate\n", app.name);
    return 2;
  }
  try {
    std::string note;
    const int code = RunApp(app, simulate, note, speed);
    if (!note.empty()) std::fprintf(stderr, "%s: %s\n", app.name, note.c_str());
    return code;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", app.name, e.what());
    return 2;
  }
}

}  // namespace apps
