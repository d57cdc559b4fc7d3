// Whole ARVIK and MANVI runs against a bridge that answers every command with bytes of the
// input, and an operator who presses keys of the input: whatever the line carries, the program
// ends through its own exit or waits, and leaves its settings and PAFA.SAV intact.

#include <string>
#include <vector>

#include "arvik/program.h"
#include "arvik/shell.h"
#include "arvik/startup.h"
#include "arvik/variant.h"
#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"
#include "lib/pafa_file.h"
#include "lib/settings.h"
#include "manvi/manvi.h"
#include "manvi/program.h"
#include "platform/number_text.h"
#include "tests/harness/lab_files.h"

namespace fuzz {
namespace {

// Prepares a work directory with settings, PAFA.SAV and a help file, then runs a whole program on
// a simulated port whose device holds a list of replies. Both entry points share one routine; flag
// bits decide whether well-formed replies head the list, and input bytes fill the rest. Keys from
// the input come next, then repeated Ctrl+Q. The run may end by program exit or by stalling, and
// both saved files are checked either way.
const std::vector<harness::SettingsItem> ARVIK_SETTINGS = {
    {1, "COMPORT"},   {2.5e-2f, "ETALB"}, {1.04f, "GAINB"},     {2.0e-2f, "ETALA"},
    {0.97f, "GAINA"}, {-17.5f, "DELTA"},  {-8.0e-6f, "HOLDER"}, {0, "HOLDERC"},
    {0, "HOLDERS"},   {10, "ACT VOL"},    {1, "RANGE CONSTANT"}};
const std::vector<harness::SettingsItem> MANVI_SETTINGS = {
    {1, "COMPORT"},  {2.5e-2f, "ETAL"}, {1.04f, "GAIN"},      {-8.0e-6f, "HOLDER"},
    {10, "ACT VOL"}, {0, "NO BRIDGE"},  {1, "RANGE CONSTANT"}};

// 58 bytes dated month 12 of year 05.
std::string FirmwareReply() {
  // Each replacement puts in as many characters as it takes out, so the length stays 58 and the
  // line end fills the last two bytes.
  std::string reply(58, ' ');
  reply.replace(0, 6, "BXM-5S");
  reply.replace(10, 5, "12/05");
  reply.replace(56, 2, "\r\n");
  return reply;
}

void CheckPafaFile() {
  const std::string bytes = ReadFile(std::string(lib::PAFA_FILE_NAME));
  Check(bytes.size() == lib::PAFA_RECORD_COUNT * lib::PAFA_RECORD_LEN, "PAFA.SAV length");
  for (int marker :
       {lib::PAFA_PARAMETERS_MARKER, lib::PAFA_NUMBERS_MARKER, lib::PAFA_NAMES_MARKER}) {
    // Records are numbered from 1, so marker m starts at (m - 1) times the record length. The
    // length check above comes first because compare throws if its start lies past the end of the
    // string.
    Check(bytes.compare((marker - 1) * lib::PAFA_RECORD_LEN, lib::PAFA_RECORD_LEN,
                        lib::PAFA_MARKER) == 0,
          "PAFA.SAV section left without its marker");
  }
}

enum class Program { Arvik, Manvi };

int RunProgram(Program which, const uint8_t* data, std::size_t size) {
  // Result files, lists and logs of an earlier input must not change this run.
  EnterEmptyWorkDirectory();

  FuzzInput in(data, size);
  const uint8_t flags = in.Byte();
  const bool good_greeting = (flags & 1) != 0;
  const bool good_firmware = (flags & 2) != 0;
  const bool no_bridge = which == Program::Manvi && (flags & 4) != 0;

  std::vector<std::string> replies;
  if (good_greeting)
    replies.emplace_back(which == Program::Arvik ? "** BELT ENABLE   \r\n"
                                                 : "** BELT DISABLE  \r\n");
  // List order matters: the firmware reply follows the greeting, but comes first in the list when
  // the greeting flag is off.
  if (which == Program::Arvik && good_firmware) replies.push_back(FirmwareReply());
  // Adds 0 to 31 replies, each asking the input for at most 1199 bytes.
  const int count = in.Byte() % 32;
  for (int i = 0; i < count; ++i) replies.emplace_back(in.Bytes(in.Word() % 1200));

  const std::string settings_name = which == Program::Arvik ? "ARVIK.SAV" : "MANVI.SAV";
  std::vector<harness::SettingsItem> items =
      which == Program::Arvik ? ARVIK_SETTINGS : MANVI_SETTINGS;
  // The items are a copy, so setting NO BRIDGE to -1 for one run leaves the shared table as it was
  // for the next.
  for (auto& item : items) {
    if (item.name == "NO BRIDGE" && no_bridge) item.value = -1;
  }
  WriteFile(settings_name, harness::SettingsBytes(items));
  WriteFile(std::string(lib::PAFA_FILE_NAME), harness::PafaBytes());
  WriteFile(which == Program::Arvik ? "ARVIK.HLP" : "MANVI.HLP", "help\r\n");

  // The top four flag bits give 0 to 15 steps of 5400, so the argument runs from 36000 to 117000.
  FuzzRun run(36000.0 + (flags >> 4) * 5400.0);
  ReplyListDevice device(std::move(replies));
  platform::SimulatedPort* port = nullptr;
  // The device is attached on the first open only; a program that opens its port again gets the
  // same one, whatever name it passes.
  auto open_port = [&](const std::string&) -> platform::SerialPort& {
    if (!port) port = &run.Attach(device, platform::LINE_4800_8N1);
    return *port;
  };
  // The time returned is the base for the twenty Ctrl+Q presses, which fall from t + 30 to t + 68,
  // two apart.
  const double t = ScheduleInputKeys(run, in, 0.1);
  // Then the operator ends the run.
  for (int k = 0; k < 20; ++k)
    run.keys().At(t + 30 + 2 * k, platform::Key::Char(platform::CHAR_CTRL_Q));

  RunEnd end;
  if (which == Program::Arvik) {
    arvik::Shell shell(run.rt(), arvik::ARVIK_VARIANT, open_port);
    arvik::RegisterArvikScreens(shell);
    end = run.Run([&](platform::Runtime&) { arvik::RunProgram(shell); });
  } else {
    manvi::Manvi program(run.rt(), open_port);
    manvi::RegisterManviScreens(program);
    end = run.Run([&](platform::Runtime&) { manvi::RunManvi(program); });
  }
  DumpIfAsked(run, end == RunEnd::ProgramEnd ? "program end" : "program waits");
  CheckScreen(run.screen());
  Check(end == RunEnd::ProgramEnd || end == RunEnd::Stalled,
        "a screen outcome escaped the program, or the program returned");
  // A stalled run has not exited, so its exit code is not tested.
  if (end == RunEnd::ProgramEnd) Check(run.exit_code() == 0 || run.exit_code() == 1, "exit code");
  CheckSettingsFile(settings_name);
  CheckPafaFile();
  return 0;
}

}  // namespace

int FuzzArvikLink(const uint8_t* data, std::size_t size) {
  return RunProgram(Program::Arvik, data, size);
}

int FuzzManviLink(const uint8_t* data, std::size_t size) {
  return RunProgram(Program::Manvi, data, size);
}

}  // namespace fuzz
