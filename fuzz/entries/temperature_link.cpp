// Whole TEVIKL and TEVIK runs against instruments that answer every command with bytes of the
// input (late, damaged or never), and an operator who presses keys of the input: whatever the
// line carries, the program ends through its own exit or waits, its settings file stays whole
// and its run log holds only whole lines.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"
#include "temperature/program.h"
#include "temperature/startup.h"
#include "temperature/variant.h"
#include "tests/harness/lab_files.h"

namespace fuzz {
namespace {

// The laboratory's settings: a standard platinum sensor, the furnace's limits or the cryostat's.
std::vector<harness::SettingsItem> SettingsOf(const temperature::TemperatureVariant& variant,
                                              bool colour) {
  const bool furnace = variant.unit == temperature::UnitKind::Furnace;
  std::vector<harness::SettingsItem> items = {{1, "COMPORT"},
                                              {0.025f, "ETAL"},
                                              {1.04f, "GAIN"},
                                              {furnace ? 700.0f : 20.0f, "TEMPMAX"},
                                              {furnace ? 40.0f : -190.0f, "TEMPMIN"},
                                              {2, "HEAT RATE"},
                                              {0, "LINGER"},
                                              {100, "SENSOR R0"},
                                              {0, "SENSOR OFFSET"},
                                              {0.0039083f, "SENSOR A"},
                                              {-5.775e-7f, "SENSOR B"},
                                              {-4.183e-12f, "SENSOR C"},
                                              {colour ? 1.0f : 0.0f, "COLOUR"},
                                              {1, "RANGE CONSTANT"}};
  if (furnace) items.push_back({7, "TEMP CEILING"});
  return items;
}

// Replies often enough of the texts the layer looks for, so that runs get far.
const char* const KNOWN_REPLIES[] = {
    "** BELT DISABLE  \r\n", "** AUTO RANGE    \r\n", "** END OF ZEROING\r\n",
    "** CRYOSTAT READY\r\n", "** TQ-5 READY    \r\n", "** COOLING IS OK \r\n",
    "02000            \r\n", "E8 BAD COOLING   \r\n", "E7 ZEROING ERROR \r\n",
    "** Cool test OFF \r\n", "** Cool test ON  \r\n", "1",
    "** BULK          \r\n", "** STOP          \r\n", "\n",
    "E5 SENSOR ERROR  \r\n"};

int RunProgram(const temperature::TemperatureVariant& variant, const uint8_t* data,
               std::size_t size) {
  static const bool in_work_directory = chdir(WorkDirectory().c_str()) == 0;
  Check(in_work_directory, "cannot enter the work directory");
  ClearWorkDirectory();

  FuzzInput in(data, size);
  const uint8_t flags = in.Byte();
  std::vector<ListedReply> replies;
  if (flags & 1) replies.push_back({"** BELT DISABLE  \r\n"});
  const int count = in.Byte() % 48;
  for (int i = 0; i < count; ++i) {
    const uint8_t how = in.Byte();
    ListedReply reply;
    // Low bits: a known text or input bytes; then a delay up to 25 s and a damaged last byte.
    if ((how & 3) != 0) {
      reply.bytes = KNOWN_REPLIES[in.Byte() % std::size(KNOWN_REPLIES)];
    } else {
      reply.bytes = std::string(in.Bytes(in.Word() % 600));
    }
    reply.delay_s = 0.01 + ((how >> 2) & 7) * ((how >> 5) & 1 ? 3.5 : 0.2);
    reply.damaged = (how >> 6) == 3;
    replies.push_back(std::move(reply));
  }

  const std::string settings_name(variant.settings_file_name);
  const std::string settings = harness::SettingsBytes(SettingsOf(variant, (flags & 2) != 0));
  WriteFile(settings_name, settings);

  FuzzRun run(80000.0 + (flags >> 4) * 400.0);
  ReplyListDevice device(std::move(replies), TemperatureCommandIncomplete);
  platform::SimulatedPort* port = nullptr;
  auto open_port = [&](const std::string&,
                       const platform::LineSettings& line) -> platform::SerialPort& {
    if (!port) port = &run.Attach(device, line);
    return *port;
  };
  double t = 0;
  for (int k = 0; k < 64 && !in.Empty(); ++k) {
    t += (in.Byte() % 64) * 0.25;
    platform::Key key = KeyFrom(in);
    if (key.kind == platform::KeyKind::Char && (key.code == '/' || key.code == '\\'))
      key.code = '_';
    run.keys().At(t, key);
  }
  // A key for a failure screen now and then, and at last the operator ends the run.
  for (int k = 0; k < 20; ++k) {
    run.keys().At(t + 60 + 30 * k, platform::Key::Char(platform::CHAR_ENTER));
    run.keys().At(t + 75 + 30 * k, platform::Key::Char(platform::CHAR_CTRL_Q));
  }

  const RunEnd end = run.Run([&](platform::Runtime& rt) {
    temperature::TemperatureProgram program(rt, variant, open_port);
    temperature::RunTemperatureProgram(program);
  });
  DumpIfAsked(run, end == RunEnd::ProgramEnd ? "program end" : "program waits");
  CheckScreen(run.screen());
  CheckTemperatureShown(run.screen());
  Check(end == RunEnd::ProgramEnd || end == RunEnd::Stalled,
        "a screen outcome escaped the program, or the program returned");
  if (end == RunEnd::ProgramEnd) Check(run.exit_code() == 0 || run.exit_code() == 1, "exit code");
  CheckSettingsFile(settings_name);
  CheckRunLog(std::string(variant.run_log_name));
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
