#pragma once
// The fault matrix: one fault of the simulated bridge at one kind of exchange, and the answer
// the program must give (its exit code and a text it must have shown), with every file of the
// laboratory directory left byte for byte as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/scripted_keys.h"
#include "sim/faults.h"
#include "tests/harness/lab_files.h"
#include "tests/harness/seen_renderer.h"

namespace reliability {

using harness::SeenRenderer;

// Texts both programs show alike.
constexpr const char* RS232 = "####  RS-232  COMMUNICATION  ERROR";
constexpr const char* UNEXPECTED = "Unexpected message : ";
constexpr const char* NO_MESSAGE = "No message received";
constexpr const char* NO_TERMINATION = "No termination received";
constexpr const char* LENGTH = "Unexpected lenght of message";
constexpr const char* BAD_REPLY = "?? BAD REPLY";
constexpr const char* MAIN_TITLE = "MAIN";
constexpr const char* RECEIVE_ERROR = "Receive error: serial COM1 (simulated): framing error";

enum class Exchange { Greeting, FirmwareDate, StatusCommand, SpinBlock, BulkBlock, Stop };

inline const char* ExchangeName(Exchange e) {
  switch (e) {
    case Exchange::Greeting:
      return "Greeting";
    case Exchange::FirmwareDate:
      return "FirmwareDate";
    case Exchange::StatusCommand:
      return "StatusCommand";
    case Exchange::SpinBlock:
      return "SpinBlock";
    case Exchange::BulkBlock:
      return "BulkBlock";
    case Exchange::Stop:
      return "Stop";
  }
  return "?";
}

struct FaultCase {
  const char* name;  // the fault, for the test's name
  Exchange exchange;
  sim::Fault fault;
  int exit_code;          // 1: a fatal screen ended the program; 0: it went on until Ctrl+Q
  const char* shown;      // a text the program must have shown on some row
  bool measured = false;  // the measurement of the exchange (or after the stop) was taken
};

inline std::string CaseName(const ::testing::TestParamInfo<FaultCase>& info) {
  return std::string(ExchangeName(info.param.exchange)) + "_" + info.param.name;
}

inline std::ostream& operator<<(std::ostream& out, const FaultCase& c) {
  return out << ExchangeName(c.exchange) << "/" << c.name;
}

// A result pair and a bulk list of earlier work lie in the directory too.
inline void WriteEarlierWork() {
  harness::WriteBytes("SITE.RAN", std::string(128, '\x02'));
  harness::WriteBytes("SITE.ASC", "report\r\n");
  harness::WriteBytes("BULK.TMP", "list\r\n");
}

// Long after the exchange: a key for a fatal screen, then Ctrl+Q for a program that went on.
inline void KeysToTheEnd(platform::ScriptedKeys& keys) {
  keys.At(400, platform::Key::Char(platform::CHAR_ENTER));
  keys.At(410, platform::Key::Char(platform::CHAR_CTRL_Q));
}

// Every file of a directory with its bytes.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

inline sim::Fault FaultOn(sim::FaultKind kind, std::string command, double delay_s = 0,
                          int length = 0, int position = 1) {
  sim::Fault fault = sim::MakeFault(kind, std::move(command));
  fault.delay_s = delay_s;
  fault.length = length;
  fault.position = position;
  return fault;
}

// What a cell of the temperature programs' matrices says of the heating after the fault.
enum class Heater {
  Unchecked,  // the run goes on and ends by STOP, which switches it off anyway
  Off,        // "H" with "0000" after the fault
  Left,       // nothing more sent to the heater after the fault
};

inline sim::Fault Fault(sim::FaultKind kind, std::string command, double delay_s = 0,
                        int position = 1) {
  return FaultOn(kind, std::move(command), delay_s, 0, position);
}
inline sim::Fault Text(std::string text, std::string command) {
  return sim::ReplyFault(std::move(text), std::move(command));
}

// The heating after command `from` of `commands` as `heater` says, `power` what is left on.
inline void CheckHeater(Heater heater, const std::vector<std::string>& commands, std::size_t from,
                        int power) {
  const auto begin = commands.begin() + static_cast<long>(std::min(from, commands.size()));
  const bool off_after =
      std::find_if(begin, commands.end(), [](const std::string& x) {
        return x.size() > 1 && x[0] == 'H' && x.find_first_not_of('0', 1) == std::string::npos;
      }) != commands.end();
  if (heater == Heater::Off) {
    EXPECT_TRUE(off_after) << "the heating was not switched off";
    EXPECT_EQ(power, 0);
  }
  if (heater == Heater::Left) {
    EXPECT_FALSE(off_after) << "the heating was switched off";
  }
}

inline sim::Fault CodeOn(int16_t code, int position, std::string command) {
  return sim::InBandFault(code, position, std::move(command));
}

}  // namespace reliability
