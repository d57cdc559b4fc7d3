/*
 * Runs the questions before a run as a small state machine: each step function does its part and
 * returns the next step, and SetUpCurveFile loops over them. The answers collect in the program
 * object as directory, file name and name of the empty-unit curve, and the file is created with
 * its header before the curve screen opens. The curve screen is left by exception only; a
 * SwitchScreen aimed at the file-name step brings control back here for the next run, and other
 * targets pass on to the caller.
 */
#include "temperature/curve_dialog.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "link/dialogs.h"
#include "platform/directory_listing.h"
#include "platform/files.h"
#include "platform/line_input.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "temperature/curve_file.h"
#include "temperature/curve_screen.h"
#include "temperature/program.h"
#include "temperature/run_screens_variant.h"
#include "temperature/startup.h"

namespace temperature {
namespace {

constexpr std::string_view PATH_PROMPT = "Output path (drive:\\dir1\\dir2\\...    [CR]=current  ";
constexpr std::string_view NAME_PROMPT = "Enter file name (without ext.)   @ --> change path  ";
constexpr std::string_view CHANGE_PATH = "@";
constexpr std::string_view ILLEGAL_PATH_TEXT = "Illegal path ";
constexpr std::string_view BAD_FILE_NAME_TEXT = "Bad file name ";
constexpr float ILLEGAL_PATH_WAIT_S = 2;

enum class Next { Path, FileName, Creation, CurveScreen };

std::string CurrentDirectory() {
  std::error_code ec;
  std::string dir = std::filesystem::current_path(ec).string();
  // When the current directory cannot be determined, the relative "." stands in, so the path is
  // not empty.
  return ec ? std::string(".") : dir;
}

Next PathStep(TemperatureProgram& program) {
  auto& screen = program.screen;
  screen.ClearScreen();
  std::string typed = platform::InputText(program.rt, PATH_PROMPT);
  std::string path = typed.empty() ? CurrentDirectory() : platform::NormalizeTypedPath(typed);
  // The later steps join directory and file name by plain concatenation, so the path must end in a
  // slash.
  if (path.back() != '/') path += '/';
  program.curve_path = path;
  auto listing = platform::ListDirectory(path);
  // An unlistable directory leads back to this same step, which overwrites the path stored above
  // before a file name is asked for.
  if (!listing) {
    screen.Color(program.FailureColour(), 0);
    screen.PrintLine(ILLEGAL_PATH_TEXT);
    program.rt.Beep();
    program.link.WaitSeconds(ILLEGAL_PATH_WAIT_S);
    screen.Color(7, 0);
    return Next::Path;
  }
  for (const auto& line : platform::DirectoryListingLines(path, *listing)) screen.PrintLine(line);
  // The row below the listing is remembered because the path is then written over row 2; the 30
  // blanks wipe what stood to its right. The file-name prompt continues below the listing.
  int row = screen.CursorRow();
  screen.Locate(2, 1);
  screen.PrintLine(path + std::string(30, ' '));
  screen.Locate(row, 1);
  return Next::FileName;
}

void BadFileName(TemperatureProgram& program, std::string_view text) {
  program.screen.PrintLine(text);
  program.rt.Beep();
}

Next FileNameStep(TemperatureProgram& program, const CurveDialogVariant& v) {
  auto& screen = program.screen;
  auto& events = program.rt.events();
  // After a run F1 is still bound to the curve screen's menu, so it is disabled here, while F10 is
  // bound to leave the program.
  screen.SetKeyLabel(1, "");
  events.SetState(1, platform::KeyState::Disabled);
  screen.SetKeyLabel(10, " EXIT ");
  events.Bind(10, [&program] { ExitProgram(program); });
  events.SetState(10, platform::KeyState::Enabled);
  // The curve screen resumes measuring when it finds points and an active run, so the count must
  // be zero before a new curve.
  program.point_count = 0;

  screen.PrintLine();
  program.curve.curve_file_name.clear();
  std::string name = platform::InputText(program.rt, NAME_PROMPT);
  if (name == CHANGE_PATH) return Next::Path;
  program.curve.curve_file_name = name + std::string(v.extension);
  // Tests the directory, not the name. The operator is asked again and can type "@" to choose
  // another directory; a name that cannot be opened is found in CreationStep.
  if (!platform::ProbeWritableDirectory(program.curve_path)) {
    BadFileName(program, BAD_FILE_NAME_TEXT);
    return Next::FileName;
  }
  const std::string path = program.curve_path + program.curve.curve_file_name;
  auto first = ReadFirstLine(path);
  // A file that is missing, empty or without the curve heads goes on without a question;
  // CreationStep then opens it truncated.
  if (!first || !LooksLikeCurveFile(*first)) return Next::Creation;
  screen.PrintLine();
  screen.PrintLine("File " + path + " already exists ");
  screen.Print("Overwrite ?  [Y/N] ");
  if (bridge_link::AskYesNo(program.rt, false) == "N") return Next::FileName;
  std::remove(path.c_str());
  return Next::Creation;
}

Next CreationStep(TemperatureProgram& program, const CurveDialogVariant& v) {
  auto& screen = program.screen;
  const std::string path = program.curve_path + program.curve.curve_file_name;
  platform::AppendFile file;
  // The file is opened before the specimen question, so a name that cannot be used is rejected
  // before the operator answers more.
  if (!file.Open(path, /*truncate=*/true, nullptr)) {
    BadFileName(program, BAD_FILE_NAME_TEXT);
    return Next::FileName;
  }
  screen.PrintLine();
  char answer = 0;
  do {
    screen.Print(v.free_unit_question);
    platform::Key key = platform::WaitKey(program.rt);
    // Lower-case letters count as well; a key that is not a character gives 0, and the question is
    // printed again.
    answer = key.kind == platform::KeyKind::Char ? static_cast<char>(std::toupper(key.code)) : 0;
  } while (answer != 'F' && answer != 'S');
  screen.PrintLine(std::string(1, answer));
  screen.PrintLine();
  // "S" asks for the name of the empty-unit curve, with NONAME for a bare Enter; "F" marks the run
  // itself as the empty one.
  if (answer == 'S') {
    std::string name = platform::InputText(program.rt, v.free_unit_prompt);
    program.curve.free_unit_name = name.empty() ? std::string(FREE_UNIT_NONAME) : name;
  } else {
    program.curve.free_unit_name = std::string(FREE_UNIT_EMPTY);
  }
  std::string error;
  if (!WriteCurveFileHeader(file, program.curve.free_unit_name, &error)) {
    // A header cut short is no curve file: it goes, and the operator names another.
    file.Close();
    std::remove(path.c_str());
    // The message is cut to one column less than the screen width to keep it on a single row.
    BadFileName(program, error.substr(0, platform::SCREEN_COLS - 1));
    return Next::FileName;
  }
  // The measured points are added by AppendCurveLine, which opens the file anew, so it is closed
  // here.
  file.Close();
  bridge_link::ClearSoftKeys(program.rt, bridge_link::SoftKeyClearing::HideRow);
  // Each kind of unit has its own phase variable, and only the one for this unit is set to its
  // starting phase.
  if (program.variant.unit == UnitKind::Cryostat) {
    program.wait_state = STATE_COOLING;
  } else {
    program.heat_phase = PHASE_HEATING;
  }
  screen.ClearScreen();
  return Next::CurveScreen;
}

}  // namespace

void SetUpCurveFile(TemperatureProgram& program, CurveDialogStep step) {
  const auto& v = RunScreensOf(program.variant).dialog;
  Next next = step == CurveDialogStep::Path ? Next::Path : Next::FileName;
  for (;;) {
    try {
      switch (next) {
        case Next::Path:
          next = PathStep(program);
          break;
        case Next::FileName:
          next = FileNameStep(program, v);
          break;
        case Next::Creation:
          next = CreationStep(program, v);
          break;
        case Next::CurveScreen:
          // No next step is set because CurveScreen does not return; the loop goes on only through
          // the handler below.
          CurveScreen(program);
      }
    } catch (const platform::SwitchScreen& target) {
      // A run that ended: the next one needs a new curve file.
      if (target.target != CURVE_FILE_NAME_STEP) throw;
      program.rt.graphics().SetMode(platform::ScreenMode::Text);
      // The text screen is whole again: left at the curve header's two rows, the path
      // step's listing would scroll away under the file-name prompt.
      program.screen.SetViewport(1, platform::SCREEN_ROWS - 1);
      program.screen.ClearScreen();
      next = Next::FileName;
    }
  }
}

}  // namespace temperature
