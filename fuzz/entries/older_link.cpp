// Whole runs of TEVIK45L, TEVIK44L, TEVIK44 and TEVIK45 against the simulated BXM-4 and its
// temperature unit, with the demo operator at the bench. The input replaces answers of the
// commands it names ("=S", "=C", the readings, ...) by its own bytes or known texts, late or
// damaged, spoils others through the simulator's faults and the bench (unbalanced or
// overflowing readings, bad cooling, a stuck cooling test), and presses keys. Whatever happens,
// the program ends through its own exit or waits, its settings file stays whole and the curve
// file holds whole lines.

#include <deque>
#include <map>
#include <string>

#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"
#include "fuzz/entries/temperature_lab.h"
#include "iface/older_program.h"
#include "iface/variant.h"
#include "sim/interface_policy.h"
#include "sim/interface_unit.h"
#include "temperature/curve_fonts.h"

namespace fuzz {
namespace {

struct OlderTarget {
  const iface::OlderProgramVariant* variant;
  const char* model;
};
const OlderTarget PROGRAMS[] = {
    {&iface::TEVIK45L, "bxm4-tq5-cryostat"},
    {&iface::TEVIK44L, "bxm4-tq4-cryostat"},
    {&iface::TEVIK44, "bxm4-tq4-furnace"},
    {&iface::TEVIK45, "bxm4-tq5-furnace"},
};

// Every command of both dialects; the heater command is "H" whatever its digits.
const char* const COMMANDS[] = {"=S",  "=C",  "-", "*", "#", "t", "u", "&", "XC0",
                                "XC1", "XP1", "Y", "C", "T", "H", "m", "G", "S"};

// Texts of both dialects, so that replaced answers still lead somewhere.
const char* const KNOWN_REPLIES[] = {"OK\r\n",
                                     "OK U\r\n",
                                     "E1\r\n",
                                     "E2\r\n",
                                     "E8\r\n",
                                     " C",
                                     " N",
                                     "0010.0\r\n",
                                     "+0123  1\r\n",
                                     "-9999  3\r\n",
                                     "+0042 10\r\n",
                                     "01078\r\n",
                                     "00214\r\n",
                                     "\n",
                                     "1",
                                     "0",
                                     "** BXM-4 IS READY\r\n",
                                     "** TQ-5 READY    \r\n",
                                     "** COOLING IS OK \r\n",
                                     "E8 BAD COOLING   \r\n",
                                     "E1 BXM UNBALANCED\r\n",
                                     "E5 SENSOR ERROR  \r\n",
                                     "** HEAT 0040     \r\n",
                                     "** STOP          \r\n",
                                     "** BELT DISABLE  \r\n",
                                     "** Cool test ON  \r\n"};

// Past this many commands the unit falls silent: a run that would go on for hours of virtual
// time ends on the program's silence screen instead.
constexpr std::size_t COMMAND_BUDGET = 400;

struct Replacement {
  std::string bytes;  // empty: no answer at all
  double delay_s = 0.01;
  bool damaged = false;
};

std::string CommandName(const std::string& spelt) {
  if (spelt.size() == 5 && spelt[0] == 'H') return "H";
  return spelt;
}

// The unit's side of the line, with the answers the input replaces. The unit sends its
// answer while it takes the command, so the command being answered is the last one it took.
class TamperedUnit : public platform::SerialDevice, public platform::SimulatedLine {
 public:
  TamperedUnit(sim::InterfaceUnit& unit, std::map<std::string, std::deque<Replacement>> replaced)
      : unit_(unit), replaced_(std::move(replaced)) {}

  void Attach(platform::SimulatedLine& line) override {
    line_ = &line;
    unit_.Attach(*this);
  }
  void OnByte(uint8_t byte, double t) override {
    if (unit_.Commands().size() >= COMMAND_BUDGET) return;
    unit_.OnByte(byte, t);
  }

  const platform::Clock& clock() const override { return line_->clock(); }
  void Send(std::string_view bytes, double earliest, bool error) override {
    const auto& commands = unit_.Commands();
    if (commands.size() != answering_) {
      answering_ = commands.size();
      auto& queue = replaced_[CommandName(commands.back())];
      replacing_ = !queue.empty();
      if (replacing_) {
        const Replacement r = std::move(queue.front());
        queue.pop_front();
        if (!r.bytes.empty()) line_->Send(r.bytes, earliest + r.delay_s, r.damaged);
      }
    }
    // The rest of a replaced answer is not sent either.
    if (!replacing_) line_->Send(bytes, earliest, error);
  }
  void DropUnsent(double t) override { line_->DropUnsent(t); }
  double QueueEnd() const override { return line_->QueueEnd(); }

 private:
  sim::InterfaceUnit& unit_;
  std::map<std::string, std::deque<Replacement>> replaced_;
  platform::SimulatedLine* line_ = nullptr;
  std::size_t answering_ = 0;
  bool replacing_ = false;
};

// One spoilt exchange or bench change from the input.
void AddTrouble(FuzzInput& in, sim::InterfaceUnit& unit,
                std::map<std::string, std::deque<Replacement>>& replaced) {
  using sim::FaultKind;
  const uint8_t what = in.Byte();
  const std::string command = COMMANDS[in.Byte() % std::size(COMMANDS)];
  const uint8_t how = in.Byte();
  auto fault = [&](FaultKind kind) {
    sim::Fault f = sim::MakeFault(kind, command);
    f.delay_s = (how & 15) * 2.0;
    f.position = 1 + (how >> 4);
    f.code = static_cast<int16_t>(how % 100);
    unit.faults().Add(f);
  };
  sim::InterfaceBench& bench = unit.bench();
  switch (what % 16) {
    case 0:
    case 1: {
      Replacement r;
      r.bytes = what % 16 == 0 ? std::string(in.Bytes(in.Word() % 600))
                               : KNOWN_REPLIES[in.Byte() % std::size(KNOWN_REPLIES)];
      r.delay_s = 0.01 + (how & 7) * ((how >> 3) & 1 ? 3.5 : 0.2);
      r.damaged = (how >> 6) == 3;
      replaced[command].push_back(std::move(r));
      return;
    }
    case 2:
      replaced[command].push_back(Replacement{});
      return;
    case 3:
      return fault(FaultKind::LateReply);
    case 4:
      return fault(FaultKind::Unterminated);
    case 5:
      return fault(FaultKind::LoneLf);
    case 6:
      return fault(FaultKind::EndlessLine);
    case 7:
      return fault(FaultKind::ReceiveError);
    case 8:
      return fault(FaultKind::BadCooling);
    case 9:
      return fault(FaultKind::SensorOpen);
    case 10:
      return fault(FaultKind::MalformedReading);
    case 11:
      return fault(FaultKind::RangeIndex);
    case 12:
      bench.unbalance_readings = how % 40;
      return;
    case 13:
      bench.overflow_readings = how % 40;
      return;
    case 14:
      bench.cooling_ok = (how & 1) != 0;
      bench.cooling_test_stuck = (how & 2) != 0;
      return;
    default:
      bench.zero_set = (how & 1) != 0;
      return;
  }
}

}  // namespace

int FuzzOlderLink(const uint8_t* data, std::size_t size) {
  EnterEmptyWorkDirectory();
  FuzzInput in(data, size);
  const uint8_t flags = in.Byte();
  const OlderTarget& target = PROGRAMS[flags & 3];
  const temperature::TemperatureVariant& variant = target.variant->temperature;

  sim::InterfaceConfig config =
      sim::DefaultInterfaceConfig(*sim::FindInterfaceVariant(target.model));
  config.seed = in.Word();
  sim::InterfaceUnit unit(config);
  std::map<std::string, std::deque<Replacement>> replaced;
  const int count = in.Byte() % 48;
  for (int i = 0; i < count; ++i) AddTrouble(in, unit, replaced);

  const std::string settings_name(variant.settings_file_name);
  WriteFile(settings_name, TemperatureSettingsBytes(variant, (flags & 8) != 0));
  WriteFile(std::string(temperature::CURVE_FONT_FILE), TemperatureFontFile());

  FuzzRun run(36000.0 + (flags >> 4) * 3000.0);
  // The operator looks at the screen before each command only: reading it at every rendering
  // as well would be half the cost of a run under the fuzzer.
  sim::InterfaceDemoPolicy demo(run.screen(), unit);
  unit.SetPolicy(&demo);
  TamperedUnit device(unit, std::move(replaced));
  platform::SimulatedPort* port = nullptr;
  auto open_port = [&](const std::string&,
                       const platform::LineSettings& line) -> platform::SerialPort& {
    if (!port) port = &run.Attach(device, line);
    return *port;
  };
  // A run of the empty unit; Ctrl+Q would end a run at once, so a started one is given some
  // hours first.
  const bool start_run = (flags & 4) != 0;
  ScriptTemperatureOperator(run, in, start_run, "F", start_run ? 4 * 3600.0 : 60.0);

  const RunEnd end = run.Run([&](platform::Runtime& rt) {
    iface::OlderProgram older(rt, *target.variant, open_port);
    iface::RunOlderProgram(older);
  });
  // These programs keep no run log.
  CheckTemperatureRunEnd(run, end, variant, false);
  return 0;
}

}  // namespace fuzz
