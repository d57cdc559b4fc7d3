// Every fault of the simulated interface unit at every kind of exchange of TEVIK45L, TEVIK44L,
// TEVIK44 and TEVIK45: the greeting, the initialisation, the cooling test "C", the sensor test
// "T", and during a run the measure command, "T", "H" and STOP's "S". Each cell names the screen
// the program shows, checks that the settings file and an earlier curve file are unchanged, that
// the run's curve file holds its header and every point measured before the fault as whole
// lines, and whether the heating was switched off. These programs zero nothing and keep no run
// log, so those columns do not apply.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "temperature/curve_file.h"
#include "tests/iface/older_fixture.h"
#include "tests/reliability/fault_matrix.h"
#include "tests/temperature/run_fixture.h"

namespace reliability {
namespace {

using iface_test::Program;
using iface_test::PROGRAMS;
using platform::Key;
using sim::FaultKind;

enum class At { Greeting, Init, Cooling, SensorTest, RunMeasure, RunT, RunH, Stop };

const char* AtName(At at) {
  switch (at) {
    case At::Greeting:
      return "Greeting";
    case At::Init:
      return "Init";
    case At::Cooling:
      return "Cooling";
    case At::SensorTest:
      return "SensorTest";
    case At::RunMeasure:
      return "RunMeasure";
    case At::RunT:
      return "RunT";
    case At::RunH:
      return "RunH";
    case At::Stop:
      return "Stop";
  }
  return "?";
}

// The commands a cell names by their part, spelt per program when the table is expanded.
constexpr const char* GREETING = "greeting";  // "t" or "=S"
constexpr const char* INIT = "init";          // "XP1", "#" or "*"
constexpr const char* MEASURE = "measure";    // "m" or "G"

struct Cell {
  const char* name;
  At at;
  sim::Fault fault;
  int exit_code;      // 1: a failure screen ended the program; 0: it went on until Ctrl+Q
  const char* shown;  // a text the program must have shown
  Heater heater = Heater::Unchecked;
  int unbalanced = 0;  // readings in a row the bench leaves unbalanced
  int overflowed = 0;  // readings in a row that overflow
  // What TEVIK45L shows instead: its "XP1" is answered by one character.
  const char* shown_xp1 = nullptr;
  const Program* program = nullptr;
};

std::ostream& operator<<(std::ostream& out, const Cell& c) {
  return out << c.program->name << "/" << AtName(c.at) << "/" << c.name;
}

std::string CellName(const ::testing::TestParamInfo<Cell>& info) {
  return std::string(info.param.program->name) + "_" + AtName(info.param.at) + "_" +
         info.param.name;
}

constexpr const char* MENU = "F1:temp";
constexpr const char* GOES_ON = "006: susc";
constexpr const char* SENSOR_ERROR = "Missing or Temperature sensor error";

sim::Fault None() {
  return Fault(FaultKind::Silence, "none of its commands");
}

constexpr const char* CONNECTION = "Switch off the instrument and check connection";
constexpr const char* ILLEGAL = "Illegal message : ";
constexpr const char* FATAL = "F A T A L  E R R O R";

const Cell CELLS[] = {
    {"Silence", At::Greeting, Fault(FaultKind::Silence, GREETING), 1, RS232, Heater::Left},
    {"Late", At::Greeting, Fault(FaultKind::LateReply, GREETING, 30), 1, RS232, Heater::Left},
    {"Unterminated", At::Greeting, Fault(FaultKind::Unterminated, GREETING), 1, RS232},
    {"LoneLf", At::Greeting, Fault(FaultKind::LoneLf, GREETING), 1, UNEXPECTED},
    {"EndlessLine", At::Greeting, Fault(FaultKind::EndlessLine, GREETING), 1, RS232},
    {"WrongReply", At::Greeting, Fault(FaultKind::UnknownReply, GREETING), 1, UNEXPECTED},
    {"ReceiveError", At::Greeting, Fault(FaultKind::ReceiveError, GREETING, 0, 2), 1, UNEXPECTED},

    {"Silence", At::Init, Fault(FaultKind::Silence, INIT), 1, NO_MESSAGE, Heater::Left},
    {"WrongReply", At::Init, Fault(FaultKind::UnknownReply, INIT), 1, BAD_REPLY, Heater::Left, 0, 0,
     FATAL},
    // The heating was never on before the initialisation.
    {"ErrorReply", At::Init, Text("E3 UNIT ERROR", INIT), 1, "E3 UNIT ERROR", Heater::Unchecked, 0,
     0, FATAL},
    {"ReceiveError", At::Init, Fault(FaultKind::ReceiveError, INIT, 0, 1), 1, ILLEGAL, Heater::Left,
     0, 0, NO_MESSAGE},

    {"Silence", At::Cooling, Fault(FaultKind::Silence, "C"), 1, NO_MESSAGE, Heater::Left},
    {"WrongReply", At::Cooling, Fault(FaultKind::UnknownReply, "C"), 1, ILLEGAL, Heater::Left},
    {"ErrorReply", At::Cooling, Text("E3 UNIT ERROR", "C"), 1, "E3 UNIT ERROR", Heater::Off},

    {"Silence", At::SensorTest, Fault(FaultKind::Silence, "T"), 1, NO_MESSAGE, Heater::Left},
    {"WrongReply", At::SensorTest, Fault(FaultKind::UnknownReply, "T"), 1, CONNECTION,
     Heater::Left},
    {"E5", At::SensorTest, Text("E5 SENSOR ERROR", "T"), 1, SENSOR_ERROR, Heater::Left},
    {"SensorOpen", At::SensorTest, Fault(FaultKind::SensorOpen, "T"), 1, CONNECTION, Heater::Left},

    {"Silence", At::RunMeasure, Fault(FaultKind::Silence, MEASURE), 1, NO_MESSAGE, Heater::Left},
    {"Late", At::RunMeasure, Fault(FaultKind::LateReply, MEASURE, 2), 0, GOES_ON},
    {"Unterminated", At::RunMeasure, Fault(FaultKind::Unterminated, MEASURE), 1, NO_MESSAGE,
     Heater::Left},
    {"LoneLf", At::RunMeasure, Fault(FaultKind::LoneLf, MEASURE), 0, GOES_ON},
    {"EndlessLine", At::RunMeasure, Fault(FaultKind::EndlessLine, MEASURE), 1, NO_MESSAGE,
     Heater::Left},
    {"WrongReply", At::RunMeasure, Fault(FaultKind::UnknownReply, MEASURE), 1, BAD_REPLY,
     Heater::Left},
    {"ErrorReply", At::RunMeasure, Text("E3 UNIT ERROR", MEASURE), 1, "E3 UNIT ERROR", Heater::Off},
    // A damaged byte is no reading: these programs have no re-send.
    {"ReceiveError", At::RunMeasure, Fault(FaultKind::ReceiveError, MEASURE, 0, 3), 1, ILLEGAL,
     Heater::Left},
    {"Malformed", At::RunMeasure, Fault(FaultKind::MalformedReading, MEASURE), 1, ILLEGAL,
     Heater::Left},
    {"BadCooling", At::RunMeasure, Fault(FaultKind::BadCooling, MEASURE), 1, "E8", Heater::Left},
    {"OverflowOnce", At::RunMeasure, None(), 0, GOES_ON, Heater::Unchecked, 0, 1},
    {"UnbalanceOnce", At::RunMeasure, None(), 0, GOES_ON, Heater::Unchecked, 1, 0},
    {"OverflowRun", At::RunMeasure, None(), 1, "RANGE OVERFLOW", Heater::Off, 0, 50},
    {"UnbalanceRun", At::RunMeasure, None(), 1, "--> Check Zero Setting", Heater::Off, 50, 0},

    {"Silence", At::RunT, Fault(FaultKind::Silence, "T"), 1, NO_MESSAGE, Heater::Left},
    {"E5", At::RunT, Text("E5 SENSOR ERROR", "T"), 1, SENSOR_ERROR, Heater::Left},
    {"SensorOpen", At::RunT, Fault(FaultKind::SensorOpen, "T"), 1, CONNECTION, Heater::Left},
    {"ReceiveError", At::RunT, Fault(FaultKind::ReceiveError, "T", 0, 2), 1, ILLEGAL, Heater::Left},

    {"Silence", At::RunH, Fault(FaultKind::Silence, "H"), 1, NO_MESSAGE, Heater::Left},
    {"WrongReply", At::RunH, Fault(FaultKind::UnknownReply, "H"), 0, GOES_ON},
    {"ErrorReply", At::RunH, Text("E2 HEATER ERROR", "H"), 1, "E2 HEATER ERROR", Heater::Left},

    {"Silence", At::Stop, Fault(FaultKind::Silence, "S"), 1, NO_MESSAGE, Heater::Left},
    {"WrongReply", At::Stop, Fault(FaultKind::UnknownReply, "S"), 0, "Enter file name",
     Heater::Off},
    {"ErrorReply", At::Stop, Text("E1 COMMAND ERROR", "S"), 1, "E1 COMMAND ERROR", Heater::Left},
};

std::vector<Cell> Expanded() {
  std::vector<Cell> cells;
  for (const Program& p : PROGRAMS) {
    for (const Cell& c : CELLS) {
      Cell cell = c;
      cell.program = &p;
      const std::string name = p.name;
      const bool tq5 = std::string(p.model).find("tq5") != std::string::npos;
      // TEVIK44L has no cooling test and only the TQ-5 programs stop the unit with "S".
      if (cell.at == At::Cooling && name == "Tevik44l") continue;
      if (cell.at == At::Stop && !tq5) continue;
      if (cell.fault.command == GREETING) cell.fault.command = tq5 ? "t" : "=S";
      if (cell.fault.command == INIT) {
        cell.fault.command = name == "Tevik45l" ? "XP1" : tq5 ? "#" : "*";
        if (name == "Tevik45l" && cell.shown_xp1) cell.shown = cell.shown_xp1;
      }
      if (cell.fault.command == MEASURE)
        cell.fault.command = std::string(p.variant->link.measure_command);
      cells.push_back(cell);
    }
  }
  return cells;
}

bool DuringRun(At at) {
  return at == At::RunMeasure || at == At::RunT || at == At::RunH || at == At::Stop;
}

class OlderFaults : public iface_test::OlderTest, public ::testing::WithParamInterface<Cell> {
 protected:
  OlderFaults() : OlderTest(*GetParam().program) {}
};

TEST_P(OlderFaults, AnswerAndFilesIntact) {
  const Cell& c = GetParam();
  const std::string settings_name(Variant().settings_file_name);
  const std::string earlier_name = "OLD" + Extension();
  const std::string earlier_curve = temperature::CurveFileHeader("   EMPTY") + "  20.0 1\r\n";
  harness::WriteBytes(earlier_name, earlier_curve);
  const std::string settings_before = harness::ReadBytes(settings_name);
  const std::string measure(program_.variant->link.measure_command);

  std::size_t fault_command = 0;
  long fault_point = 0;
  const auto add_fault = [&] {
    fault_command = unit.Commands().size();
    unit.faults().Add(c.fault);
    unit.bench().unbalance_readings = c.unbalanced;
    unit.bench().overflow_readings = c.overflowed;
  };
  if (DuringRun(c.at) && c.at != At::Stop) {
    // From the third reading of the run on.
    policy.hook = [&, readings = 0, added = false](const std::string& command) mutable {
      if (command == measure) ++readings;
      if (added || readings < 3) return;
      if (c.fault.command != command && !(c.unbalanced + c.overflowed > 0 && command == measure))
        return;
      added = true;
      fault_point = readings;
      add_fault();
    };
  } else {
    add_fault();
  }

  bool saw = false;
  eyes.watch = [&](const platform::Screen& screen) {
    for (int row = 1; row <= 25 && !saw; ++row)
      saw = screen.RowText(screen.ShownPage(), row).find(c.shown) != std::string::npos;
  };

  const Key ctrl_q = Key::Char(platform::CHAR_CTRL_Q);
  if (DuringRun(c.at)) {
    AnswerDialog("fault");
    Start();
  }
  if (c.at == At::Stop) s.keys().When(2, 1, "004: susc", Key::Function(5));
  if (c.exit_code == 1) {
    s.keys().When(1, 55, "< CR >", "\r");
  } else if (DuringRun(c.at)) {
    if (c.at != At::Stop) s.keys().When(2, 1, GOES_ON, Key::Function(5));
    PressWhenLabel(10, " EXIT ");
  } else {
    s.keys().When(25, 1, MENU, ctrl_q);
  }

  EXPECT_EQ(Run(), c.exit_code) << s.Dump();
  EXPECT_TRUE(saw) << "never shown: \"" << c.shown << "\"\n" << s.Dump();

  EXPECT_EQ(harness::ReadBytes(settings_name), settings_before) << "the settings file changed";
  EXPECT_EQ(harness::ReadBytes(earlier_name), earlier_curve) << "an earlier curve file changed";

  if (DuringRun(c.at)) {
    const auto lines = CurveLines("fault");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], temperature::CurveFileHeader("   EMPTY"));
    for (std::size_t k = 1; k < lines.size(); ++k)
      EXPECT_TRUE(temperature_test::ParseCurveLine(lines[k]).ok)
          << "curve line " << k << ": " << lines[k];
    // Every point taken before the fault is on disk.
    EXPECT_GE(static_cast<long>(lines.size()) - 1, fault_point - 1);
  }

  const auto& commands = unit.Commands();
  if (!DuringRun(c.at) || c.at == At::Stop) {
    const auto first = std::find(commands.begin(), commands.end(), c.fault.command);
    fault_command = static_cast<std::size_t>(first - commands.begin());
  }
  CheckHeater(c.heater, commands, fault_command, unit.HeaterDigits());
}

INSTANTIATE_TEST_SUITE_P(Matrix, OlderFaults, ::testing::ValuesIn(Expanded()), CellName);

}  // namespace
}  // namespace reliability
