// Serial garbage never crashes the command layer: every reply, whatever its bytes, ends in an
// acknowledgement, a reading or one of the layer's own screens, and the run log holds only
// whole lines.

#include <gtest/gtest.h>

#include <random>

#include "temperature/sensor.h"
#include "temperature_fixture.h"

namespace temperature_test {
namespace {

using temperature::TemperatureProgram;

class SerialGarbage : public TemperatureTest {
 protected:
  SerialGarbage() : TemperatureTest(temperature::TEVIK_VARIANT) {}
};

TEST_F(SerialGarbage, RandomRepliesEndInTheLayersOwnWays) {
  std::mt19937 random(20261227);
  std::uniform_int_distribution<int> length(0, 40), byte(0, 255), pick(0, 9);
  const char* commands[] = {"u", "B", "T", "C"};
  for (int run = 0; run < 150; ++run) {
    std::string bytes;
    const int n = length(random);
    for (int i = 0; i < n; ++i) {
      const int choice = pick(random);
      // Line ends and the texts the layer looks for come often enough to matter.
      bytes += choice == 0 ? '\n' : choice == 1 ? '\r' : choice == 2 ? 'E' : char(byte(random));
    }
    if (pick(random) < 3) bytes = "** BULK          \r\n" + bytes;
    const std::string command = commands[run % 4];
    bridge.Answer(command, {{bytes, 0.1, pick(random) == 0}});
    bridge.Answer("0000", {{Line("** STOP"), 0.1}});
    std::filesystem::remove("TEVIK.LOG");
    s.keys().At(s.clock().Now() + 300, platform::Key::Char(13));
    const int code = RunLayer([&](TemperatureProgram& p) {
      if (command == "T") {
        temperature::ReadTemperature(p);
      } else {
        p.link.SendCommand(command);
      }
    });
    ASSERT_TRUE(code == 0 || code == 1) << "run " << run;
    if (code == 0) s.keys().At(s.clock().Now() + 1, platform::Key::Char(13));
    const std::string log = RunLog();
    EXPECT_TRUE(log.empty() || log.substr(log.size() - 2) == "\r\n") << "run " << run;
  }
}

}  // namespace
}  // namespace temperature_test
