/*
 * Brings a program from its first file check to its screen loop. InitializeProgram checks two
 * files, opens the serial port when a bridge is used, arms the global keys and shows the banner.
 * StartProgram wraps it and the greeting, turning a screen switch thrown on the way into the
 * number of the first screen, and RunProgram passes that number to RunScreens. The order matters:
 * the settings give the port, and the port must be attached before the greeting talks over the
 * link. A port failure or a misaligned settings file ends through AbortProgram.
 */
#include "arvik/startup.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "arvik/dialogs.h"
#include "arvik/main_screen.h"
#include "arvik/program.h"
#include "arvik/shell.h"
#include "lib/pafa_file.h"
#include "lib/rounding.h"
#include "lib/settings.h"
#include "lib/waits.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/serial_port.h"

namespace arvik {

namespace {

// PAFA.SAV must exist and hold a non-zero first value (a clock position); it stays open.
bool OpenPafaFile(lib::PafaFile& pafa) {
  if (!pafa.Open(std::string(lib::PAFA_FILE_NAME), false)) return false;
  std::optional<std::string> record = pafa.Record(1);
  // A missing record 1 or a value of 0 counts like a file that does not open, so the caller shows
  // the same screen for each.
  return record && platform::ParseNumber(*record) != 0;
}

[[noreturn]] void PortFailure(Shell& shell, char digit, const std::string& reason) {
  auto& screen = shell.screen;
  screen.ClearScreen();
  screen.PrintLine("####  RS-232  PORT  ERROR");
  screen.PrintLine();
  screen.PrintLine(std::string("Current communication  port : COM") + digit);
  screen.PrintLine(reason);
  screen.PrintLine("For change edit the file " + std::string(shell.variant.settings_file_name));
  AbortProgram(shell);
}

// A settings file whose lines no longer fall on 50-byte records would be read wrong, and the
// program's own saves would then damage it further: stop before touching it.
[[noreturn]] void ShowDamagedSettingsFile(Shell& shell, long record) {
  auto& screen = shell.screen;
  screen.ClearScreen();
  screen.PrintLine("####  DAMAGED FILE  " + std::string(shell.variant.settings_file_name));
  screen.PrintLine();
  screen.PrintLine("Line " + std::to_string(record) +
                   " does not end at byte 50 with CR LF: every item must be one line of");
  screen.PrintLine("exactly 48 characters followed by CR LF (saved with DOS line ends).");
  AbortProgram(shell);
}

}  // namespace

void ShowBanner(Shell& shell) {
  auto& screen = shell.screen;
  const std::string version = "Version " + std::string(shell.variant.program_version);
  if (shell.variant.banner_style == BannerStyle::PaletteSwapBusyWait) {
    screen.ClearScreen();
    // Swapping palette entries 0 and 7 reverses what is on the screen without touching its
    // attributes; setting them back leaves the banner standing in normal colours.
    screen.SetPalette(0, 7);
    screen.SetPalette(7, 0);
    screen.Locate(10, 27);
    screen.Print(shell.variant.banner_title);
    screen.Locate(12, 34);
    screen.Print(version);
    lib::WaitSeconds(shell.rt, 2.0f);
    screen.SetPalette(0, 0);
    screen.SetPalette(7, 7);
  } else {
    // Here the colours are set before clearing so that the whole screen takes background 7, and
    // the second clearing removes the banner.
    screen.Color(0, 7);
    screen.ClearScreen();
    screen.Locate(10, 27);
    screen.Print(shell.variant.banner_title);
    screen.Locate(12, 34);
    screen.Print(version);
    platform::Pause(shell.rt, 2.0);
    screen.Color(7, 0);
    screen.ClearScreen();
  }
}

char InitializeProgram(Shell& shell) {
  auto& screen = shell.screen;
  auto& events = shell.rt.events();
  screen.SetPages(1, 1);
  // Set before the first settings read, which gets the file name through common.
  shell.common.settings_file_name = std::string(shell.variant.settings_file_name);
  shell.common.settings_file_number = 3;

  if (!OpenPafaFile(shell.pafa)) ShowMissingFile(shell, lib::PAFA_FILE_NAME);
  std::error_code ec;
  // The error code form does not throw when the lookup fails; start_directory is then empty.
  shell.start_directory = std::filesystem::current_path(ec).string();

  float com_port = 0;
  std::string name;
  if (!lib::ReadSettingsItem(shell.common, 1, com_port, name))
    ShowMissingFile(shell, shell.variant.settings_file_name);
  if (const long bad = lib::FirstMisalignedSettingsRecord(shell.common.settings_file_name)) {
    ShowDamagedSettingsFile(shell, bad);
  }

  // A program may run without a bridge (its settings say so): then no port is opened.
  char digit = 0;
  // An unset uses_bridge counts as yes. A run without a bridge skips the block and returns digit
  // 0.
  if (!shell.uses_bridge || shell.uses_bridge(shell)) {
    digit = PortDigitOf(com_port);
    if (digit == 0) {
      // A value that is not finite has no whole number to show and is reported as a question mark.
      const std::string typed =
          std::isfinite(com_port) ? std::to_string(lib::RoundToInt32(com_port)) : std::string("?");
      PortFailure(shell, typed.back(),
                  std::string(shell.variant.program_name) +
                      " talks to the bridge on COM1 or COM2 only; item 1 holds " + typed);
    }
    shell.port_digit = digit;
    const std::string com_name = std::string("COM") + digit;
    try {
      shell.port = &shell.open_port(com_name);
    } catch (const std::exception& e) {
      PortFailure(
          shell, digit,
          "Device " + platform::DevicePathFor(com_name) + " cannot be opened:\n" + e.what());
    }
    if (!shell.port) PortFailure(shell, digit, "No device for " + com_name);
    shell.link.AttachPort(*shell.port);
  }

  // The handlers hold shell by reference, so it must outlive the bindings. Both are armed before
  // the banner starts its wait.
  events.BindCtrlQ([&shell] { ExitProgram(shell); });
  events.SetCtrlQState(platform::KeyState::Enabled);
  events.BindServiceChord([&shell] { OnServiceKey(shell); });
  events.SetServiceChordState(platform::KeyState::Enabled);

  ShowBanner(shell);
  return digit;
}

int StartProgram(Shell& shell, const std::function<void(char digit)>& greet) {
  try {
    greet(InitializeProgram(shell));
  } catch (const platform::SwitchScreen& to) {
    // The service chord is live from the start-up on.
    return to.target;
  } catch (const platform::SerialReceiveError& e) {
    // A damaged character already waiting when the greeting's drain starts.
    try {
      // Needs its own try: an exception thrown inside a handler is not seen by the handlers beside
      // it.
      ShowReceiveError(shell, e.what());
    } catch (const platform::SwitchScreen& to) {
      return to.target;
    }
  }
  return INSTRUMENT_INIT;
}

void RunProgram(Shell& shell) {
  const int first = StartProgram(shell, [&shell](char digit) {
    shell.link.CheckBridgeLink(digit);
    if (shell.variant.firmware_test) shell.link.CheckFirmwareDate(digit);
  });
  RunScreens(shell, first);
}

}  // namespace arvik
