/*
 * Runs a temperature program from its first screen to its end. RunTemperatureProgram loads the
 * settings, opens the serial line, checks the bridge, initialises the unit and hands over to
 * RunLaterStages. The order matters: the port number comes from the settings, and the link needs
 * its port before the bridge can be checked. Faults found here end in AbortProgram and the normal
 * end in ExitProgram, neither of which returns, while an Abandon marked as bad cooling is caught
 * and leads back to the cooling test.
 */
#include "temperature/startup.h"

#include <filesystem>
#include <string>

#include "lib/settings.h"
#include "link/alarm.h"
#include "link/dialogs.h"
#include "link/port_digit.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/serial_port.h"
#include "temperature/curve_fonts.h"
#include "temperature/instrument.h"
#include "temperature/program.h"
#include "temperature/settings.h"

namespace temperature {

namespace {

constexpr float BANNER_S = 2.0f;

[[noreturn]] void ShowFileFault(TemperatureProgram& program, std::string_view headline,
                                const std::string& detail) {
  auto& screen = program.screen;
  screen.ClearScreen();
  screen.Color(23, 0);
  screen.PrintLine(std::string(headline) + std::string(program.variant.settings_file_name));
  screen.Color(7, 0);
  if (!detail.empty()) {
    screen.PrintLine();
    screen.PrintLine(detail);
  }
  bridge_link::SoundAlarm(program.rt);
  AbortProgram(program);
}

// A short or hand-damaged file ends the program before the port opens, naming what is wrong.
void LoadSettingsOrEnd(TemperatureProgram& program) {
  const SettingsLoad load = LoadTemperatureSettings(
      program.common, program.variant.settings_item_count, program.settings);
  // The fault cases have no break because the calls in them do not return; one that did would run
  // on into the next message.
  switch (load.fault) {
    case SettingsFault::None:
      return;
    case SettingsFault::MissingFile:
      ShowMissingFile(program);
    case SettingsFault::Misaligned:
      ShowFileFault(program, "####  DAMAGED FILE  ",
                    "Line " + std::to_string(load.item) +
                        " does not end at byte 50 with CR LF: every item is one line of 48 "
                        "characters and CR LF.");
    case SettingsFault::MissingItem:
    case SettingsFault::DamagedItem: {
      // For these two faults load.item is an item number counted from 1, hence the - 1.
      const TemperatureItem& item = TEMPERATURE_ITEMS[load.item - 1];
      ShowFileFault(
          program, "####  DAMAGED FILE  ",
          "Item " + std::to_string(load.item) + " (" + std::string(item.description) +
              (load.fault == SettingsFault::MissingItem ? ") is missing." : ") is not a number."));
    }
  }
  ShowMissingFile(program);
}

[[noreturn]] void ShowPortFault(TemperatureProgram& program, char digit,
                                const std::string& reason) {
  auto& screen = program.screen;
  screen.ClearScreen();
  screen.Color(program.FailureColour(), 0);
  screen.PrintLine("####  RS-232  PORT  ERROR");
  screen.Color(7, 0);
  screen.PrintLine(std::string("Current communication  port : COM") + digit);
  screen.PrintLine(reason);
  screen.PrintLine("For change edit the file " + std::string(program.variant.settings_file_name));
  bridge_link::SoundAlarm(program.rt);
  AbortProgram(program);
}

void OpenSerialLine(TemperatureProgram& program) {
  const int16_t number = program.settings.com_port;
  const std::string text = std::to_string(number);
  const char digit = bridge_link::PortDigitOf(number);
  // A digit of 0 means that item 1 holds no usable port number, so the program ends before it
  // tries to open anything.
  if (digit == 0) {
    ShowPortFault(program, text.back(),
                  std::string(program.variant.program_name) +
                      " talks to the bridge on COM1 or COM2 only; item 1 holds " + text);
  }
  program.port_digit = digit;
  const std::string com_name = std::string("COM") + digit;
  try {
    // Only the address is kept: the port object is not owned here and must live as long as
    // program.port and the link use it.
    program.port = &program.open_port(com_name, program.variant.line);
  } catch (const std::exception& e) {
    ShowPortFault(program, digit,
                  "Device " + platform::DevicePathFor(com_name) + " cannot be opened: " + e.what());
  }
  program.link.AttachPort(*program.port);
}

void OpenRunLog(TemperatureProgram& program) {
  if (program.variant.run_log_name.empty()) return;
  // Without a log the run goes on; the log only records what went wrong.
  program.link.OpenRunLog(std::string(program.variant.run_log_name), nullptr);
}

void ShowBanner(TemperatureProgram& program) {
  auto& screen = program.screen;
  screen.Color(0, 7);
  screen.ClearScreen();
  screen.Locate(10, program.variant.banner_column);
  screen.Print(program.variant.banner_title);
  screen.Locate(12, 34);
  screen.Print(program.variant.version);
  screen.Locate(17, 34);
  program.link.WaitSeconds(BANNER_S);
  screen.Color(7, 0);
  screen.ClearScreen();
}

// After the cooling test: the parameter menu, the fonts, the curve-file dialog and what follows.
[[noreturn]] void RunLaterStages(TemperatureProgram& program) {
  // Each stage is a replaceable function, tested just before its call; an empty one ends the
  // program at that point. Every way out of this function is an exception, so the caller's loop
  // repeats only through its catch.
  auto& stages = program.stages;
  program.screen.ClearScreen();
  std::error_code ec;
  // The error_code overload reports failure without throwing; curve_path is then empty.
  program.curve_path = std::filesystem::current_path(ec).string();
  if (!stages.parameter_menu) ExitProgram(program);
  stages.parameter_menu();
  program.screen.ClearScreen();
  if (!stages.load_curve_fonts) ExitProgram(program);
  stages.load_curve_fonts();
  if (!stages.set_up_curve_file) ExitProgram(program);
  stages.set_up_curve_file();
  ExitProgram(program);
}

}  // namespace

void ReloadTemperatureSettings(TemperatureProgram& program) {
  LoadSettingsOrEnd(program);
}

bool ProbeSettingsFile(TemperatureProgram& program) {
  return lib::ReadSettingsItem(program.common, 1).has_value();
}

void ShowMissingFile(TemperatureProgram& program) {
  // The note is set first because ShowFileFault does not return; ExitProgram puts it into the
  // ProgramEnd it throws.
  program.link.exit_note = bridge_link::MissingFileNote(
      program.variant.settings_file_name, program.variant.program_name, LaboratoryFiles(program));
  ShowFileFault(program, "####  MISSING FILE  ", "");
}

std::string LaboratoryFiles(const TemperatureProgram& program) {
  return std::string(program.variant.settings_file_name) + " and " + std::string(CURVE_FONT_FILE);
}

void ExitProgram(TemperatureProgram& program) {
  bridge_link::ClearSoftKeys(program.rt, bridge_link::SoftKeyClearing::HideRow);
  program.link.CloseAllFiles();
  // A failure recorded in the link forces code 1 even while exit_code is still 0.
  const int code = program.link.failed ? 1 : program.exit_code;
  throw platform::ProgramEnd{code, program.link.exit_note};
}

void AbortProgram(TemperatureProgram& program) {
  // Set before the link's call, because that call does not come back.
  program.exit_code = 1;
  program.link.AbortProgram();
}

void RunTemperatureProgram(TemperatureProgram& program) {
  auto& screen = program.screen;
  auto& events = program.rt.events();
  const auto& variant = program.variant;

  // The initial state is the program object's; Ctrl+Q ends the program from here on.
  screen.SetPages(1, 1);
  // The handler captures program by reference, so program must outlive the binding.
  events.BindCtrlQ([&program] { ExitProgram(program); });
  events.SetCtrlQState(platform::KeyState::Enabled);

  screen.ClearScreen();
  if (!ProbeSettingsFile(program)) ShowMissingFile(program);
  LoadSettingsOrEnd(program);
  // This needs tmax and tmin, so it must follow the loading of the settings.
  if (variant.has_rate_change) {
    program.rate_change_temperature =
        ComputeRateChangeTemperature(program.settings.tmax, program.settings.tmin);
  }

  OpenSerialLine(program);
  // In both cases the log is opened after the serial line and before CheckBridgeLink; only its
  // place before or after the two-second banner differs.
  if (variant.run_log_before_banner) {
    program.link.DrainInput();
    OpenRunLog(program);
  }
  ShowBanner(program);
  if (!variant.run_log_before_banner) OpenRunLog(program);

  program.link.CheckBridgeLink(program.port_digit);

  // "E8 BAD COOLING" before the first point of a run leads back into the
  // cooling test and from there through the later stages again.
  bool bad_cooling = false;
  bool initialised = false;
  for (;;) {
    try {
      if (bad_cooling) {
        // Cleared before the calls below, so that a further bad-cooling Abandon thrown by them can
        // set it again in the catch.
        bad_cooling = false;
        HandleBadCooling(program);
        RunCoolingTest(program, CoolingTestStart::Resume);
      } else if (!initialised) {
        // Done on the first pass only. Variants without cooling_test_at_start go straight from the
        // unit's initialisation to the later stages and meet the cooling test only after bad
        // cooling.
        SetUpBridge(program);
        if (variant.cryostat_check) CheckCryostatPresent(program);
        InitTemperatureUnit(program);
        if (variant.cooling_test_at_start) RunCoolingTest(program, CoolingTestStart::Fresh);
      }
      initialised = true;
      RunLaterStages(program);
    } catch (const platform::Abandon& abandon) {
      // An Abandon with another recovery is not handled here and goes on to the caller.
      if (abandon.recovery != BAD_COOLING_RECOVERY) throw;
      // The initialisation steps not yet done are skipped.
      initialised = true;
      bad_cooling = true;
    }
  }
}

}  // namespace temperature
