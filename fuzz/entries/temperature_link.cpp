// Whole TEVIKL and TEVIK runs against instruments that answer every command with bytes of the
// input (late, damaged or never), and an operator who presses keys of the input: whatever the
// line carries, the program ends through its own exit or waits, its settings file stays whole
// and its run log holds only whole lines.

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"
#include "fuzz/entries/temperature_lab.h"
#include "temperature/curve_fonts.h"
#include "temperature/program.h"
#include "temperature/run_stages.h"
#include "temperature/startup.h"
#include "temperature/variant.h"

namespace fuzz {
namespace {

// "** BULK" and a whole bulk block of range 2: out, in, out.
std::string BulkAnswer() {
  std::string bytes = "** BULK          \r\n";
  auto word = [&](int w) {
    bytes.push_back(static_cast<char>(w & 0xff));
    bytes.push_back(static_cast<char>((w >> 8) & 0xff));
  };
  word(2);
  for (int i = 1; i <= 400; ++i) word(8192 + (i > 100 && i <= 300 ? 1500 : 20));
  return bytes;
}

// One queued answer: its bytes, how long after the command they start, and whether the last
// byte arrives damaged (a receive error).
struct ListedReply {
  std::string bytes;
  double delay_s = 0.01;
  bool damaged = false;
};

// True while the bytes heard are only the start of a command: "XC0", "XC1", "XP1", and "H"
// with its four digits.
bool CommandIncomplete(std::string_view spelt) {
  if (spelt == "X" || spelt == "XC" || spelt == "XP") return true;
  if (spelt.empty() || spelt[0] != 'H' || spelt.size() >= 5) return false;
  return spelt.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
}

// Replies often enough of the texts the layer looks for, so that runs get far.
const char* const KNOWN_REPLIES[] = {
    "** BELT DISABLE  \r\n", "** AUTO RANGE    \r\n", "** END OF ZEROING\r\n",
    "** CRYOSTAT READY\r\n", "** TQ-5 READY    \r\n", "** COOLING IS OK \r\n",
    "01078            \r\n", "E8 BAD COOLING   \r\n", "E7 ZEROING ERROR \r\n",
    "** Cool test OFF \r\n", "** Cool test ON  \r\n", "1",
    "** BULK          \r\n", "** STOP          \r\n", "\n",
    "E5 SENSOR ERROR  \r\n", "** HEAT 0040     \r\n", "02000            \r\n",
    "00214            \r\n"};

// The commands the instruments take; a heater command is "H" whatever its digits.
const char* const COMMANDS[] = {"t",   "u", "R", "Z", "XC0", "XC1", "Y",
                                "XP1", "#", "C", "T", "H",   "B",   "S"};

// The BXM-5 and TQ-5 as a script: each command is answered by the next reply the input queued
// for it, and by the instruments' normal answer when none is left. A cryostat reads cold.
class InstrumentScript : public platform::SerialDevice {
 public:
  InstrumentScript(bool cryostat, std::map<std::string, std::deque<ListedReply>> queued)
      : cryostat_(cryostat), queued_(std::move(queued)) {}
  void Attach(platform::SimulatedLine& line) override { line_ = &line; }
  void OnByte(uint8_t byte, double t) override {
    spelt_.push_back(static_cast<char>(byte));
    if (CommandIncomplete(spelt_)) return;
    std::string command = spelt_;
    spelt_.clear();
    if (command[0] == 'H') command = "H";
    if (command == "S") line_->DropUnsent(t);
    auto& queue = queued_[command];
    if (!queue.empty()) {
      const ListedReply reply = std::move(queue.front());
      queue.pop_front();
      if (!reply.bytes.empty()) line_->Send(reply.bytes, t + reply.delay_s, reply.damaged);
      return;
    }
    line_->Send(NormalAnswer(command), t + (command == "B" || command == "Z" ? 2.5 : 0.05));
  }

 private:
  std::string NormalAnswer(const std::string& command) const {
    static const std::string bulk = BulkAnswer();
    if (command == "t" || command == "u") return "** BELT DISABLE  \r\n";
    if (command == "R") return "** AUTO RANGE    \r\n";
    if (command == "Z") return "** END OF ZEROING\r\n";
    if (command == "XC0") return "** Cool test OFF \r\n";
    if (command == "XC1") return "** Cool test ON  \r\n";
    if (command == "Y") return cryostat_ ? "** CRYOSTAT READY\r\n" : "** NO CRYOSTAT   \r\n";
    if (command == "XP1") return "1";
    if (command == "#") return "** TQ-5 READY    \r\n";
    if (command == "C") return "** COOLING IS OK \r\n";
    if (command == "T") return cryostat_ ? "00214            \r\n" : "01078            \r\n";
    if (command == "H") return "** HEAT          \r\n";
    if (command == "B") return bulk;
    if (command == "S") return "** STOP          \r\n";
    return "E1 COMMAND ERROR \r\n";
  }

  bool cryostat_;
  std::map<std::string, std::deque<ListedReply>> queued_;
  platform::SimulatedLine* line_ = nullptr;
  std::string spelt_;
};

int RunProgram(const temperature::TemperatureVariant& variant, const uint8_t* data,
               std::size_t size) {
  EnterEmptyWorkDirectory();

  FuzzInput in(data, size);
  const uint8_t flags = in.Byte();
  std::map<std::string, std::deque<ListedReply>> queued;
  const int count = in.Byte() % 64;
  for (int i = 0; i < count; ++i) {
    const std::string command = COMMANDS[in.Byte() % std::size(COMMANDS)];
    const uint8_t how = in.Byte();
    ListedReply reply;
    // Low bits: a bulk block, a known text or input bytes; then a delay up to 25 s and a
    // damaged last byte.
    if ((how & 3) == 3) {
      reply.bytes = BulkAnswer();
    } else if ((how & 3) != 0) {
      reply.bytes = KNOWN_REPLIES[in.Byte() % std::size(KNOWN_REPLIES)];
    } else {
      reply.bytes = std::string(in.Bytes(in.Word() % 1200));
    }
    reply.delay_s = 0.01 + ((how >> 2) & 7) * ((how >> 5) & 1 ? 3.5 : 0.2);
    reply.damaged = (how >> 6) == 3;
    queued[command].push_back(std::move(reply));
  }

  const std::string settings_name(variant.settings_file_name);
  const std::string settings = TemperatureSettingsBytes(variant, (flags & 2) != 0);
  WriteFile(settings_name, settings);
  WriteFile(std::string(temperature::CURVE_FONT_FILE), TemperatureFontFile());

  FuzzRun run(80000.0 + (flags >> 4) * 400.0);
  InstrumentScript device(variant.unit == temperature::UnitKind::Cryostat, std::move(queued));
  platform::SimulatedPort* port = nullptr;
  auto open_port = [&](const std::string&,
                       const platform::LineSettings& line) -> platform::SerialPort& {
    if (!port) port = &run.Attach(device, line);
    return *port;
  };
  // A run of the specimen; Ctrl+Q a minute after the input's keys.
  ScriptTemperatureOperator(run, in, (flags & 4) != 0, "S\r", 60);

  const RunEnd end = run.Run([&](platform::Runtime& rt) {
    temperature::TemperatureProgram program(rt, variant, open_port);
    temperature::InstallRunStages(program);
    temperature::RunTemperatureProgram(program);
  });
  CheckTemperatureRunEnd(run, end, variant, true);
  return 0;
}

}  // namespace

int FuzzTeviklLink(const uint8_t* data, std::size_t size) {
  return RunProgram(temperature::TEVIKL_VARIANT, data, size);
}

int FuzzTevikLink(const uint8_t* data, std::size_t size) {
  return RunProgram(temperature::TEVIK_VARIANT, data, size);
}

}  // namespace fuzz
