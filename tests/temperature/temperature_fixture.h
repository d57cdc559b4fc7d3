#pragma once
// A temperature program headless on the virtual clock against a scripted bridge and TQ-5 that
// answer a normal start-up; tests change single answers. The laboratory directory holds the
// example settings file of the program.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/outcomes.h"
#include "platform/serial_port.h"
#include "temperature/program.h"
#include "temperature/settings.h"
#include "temperature/startup.h"
#include "temperature/variant.h"
#include "tests/harness/lab_files.h"
#include "tests/harness/scenario.h"
#include "tests/harness/screen_assert.h"
#include "tests/harness/temp_dir.h"
#include "tests/link/scripted_bridge.h"

namespace temperature_test {

using link_test::ReplyPiece;

inline const std::filesystem::path EXAMPLES =
    std::filesystem::path(ROCKMAG_TEST_DATA) / ".." / ".." / "examples";

// A reply line as the instruments send it: the text padded to 17 characters, CR LF.
inline std::string Line(const std::string& text) {
  std::string line = text;
  if (line.size() < 17) line.resize(17, ' ');
  return line + "\r\n";
}

// The resistance of an IEC 60751 platinum sensor at `celsius`, exactly (double precision).
inline double PlatinumResistance(double celsius, double r0 = 100) {
  const double a = 3.9083e-3, b = -5.775e-7, c = -4.183e-12;
  double r = r0 * (1 + a * celsius + b * celsius * celsius);
  if (celsius < 0) r += r0 * c * (celsius - 100) * celsius * celsius * celsius;
  return r;
}

// The TQ-5's reply to "T" for a raw reading (five digits, then blanks).
inline std::string RawReply(int raw) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", raw);
  return Line(text);
}
inline std::string TemperatureReply(double celsius) {
  return RawReply(static_cast<int>(std::lround(PlatinumResistance(celsius) * 10)));
}

class TemperatureTest : public ::testing::Test {
 protected:
  explicit TemperatureTest(const temperature::TemperatureVariant& variant, double start = 36000.0)
      : variant_(variant), s(start) {}

  void SetUp() override {
    const std::string file(variant_.settings_file_name);
    std::filesystem::copy_file(EXAMPLES / file, file,
                               std::filesystem::copy_options::overwrite_existing);
    AnswerNormalStartUp();
  }

  void AnswerNormalStartUp() {
    bridge.Answer("t", {{Line("** BELT DISABLE"), 0.1}});
    bridge.Answer("u", {{Line("** BELT DISABLE"), 0.2}});
    bridge.Answer("R", {{Line("** AUTO RANGE"), 0.2}});
    bridge.Answer("Z", {{Line("** END OF ZEROING"), 2.5}});
    bridge.Answer("T", {{TemperatureReply(20), 0.3}});
    bridge.Answer("C", {{Line("** COOLING IS OK"), 0.5}});
    if (variant_.unit == temperature::UnitKind::Cryostat) {
      bridge.Answer("XC0", {{Line("** Cool test OFF"), 0.3}});
      bridge.Answer("Y", {{Line("** CRYOSTAT READY"), 0.3}});
      bridge.Answer("XP1", {{"1", 0.5}});
      bridge.Answer("0000", {{Line("** TQ-5 READY"), 0.3}});
    } else {
      bridge.Answer("XC1", {{Line("** Cool test ON"), 0.3}});
      bridge.Answer("Y", {{Line("** NO CRYOSTAT"), 0.3}});
      bridge.Answer("#", {{Line("** TQ-5 READY"), 3.0}});
    }
  }

  // The program's port opener: a simulated line to Device(), noted in opened_port/_line.
  temperature::TemperatureProgram::PortOpener Opener() {
    return [this](const std::string& com_name,
                  const platform::LineSettings& line) -> platform::SerialPort& {
      opened_port = com_name;
      opened_line = line;
      port = &s.AttachDevice(Device(), line, com_name + " (simulated)");
      return *port;
    };
  }

  // Runs the program until it ends. `stages` sets its later stages; by default a
  // parameter-menu stage that records it was reached and ends the program.
  int Run(const std::function<void(temperature::TemperatureProgram&)>& stages = {}) {
    s.keys().WatchScreen(s.screen());
    return s.Run([&](platform::Runtime& rt) {
      temperature::TemperatureProgram program(rt, variant_, Opener());
      program.stages.parameter_menu = [this, &program] {
        reached_menu = true;
        menu_temperature = program.current_temperature;
        temperature::ExitProgram(program);
      };
      if (stages) stages(program);
      program_ = &program;
      try {
        temperature::RunTemperatureProgram(program);
      } catch (...) {
        program_ = nullptr;
        throw;
      }
    });
  }

  // Runs `body` on a program whose settings are loaded and whose line and run log are open, as
  // after the start-up, without the start-up itself.
  int RunLayer(const std::function<void(temperature::TemperatureProgram&)>& body) {
    s.keys().WatchScreen(s.screen());
    return s.Run([&](platform::Runtime& rt) {
      temperature::TemperatureProgram program(rt, variant_, Opener());
      temperature::LoadTemperatureSettings(program.common, variant_.settings_item_count,
                                           program.settings);
      program.port = &program.open_port("COM1", variant_.line);
      program.link.AttachPort(*program.port);
      program.link.OpenRunLog(std::string(variant_.run_log_name), nullptr);
      program_ = &program;
      body(program);
    });
  }

  // The instruments on the line: the scripted bridge unless a test puts others there.
  platform::SerialDevice& Device() { return device_on_line ? *device_on_line : bridge; }

  // The commands the program wrote, in order.
  const std::vector<std::string>& Commands() const { return bridge.received(); }
  std::string RunLog() const { return harness::ReadBytes(std::string(variant_.run_log_name)); }
  bool ShownAnywhere(std::string_view text) const {
    const auto& screen = const_cast<harness::Scenario&>(s).screen();
    for (int row = 1; row <= 25; ++row) {
      if (screen.RowText(screen.ShownPage(), row).find(text) != std::string::npos) return true;
    }
    return false;
  }

  const temperature::TemperatureVariant& variant_;
  harness::ScopedTempDir lab;
  harness::Scenario s;
  link_test::ScriptedBridge bridge;
  platform::SerialDevice* device_on_line = nullptr;
  platform::SimulatedPort* port = nullptr;
  std::string opened_port;
  platform::LineSettings opened_line;
  bool reached_menu = false;
  float menu_temperature = 0;
  temperature::TemperatureProgram* program_ = nullptr;
};

}  // namespace temperature_test
