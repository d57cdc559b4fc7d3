// The older set-ups of the temperature-sim tool on a pseudo-terminal, reached through the host
// serial port opened at 300 baud 7E1 as the older programs open it. A pseudo-terminal carries
// no parity: damaged bytes are shown on the in-process line only.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/serial_port.h"
#include "tests/sim/tool_process.h"

#ifndef TEMPERATURE_SIM_PATH
#define TEMPERATURE_SIM_PATH ""  // the tool is not built: its tests skip
#endif

namespace sim {
namespace {

using testing::Clock;
using testing::LinkPath;
using testing::ReadFromPort;
using testing::Tool;

struct Step {
  const char* command;
  const char* reply;
  bool line = true;  // the reply ends with LF (else a fixed count of characters)
};

class InterfaceSimTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(TEMPERATURE_SIM_PATH).empty()) GTEST_SKIP() << "temperature-sim is not built";
  }

  // Starts the tool with `model` and opens its line as COM1 at 300 baud 7E1.
  void Start(const char* model) {
    link_ = LinkPath(model);
    tool_ = std::make_unique<Tool>(
        TEMPERATURE_SIM_PATH,
        std::vector<std::string>{"--model", model, "--load", "standard", "--standard", "2.56e-3",
                                 "--noise", "0", "--link", link_});
    ASSERT_TRUE(tool_->Running());
    ASSERT_NE(tool_->ReadLine().find("linked at " + link_), std::string::npos);
    ::setenv("COM1", link_.c_str(), 1);
    port_ = platform::OpenHostPort("COM1", platform::LINE_300_7E1);
  }

  void Run(std::initializer_list<Step> steps) {
    for (const Step& s : steps) {
      SCOPED_TRACE(s.command);
      const std::string command = s.command;
      if (command.size() == 5 && command[0] == 'H') {
        // The heater's power follows its command half a second later.
        port_->Write("H");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        port_->Write(command.substr(1));
      } else {
        port_->Write(command);
      }
      const std::string reply = s.reply;
      const auto sent = Clock::now();
      EXPECT_EQ(ReadFromPort(*port_, s.line ? 100 : reply.size(), 8.0, s.line), reply);
      if (s.line && reply.size() > 1) {
        // Paced at 300 baud: ten bits a character.
        const double took = std::chrono::duration<double>(Clock::now() - sent).count();
        EXPECT_GT(took, (reply.size() - 1) / 30.0);
      }
    }
  }

  std::string link_;
  std::unique_ptr<Tool> tool_;
  std::unique_ptr<platform::SerialPort> port_;
};

TEST_F(InterfaceSimTool, Tq5CryostatStartUp) {
  Start("bxm4-tq5-cryostat");
  Run({{"t", "** BELT DISABLE  \r\n"},
       {"u", "** BXM-4 IS READY\r\n"},
       {"&", "** LEVEL SET     \r\n"},
       {"XC0", "** Cool test OFF \r\n"},
       {"Y", "** CRYOSTAT READY\r\n"},
       {"XP1", "1", false},
       {"H0000", "** HEAT 0000     \r\n"},
       {"C", "** Cool test OFF \r\n"},
       {"m", "+0512  7\r\n"}});
}

TEST_F(InterfaceSimTool, Tq4CryostatStartUp) {
  Start("bxm4-tq4-cryostat");
  Run({{"=S", "0007.0\r\n"},
       {"-", "OK U\r\n"},
       {"=C", " C", false},
       {"Y", "", false},
       {"=C", " N", false},
       {"N", "", false},
       {"*", "OK\r\n"},
       {"G", "+0512 07\r\n"}});
  // A bench command typed on the tool's input reaches the unit.
  tool_->Type("zero off");
  EXPECT_NE(tool_->ReadLine().find("zero off"), std::string::npos);
  Run({{"G", "E1\r\n"}});
}

TEST_F(InterfaceSimTool, Tq4FurnaceStartUp) {
  Start("bxm4-tq4-furnace");
  Run({{"=S", "0007.0\r\n"},
       {"-", "OK U\r\n"},
       {"=C", " C", false},
       {"N", "", false},
       {"=C", " C", false},
       {"N", "", false},
       {"*", "OK\r\n"},
       {"C", "OK\r\n"}});
}

TEST_F(InterfaceSimTool, Tq5FurnaceStartUp) {
  Start("bxm4-tq5-furnace");
  Run({{"t", "** BELT DISABLE  \r\n"},
       {"u", "** BXM-4 IS READY\r\n"},
       {"&", "** LEVEL SET     \r\n"},
       {"XC1", "** Cool test ON  \r\n"},
       {"#", "** TQ-5 READY    \r\n"},
       {"C", "** COOLING IS OK \r\n"}});
}

}  // namespace
}  // namespace sim
