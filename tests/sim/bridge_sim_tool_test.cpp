// The bridge-sim tool on a pseudo-terminal, reached through the host serial port (termios),
// as a program started with COM1=PATH reaches it.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/serial_port.h"
#include "tests/sim/bridge_fixture.h"
#include "tests/sim/tool_process.h"

#ifndef BRIDGE_SIM_PATH
#define BRIDGE_SIM_PATH ""  // the tool is not built: its tests skip
#endif

namespace sim {
namespace {

using testing::Clock;
using testing::LinkPath;
using testing::ReadFromPort;
using testing::Tool;

class BridgeSimTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(BRIDGE_SIM_PATH).empty()) GTEST_SKIP() << "bridge-sim is not built";
  }
};

TEST_F(BridgeSimTool, AnswersTheGreetingOnAPseudoTerminal) {
  const std::string link = LinkPath("bridge-sim-greeting");
  Tool tool(BRIDGE_SIM_PATH, {"--model", "bxm5s", "--link", link});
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
  Tool tool(BRIDGE_SIM_PATH, {"--model", "bxm5s", "--link", link, "--specimen",
                              "3.1e-4,3.0e-4,2.9e-4,4e-6,-2e-6,3e-6"});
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
  Tool tool(BRIDGE_SIM_PATH, {"--link", path});
  ASSERT_TRUE(tool.Running());
  EXPECT_EQ(tool.ReadLine(2), "");  // nothing served
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace sim
