#pragma once
// The main flow of a temperature program: initial state, Ctrl+Q, the settings file, the serial
// line and the run log, the banner, the greeting, then the stages in their fixed order.

#include <string>
#include <string_view>

namespace temperature {

class TemperatureProgram;

// Does not return: every way out ends the program (platform::ProgramEnd).
[[noreturn]] void RunTemperatureProgram(TemperatureProgram& program);

// LoadTemperatureSettings again (after a calibration); a file damaged meanwhile ends the
// program with the start-up's message.
void ReloadTemperatureSettings(TemperatureProgram& program);

// True when the settings file opens and its first record reads as a number and a text.
bool ProbeSettingsFile(TemperatureProgram& program);
// The missing-file screen; standard error names the directory the program looked in.
[[noreturn]] void ShowMissingFile(TemperatureProgram& program);
// What the laboratory directory must hold: "TEVIK.SAV and tmsre.fon".
std::string LaboratoryFiles(const TemperatureProgram& program);

// Ctrl+Q and F10 " EXIT ": soft keys cleared, files closed, the program ends; nothing is sent.
[[noreturn]] void ExitProgram(TemperatureProgram& program);
// The end of every failure screen: files closed, "< CR > abort program", one key, end.
[[noreturn]] void AbortProgram(TemperatureProgram& program);

}  // namespace temperature
