// The temperature-sim tool on a pseudo-terminal, reached through the host serial port.

#include <gtest/gtest.h>

#include <string>

#include "platform/serial_port.h"
#include "tests/sim/tool_process.h"

#ifndef TEMPERATURE_SIM_PATH
#define TEMPERATURE_SIM_PATH ""  // the tool is not built: its tests skip
#endif

namespace sim {
namespace {

using testing::LinkPath;
using testing::ReadFromPort;
using testing::Tool;

class TemperatureSimTool : public ::testing::Test {
 protected:
  // A skip raised in SetUp keeps the test body from running, so no test tries to start a tool that
  // is not there.
  void SetUp() override {
    if (std::string(TEMPERATURE_SIM_PATH).empty()) GTEST_SKIP() << "temperature-sim is not built";
  }
};

TEST_F(TemperatureSimTool, CryostatInitialisationAndBenchCommandsOverThePseudoTerminal) {
  const std::string link = LinkPath("temperature-sim-cryostat");
  Tool tool(TEMPERATURE_SIM_PATH, {"--unit", "none", "--link", link});
  ASSERT_TRUE(tool.Running());
  // The tool's announcement of the link is awaited before the port is opened, since opening
  // depends on the link being in place.
  ASSERT_NE(tool.ReadLine().find("linked at " + link), std::string::npos);
  ::setenv("COM1", link.c_str(), 1);
  auto port = platform::OpenHostPort("COM1", platform::LINE_4800_8N1);

  port->Write("t");
  // Reply lines are 19 bytes: the text padded with blanks to 17, then CR and LF.
  EXPECT_EQ(ReadFromPort(*port, 19, 3.0, true), "** BELT DISABLE  \r\n");
  port->Write("Y");
  EXPECT_EQ(ReadFromPort(*port, 19, 3.0, true), "** NO CRYOSTAT   \r\n");
  tool.Type("attach cryostat");
  // Reading the answer to the typed command first makes sure the cryostat is attached before the
  // next "Y" goes out on the separate serial line.
  EXPECT_NE(tool.ReadLine().find("cryostat at 22.0 C"), std::string::npos);
  port->Write("Y");
  EXPECT_EQ(ReadFromPort(*port, 19, 3.0, true), "** CRYOSTAT READY\r\n");
  port->Write("XP1");
  // This reply is a single byte without a line end, so the read stops on the count alone.
  EXPECT_EQ(ReadFromPort(*port, 1, 3.0, false), "1");

  // The fault holds for one reply: the first "T" gets the error line, the second a normal reading.
  tool.Type("fault reply E5 SENSOR ERROR on T");
  EXPECT_NE(tool.ReadLine().find("E5 SENSOR ERROR"), std::string::npos);
  port->Write("T");
  EXPECT_EQ(ReadFromPort(*port, 19, 3.0, true), "E5 SENSOR ERROR  \r\n");
  port->Write("T");
  // 22 degrees: 108.6 ohm.
  EXPECT_EQ(ReadFromPort(*port, 19, 3.0, true), "01086            \r\n");

  port->Write("H");
  ::usleep(500000);
  // The digits follow the "H" after half a second, as the programs send them.
  port->Write("0020");
  EXPECT_EQ(ReadFromPort(*port, 19, 3.0, true), "** HEAT 0020     \r\n");
  tool.Type("status");
  EXPECT_NE(tool.ReadLine().find("heater 0020, no nitrogen; coil: specimen"), std::string::npos);
}

TEST_F(TemperatureSimTool, HelpListsOptionsAndBenchCommands) {
  Tool tool(TEMPERATURE_SIM_PATH, {"--help"});
  ASSERT_TRUE(tool.Running());
  std::string all;
  // The tool prints its help and ends: reading past the end returns at once.
  for (int i = 0; i < 200; ++i) all += tool.ReadLine(2) + "\n";
  for (const char* item : {"--unit", "--link", "--sensor-offset", "attach furnace|cryostat|none",
                           "fill", "argon", "fault cooling", "fault blocksilence"})
    EXPECT_NE(all.find(item), std::string::npos) << item;
}

}  // namespace
}  // namespace sim
