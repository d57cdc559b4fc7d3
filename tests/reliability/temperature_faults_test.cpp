// Every fault of the simulated BXM-5 and TQ-5 at every kind of exchange of TEVIKL and TEVIK:
// the greeting, the set-up and initialisation commands, the cooling test "C", the sensor test
// "T", and during a run "B", "T", "H" and STOP's "S". Each cell names the screen the program
// shows, checks that the settings file is unchanged, that the run log and an earlier curve file
// keep every byte written before, that the run's curve file holds its header and every point
// measured before the fault as whole lines, and whether the heating was switched off.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "lib/sample_block.h"
#include "temperature/curve_file.h"
#include "tests/harness/seen_renderer.h"
#include "tests/reliability/fault_matrix.h"
#include "tests/temperature/run_fixture.h"

namespace reliability {
namespace {

using platform::Key;
using sim::FaultKind;
using temperature_test::ParseCurveLine;

// Each test takes one row of the fault table through a whole simulated program and then inspects
// what is left behind. Expanded turns the table into one parameter per program, the fixture picks
// the variant from that parameter, and the test body seeds older files, arms the fault, scripts
// the keys and runs to an exit code. Faults meant for the middle of a run are armed from a policy
// hook once three points are measured; the others are queued before the start. Seeding, arming and
// scripting must come before RunProgram, because the code after it just reads screens, files and
// the command record.
enum class Program { Both, Tevikl, Tevik };
// The stage decides how the test drives the program and when it arms the fault; which command sets
// the fault off comes from the fault itself. That is why SensorTest and RunT can both use "T": the
// first is queued before the start and meets the start-up test, the second is held back until a
// run is under way.
enum class At { Greeting, SetUp, Zeroing, Init, Cooling, SensorTest, RunB, RunT, RunH, Stop };

// The result becomes part of a GoogleTest name, so it must consist of letters, digits and
// underscores. The switch has no default, which lets a compiler warn when a new stage is added
// without a name.
const char* AtName(At at) {
  switch (at) {
    case At::Greeting:
      return "Greeting";
    case At::SetUp:
      return "SetUp";
    case At::Zeroing:
      return "Zeroing";
    case At::Init:
      return "Init";
    case At::Cooling:
      return "Cooling";
    case At::SensorTest:
      return "SensorTest";
    case At::RunB:
      return "RunB";
    case At::RunT:
      return "RunT";
    case At::RunH:
      return "RunH";
    case At::Stop:
      return "Stop";
  }
  // Reached just for a value outside the enumerators. A "?" would not be accepted in a test name.
  return "?";
}

// The rows are filled by position, so the order of the fields matters and a new field belongs
// after those the table already sets. Trailing fields may be left out: a row that ends at its
// shown text gets an unchecked heater, no log check and a single fault.
struct Cell {
  // Must be unique within a program and stage, as the three together form the test name. "Silence"
  // stands twice under Init because one row is for TEVIKL and the other for TEVIK.
  const char* name;
  Program program;
  At at;
  // Its command field says which command the fault waits for. The word "init" there is replaced
  // when the table is expanded.
  sim::Fault fault;
  int exit_code;      // 1: a failure screen ended the program; 0: it went on until Ctrl+Q
  const char* shown;  // a text the program must have shown
  Heater heater = Heater::Unchecked;
  // Null means that no log line is looked for. Otherwise the text has to run from just after the
  // date stamp to the line end, so it includes its leading space, as in " -> New Cmd u".
  const char* logged = nullptr;  // a dated run-log line the fault must have left
  // Tells a survived fault from a fatal one: two zeroing errors in a row still leave TEVIKL
  // running with exit code 0 and three end it, while TEVIK survives one and ends at two.
  int repeat = 1;                // the fault this many times in a row
  bool tevikl = false;           // filled in when the table is expanded
};

// GoogleTest finds this through the namespace of Cell and prints a failing parameter with it, for
// instance "TEVIK/SetUp/Silence", instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Cell& c) {
  return out << (c.tevikl ? "TEVIKL/" : "TEVIK/") << AtName(c.at) << "/" << c.name;
}

// Gives names such as "Tevik_RunB_Silence". Underscores take the place of the slashes used when
// printing, since GoogleTest refuses other punctuation in a parameter name, and duplicate names
// are refused too.
std::string CellName(const ::testing::TestParamInfo<Cell>& info) {
  return std::string(info.param.tevikl ? "Tevikl_" : "Tevik_") + AtName(info.param.at) + "_" +
         info.param.name;
}

// Serves twice: as the proof that start-up got through, and as the text the key script waits for
// in row 25 before it leaves the program.
constexpr const char* MENU = "F1:temp";
constexpr const char* ILLEGAL = "Illegal message : ?? BAD REPLY";
constexpr const char* SENSOR = "Missing or Temperature sensor error";
// Both the reply put on the line and the text expected on the screen, so these rows check that the
// unit's own message reaches the operator.
constexpr const char* UNIT_ERROR = "E3 UNIT ERROR";
// The display of point 6. Faults in a run are armed at point 3 or later, so reaching this point
// shows that measuring went on afterwards. It is also the moment at which the script presses F5 to
// stop.
constexpr const char* GOES_ON = "006: susc";
// Has to be a complete line with CR LF: the test requires the log to end that way even when the
// run adds nothing to it.
constexpr const char* EARLIER_LOG = "12-26-2026 09:00:00 -> New meas\r\n";
constexpr const char* EARLIER_CURVE = "OLD.cur";

// "XP1" is TEVIKL's unit initialisation, "#" TEVIK's.
constexpr const char* INIT = "init";

// Rows for Both state one outcome shared by the two programs; where they differ there is a row for
// each, as with BadCooling in RunB. The delays lie on both sides of the waiting times: the
// greeting survives a reply 2.0 s late but not 4.0 s, and "u" survives 3.0 s but not 21 s. A
// change to a waiting time can therefore turn a row's expected exit code around.
const Cell CELLS[] = {
    {"Silence", Program::Both, At::Greeting, Fault(FaultKind::Silence, "t"), 1, RS232,
     Heater::Left},
    {"LateWithinTime", Program::Both, At::Greeting, Fault(FaultKind::LateReply, "t", 2.0), 0, MENU},
    {"LateBeyondTime", Program::Both, At::Greeting, Fault(FaultKind::LateReply, "t", 4.0), 1, RS232,
     Heater::Left},
    {"Unterminated", Program::Both, At::Greeting, Fault(FaultKind::Unterminated, "t"), 1, RS232},
    {"LoneLf", Program::Both, At::Greeting, Fault(FaultKind::LoneLf, "t"), 1, UNEXPECTED},
    {"EndlessLine", Program::Both, At::Greeting, Fault(FaultKind::EndlessLine, "t"), 1, RS232},
    {"WrongReply", Program::Both, At::Greeting, Fault(FaultKind::UnknownReply, "t"), 1, UNEXPECTED},
    {"ReceiveError", Program::Both, At::Greeting, Fault(FaultKind::ReceiveError, "t", 0, 4), 1,
     UNEXPECTED},

    {"Silence", Program::Both, At::SetUp, Fault(FaultKind::Silence, "u"), 1, NO_MESSAGE,
     Heater::Left, " No message received for Cmd u"},
    {"LateWithinTime", Program::Both, At::SetUp, Fault(FaultKind::LateReply, "u", 3.0), 0, MENU},
    {"LateBeyondTime", Program::Both, At::SetUp, Fault(FaultKind::LateReply, "u", 21), 1,
     NO_MESSAGE, Heater::Left, " No message received for Cmd u"},
    {"Unterminated", Program::Both, At::SetUp, Fault(FaultKind::Unterminated, "u"), 1, NO_MESSAGE,
     Heater::Left},
    {"LoneLf", Program::Both, At::SetUp, Fault(FaultKind::LoneLf, "u"), 0, MENU},
    {"EndlessLine", Program::Both, At::SetUp, Fault(FaultKind::EndlessLine, "u"), 1, NO_MESSAGE,
     Heater::Left, " No message received for Cmd u"},
    {"WrongReply", Program::Both, At::SetUp, Fault(FaultKind::UnknownReply, "u"), 1, ILLEGAL,
     Heater::Left},
    {"ErrorReply", Program::Both, At::SetUp, Text(UNIT_ERROR, "u"), 1, UNIT_ERROR, Heater::Off},
    {"ReceiveError", Program::Both, At::SetUp, Fault(FaultKind::ReceiveError, "u", 0, 3), 0, MENU,
     Heater::Unchecked, " -> New Cmd u"},
    {"BadCooling", Program::Both, At::SetUp, Fault(FaultKind::BadCooling, "u"), 0, MENU},

    {"ZeroingError", Program::Tevikl, At::Zeroing, Fault(FaultKind::ZeroingError, "Z"), 0,
     "Zeroing in progress ...."},
    {"ZeroingError", Program::Tevik, At::Zeroing, Fault(FaultKind::ZeroingError, "Z"), 0,
     "E7 ZEROING ERROR   --> Some Disturbing"},
    {"ZeroingErrorTwice", Program::Tevikl, At::Zeroing, Fault(FaultKind::ZeroingError, "Z"), 0,
     "E7 ZEROING ERROR   --> Some Disturbing", Heater::Unchecked, nullptr, 2},
    {"ZeroingFails", Program::Tevikl, At::Zeroing, Fault(FaultKind::ZeroingError, "Z"), 1,
     "E7 ZEROING ERROR", Heater::Off, nullptr, 3},
    {"ZeroingFails", Program::Tevik, At::Zeroing, Fault(FaultKind::ZeroingError, "Z"), 1,
     "E7 ZEROING ERROR", Heater::Off, nullptr, 2},

    {"Silence", Program::Tevikl, At::Init, Fault(FaultKind::Silence, INIT), 1, NO_MESSAGE,
     Heater::Left},
    {"Silence", Program::Tevik, At::Init, Fault(FaultKind::Silence, INIT), 1, NO_MESSAGE,
     Heater::Left, " No message received for Cmd #"},
    {"WrongReply", Program::Tevikl, At::Init, Fault(FaultKind::UnknownReply, INIT), 1,
     "F A T A L  E R R O R", Heater::Left},
    {"WrongReply", Program::Tevik, At::Init, Fault(FaultKind::UnknownReply, INIT), 1, ILLEGAL,
     Heater::Left},
    // No re-send is defined for the one character that answers "XP1".
    {"ReceiveError", Program::Tevikl, At::Init, Fault(FaultKind::ReceiveError, INIT), 1, NO_MESSAGE,
     Heater::Left},
    {"ReceiveError", Program::Tevik, At::Init, Fault(FaultKind::ReceiveError, INIT, 0, 3), 0, MENU,
     Heater::Unchecked, " -> New Cmd #"},
    {"BadCooling", Program::Tevik, At::Init, Fault(FaultKind::BadCooling, INIT), 0, MENU},

    {"Silence", Program::Both, At::Cooling, Fault(FaultKind::Silence, "C"), 1, NO_MESSAGE,
     Heater::Left, " No message received for Cmd C"},
    {"LoneLf", Program::Both, At::Cooling, Fault(FaultKind::LoneLf, "C"), 0, MENU},
    {"WrongReply", Program::Both, At::Cooling, Fault(FaultKind::UnknownReply, "C"), 1, ILLEGAL,
     Heater::Left},
    {"ErrorReply", Program::Both, At::Cooling, Text(UNIT_ERROR, "C"), 1, UNIT_ERROR, Heater::Off},
    {"ReceiveError", Program::Both, At::Cooling, Fault(FaultKind::ReceiveError, "C", 0, 3), 0, MENU,
     Heater::Unchecked, " -> New Cmd C"},
    {"BadCooling", Program::Both, At::Cooling, Fault(FaultKind::BadCooling, "C"), 0, MENU},

    {"Silence", Program::Both, At::SensorTest, Fault(FaultKind::Silence, "T"), 1, NO_MESSAGE,
     Heater::Left, " No message received for Cmd T"},
    {"LateBeyondTime", Program::Both, At::SensorTest, Fault(FaultKind::LateReply, "T", 21), 1,
     NO_MESSAGE, Heater::Left},
    {"LoneLf", Program::Both, At::SensorTest, Fault(FaultKind::LoneLf, "T"), 1, SENSOR,
     Heater::Left},
    {"EndlessLine", Program::Both, At::SensorTest, Fault(FaultKind::EndlessLine, "T"), 1,
     NO_MESSAGE, Heater::Left},
    {"WrongReply", Program::Both, At::SensorTest, Fault(FaultKind::UnknownReply, "T"), 1, SENSOR,
     Heater::Left},
    {"E5", Program::Both, At::SensorTest, Text("E5 SENSOR ERROR", "T"), 1, SENSOR, Heater::Left},
    {"ErrorReply", Program::Both, At::SensorTest, Text("E1 COMMAND ERROR", "T"), 1,
     "E1 COMMAND ERROR", Heater::Left},
    {"SensorOpen", Program::Both, At::SensorTest, Fault(FaultKind::SensorOpen, "T"), 1, SENSOR,
     Heater::Left},
    {"ReceiveError", Program::Both, At::SensorTest, Fault(FaultKind::ReceiveError, "T", 0, 2), 0,
     MENU, Heater::Unchecked, " -> New Cmd T"},

    {"Silence", Program::Both, At::RunB, Fault(FaultKind::Silence, "B"), 1, NO_MESSAGE,
     Heater::Left, " No message received for Cmd B"},
    {"LateWithinTime", Program::Both, At::RunB, Fault(FaultKind::LateReply, "B", 10), 0, GOES_ON},
    {"Unterminated", Program::Both, At::RunB, Fault(FaultKind::Unterminated, "B"), 1, NO_MESSAGE,
     Heater::Left},
    {"LoneLf", Program::Both, At::RunB, Fault(FaultKind::LoneLf, "B"), 0, GOES_ON},
    {"EndlessLine", Program::Both, At::RunB, Fault(FaultKind::EndlessLine, "B"), 1, NO_MESSAGE,
     Heater::Left, " No message received for Cmd B"},
    {"WrongReply", Program::Both, At::RunB, Fault(FaultKind::UnknownReply, "B"), 1, ILLEGAL,
     Heater::Left},
    {"ErrorReply", Program::Both, At::RunB, Text(UNIT_ERROR, "B"), 1, UNIT_ERROR, Heater::Off},
    {"ReceiveErrorInReply", Program::Both, At::RunB, Fault(FaultKind::ReceiveError, "B", 0, 3), 0,
     GOES_ON, Heater::Unchecked, " -> New Cmd B"},
    {"ReceiveErrorInBlock", Program::Both, At::RunB, Fault(FaultKind::ReceiveError, "B", 0, 300), 0,
     GOES_ON, Heater::Unchecked, " -> New meas"},
    {"BadCooling", Program::Tevikl, At::RunB, Fault(FaultKind::BadCooling, "B"), 1,
     "F A T A L  E R R O R", Heater::Left},
    {"BadCooling", Program::Tevik, At::RunB, Fault(FaultKind::BadCooling, "B"), 1,
     "Execution Error", Heater::Left, " Execution Error"},
    {"ZeroingError", Program::Both, At::RunB, Fault(FaultKind::ZeroingError, "B"), 0, GOES_ON},
    {"Overflow", Program::Both, At::RunB, CodeOn(lib::CODE_OUT_OF_RANGE, 10, "B"), 0,
     "** OUT OF RANGE"},
    {"Unbalance", Program::Both, At::RunB, CodeOn(lib::CODE_E4, 10, "B"), 0, "E4 POSITION ERROR"},
    {"BlockSilence", Program::Both, At::RunB, Fault(FaultKind::BlockSilence, "B", 0, 100), 1,
     NO_MESSAGE, Heater::Left, " No message received for Cmd B"},

    {"Silence", Program::Both, At::RunT, Fault(FaultKind::Silence, "T"), 1, NO_MESSAGE,
     Heater::Left, " No message received for Cmd T"},
    {"E5", Program::Both, At::RunT, Text("E5 SENSOR ERROR", "T"), 1, SENSOR, Heater::Left},
    {"ErrorReply", Program::Tevikl, At::RunT, Text("E1 COMMAND ERROR", "T"), 1, "E1 COMMAND ERROR",
     Heater::Left},
    {"ErrorReply", Program::Tevik, At::RunT, Text("E1 COMMAND ERROR", "T"), 1, "Execution Error",
     Heater::Left, " Execution Error"},
    {"SensorOpen", Program::Both, At::RunT, Fault(FaultKind::SensorOpen, "T"), 1, SENSOR,
     Heater::Left},
    {"ReceiveError", Program::Both, At::RunT, Fault(FaultKind::ReceiveError, "T", 0, 2), 0, GOES_ON,
     Heater::Unchecked, " -> New Cmd T"},

    {"Silence", Program::Both, At::RunH, Fault(FaultKind::Silence, "H"), 1, NO_MESSAGE,
     Heater::Left, " No message received for Cmd H"},
    {"LateBeyondTime", Program::Both, At::RunH, Fault(FaultKind::LateReply, "H", 21), 1, NO_MESSAGE,
     Heater::Left},
    {"WrongReply", Program::Both, At::RunH, Fault(FaultKind::UnknownReply, "H"), 0, GOES_ON},
    {"ErrorReply", Program::Tevikl, At::RunH, Text("E2 HEATER ERROR", "H"), 1, "E2 HEATER ERROR",
     Heater::Left},
    {"ErrorReply", Program::Tevik, At::RunH, Text("E2 HEATER ERROR", "H"), 1, "Execution Error",
     Heater::Left, " Execution Error"},
    {"ReceiveError", Program::Both, At::RunH, Fault(FaultKind::ReceiveError, "H", 0, 3), 0, GOES_ON,
     Heater::Unchecked, " -> New Cmd H"},

    {"Silence", Program::Both, At::Stop, Fault(FaultKind::Silence, "S"), 1, NO_MESSAGE,
     Heater::Left, " No message received for Cmd S"},
    {"Late", Program::Both, At::Stop, Fault(FaultKind::LateReply, "S", 2), 0, "Enter file name",
     Heater::Off},
    {"LoneLf", Program::Both, At::Stop, Fault(FaultKind::LoneLf, "S"), 0, "Enter file name",
     Heater::Off},
    {"WrongReply", Program::Both, At::Stop, Fault(FaultKind::UnknownReply, "S"), 0,
     "Enter file name", Heater::Off},
    {"ErrorReply", Program::Tevikl, At::Stop, Text("E1 COMMAND ERROR", "S"), 1, "E1 COMMAND ERROR",
     Heater::Left},
    {"ErrorReply", Program::Tevik, At::Stop, Text("E1 COMMAND ERROR", "S"), 1, "Execution Error",
     Heater::Left, " Execution Error"},
    {"ReceiveError", Program::Both, At::Stop, Fault(FaultKind::ReceiveError, "S", 0, 3), 0,
     "Enter file name", Heater::Off, " -> New Cmd S"},
};

// A row for Both yields two cells, TEVIKL first, and a row for one program yields one. By the time
// a cell reaches the fixture its tevikl flag is set, and that flag, not the program field, selects
// the variant.
std::vector<Cell> Expanded() {
  std::vector<Cell> cells;
  for (const Cell& c : CELLS) {
    for (bool tevikl : {true, false}) {
      if (c.program == Program::Tevikl && !tevikl) continue;
      if (c.program == Program::Tevik && tevikl) continue;
      Cell cell = c;
      cell.tevikl = tevikl;
      // The initialisation command differs between the programs, so a row says "init" and the copy
      // gets the real command. A fault left waiting for "init" would not match either of them.
      if (cell.fault.command == INIT) cell.fault.command = tevikl ? "XP1" : "#";
      cells.push_back(cell);
    }
  }
  return cells;
}

// These stages need the dialog answered and a run started, and they leave a curve file to check.
// Stop belongs here although its fault is queued before the start, hence the separate tests for
// Stop further down.
bool DuringRun(At at) {
  return at == At::RunB || at == At::RunT || at == At::RunH || at == At::Stop;
}

// A dated LogLine: "mm-dd-yyyy hh:mm:ss" then the text, CR LF.
bool HasLogLine(const std::string& log, const std::string& text) {
  // A match without a stamp in front does not end the search: stepping one character on lets find
  // move to the next candidate instead of returning the same one.
  for (std::size_t at = 0; (at = log.find(text + "\r\n", at)) != std::string::npos; ++at) {
    // The stamp takes the 19 characters before the text. Counted from its start, at - 9 is index
    // 10, the space between date and time, and at - 17 is index 2, the first dash. Testing at >=
    // 19 first keeps these unsigned subtractions from wrapping round near the start of the log.
    if (at >= 19 && log[at - 9] == ' ' && log[at - 17] == '-') return true;
  }
  return false;
}

// WithParamInterface adds the parameter to a fixture that is already a GoogleTest test;
// TestWithParam would bring in a second Test base.
class TemperatureFaults : public temperature_test::RunTest,
                          public ::testing::WithParamInterface<Cell> {
 protected:
  // GetParam may be used here because GoogleTest sets the parameter before it builds the fixture.
  // The base class is constructed first, so its eyes exist when seen is built on them.
  TemperatureFaults()
      : RunTest(GetParam().tevikl ? temperature::TEVIKL_VARIANT : temperature::TEVIK_VARIANT),
        seen(eyes) {
    // Must be in place before RunProgram, otherwise there would be no record of the texts shown on
    // the way.
    renderer = &seen;
  }

  // Asked after the run whether a text was on the screen at any time, since a message such as the
  // zeroing error can be gone again when the program ends.
  harness::SeenRenderer seen;
};

TEST_P(TemperatureFaults, AnswerAndFilesIntact) {
  const Cell& c = GetParam();
  const std::string settings_name(variant_.settings_file_name);
  const std::string log_name(variant_.run_log_name);
  harness::WriteBytes(log_name, EARLIER_LOG);
  // Its name differs from the "fault" curve the run writes, and it is compared as bytes and not
  // parsed, so a single short reading is enough.
  const std::string earlier_curve = temperature::CurveFileHeader("   EMPTY") + "  20.0 1\r\n";
  harness::WriteBytes(EARLIER_CURVE, earlier_curve);
  const std::string settings_before = harness::ReadBytes(settings_name);

  // Where the fault came: the commands the instruments had taken, and the points measured.
  std::size_t fault_command = 0;
  // Stays 0 when the hook is not used. The later check of the point count then asks for at least
  // -1 lines and holds by itself, so it has force just for faults armed in the middle of a run.
  float fault_point = 0;
  // Captures by reference and so fills in fault_command above. The number of commands taken so far
  // marks the place in the record from which the heater is judged.
  const auto add_fault = [&](sim::TemperatureDevice& d) {
    fault_command = d.Commands().size();
    for (int i = 0; i < c.repeat; ++i) d.faults().Add(c.fault);
  };
  // A "T" fault queued at the start would go off in the start-up sensor test, so run faults wait
  // for the hook. Stop is excluded and queued at once.
  if (DuringRun(c.at) && c.at != At::Stop) {
    // From the third point of the run on.
    policy.hook = [&, added = false](sim::TemperatureDevice& d,
                                     const std::string& command) mutable {
      // The program pointer is tested before use because commands can arrive while it is still
      // null. The added flag, kept inside the mutable lambda, stops the fault from being queued
      // again at later matching commands.
      if (added || command != c.fault.command || !program_ || program_->run_active != 1 ||
          program_->point_count < 3)
        return;
      added = true;
      fault_point = program_->point_count;
      add_fault(d);
    };
  } else {
    // Queued before the program starts; it then waits for its command, which for Stop comes when
    // the script ends the run.
    add_fault(device);
  }

  // The script is taken in order: a fatal cell ends at the failure screen's prompt, any other
  // is stopped and left with Ctrl+Q.
  const Key ctrl_q = Key::Char(platform::CHAR_CTRL_Q);
  if (DuringRun(c.at)) {
    AnswerDialog("fault");
    Start();
  }
  // Stop cells end the run themselves at the fourth point so that "S" is sent. This is scripted
  // ahead of the branch below because fatal and survivable Stop cells both need it.
  if (c.at == At::Stop) s.keys().When(2, 1, "004: susc", Key::Function(5));
  // The expected exit code also chooses the script. If the program does not behave as the row
  // says, the awaited prompt does not appear and later keys are not pressed.
  if (c.exit_code == 1) {
    s.keys().When(1, 55, "< CR >", "\r");
  } else if (DuringRun(c.at)) {
    // A Stop cell has already pressed F5 at point 4 and goes straight on to the file name prompt.
    if (c.at != At::Stop) s.keys().When(2, 1, GOES_ON, Key::Function(5));
    s.keys().When(0, 1, "Enter file name", ctrl_q);
  } else {
    s.keys().When(25, 1, MENU, ctrl_q);
  }

  EXPECT_EQ(RunProgram(), c.exit_code) << s.Dump();
  EXPECT_TRUE(seen.Saw(c.shown)) << "never shown: \"" << c.shown << "\"\n" << s.Dump();

  EXPECT_EQ(harness::ReadBytes(settings_name), settings_before) << "the settings file changed";
  EXPECT_EQ(harness::ReadBytes(EARLIER_CURVE), earlier_curve) << "an earlier curve file changed";
  const std::string log = RunLog();
  EXPECT_EQ(log.substr(0, std::string(EARLIER_LOG).size()), EARLIER_LOG) << log;
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n") << "the run log ends inside a line";
  if (c.logged) {
    EXPECT_TRUE(HasLogLine(log, c.logged)) << "not logged: \"" << c.logged << "\"\n" << log;
  }

  if (DuringRun(c.at)) {
    // The name is the one given to the dialog above.
    const auto lines = CurveLines("fault");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], temperature::CurveFileHeader("  NONAME"));
    for (std::size_t k = 1; k < lines.size(); ++k)
      EXPECT_TRUE(ParseCurveLine(lines[k]).ok) << "curve line " << k << ": " << lines[k];
    // Every point taken before the fault is on disk.
    EXPECT_GE(static_cast<float>(lines.size() - 1), fault_point - 1);
  }

  const auto& commands = device.Commands();
  if (!DuringRun(c.at) || c.at == At::Stop) {
    // After the first command the fault waited for.
    const auto first = std::find(commands.begin(), commands.end(),
                                 c.fault.command == "H" ? "H0000" : c.fault.command);
    // If the command is not in the record, the index equals the number of commands, which leaves
    // nothing after it. For a record of "t", "u", "C" and a fault on "u" it is 1.
    fault_command = static_cast<std::size_t>(first - commands.begin());
  }
  CheckHeater(c.heater, commands, fault_command, device.HeaterPower());
}

// Tests come out as Matrix/TemperatureFaults.AnswerAndFilesIntact/Tevik_RunB_Silence, so a filter
// can pick a program, a stage or a single fault.
INSTANTIATE_TEST_SUITE_P(Matrix, TemperatureFaults, ::testing::ValuesIn(Expanded()), CellName);

}  // namespace
}  // namespace reliability
