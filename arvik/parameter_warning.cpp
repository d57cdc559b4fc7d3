#include "arvik/parameter_warning.h"

#include "arvik/specimen_report.h"
#include "platform/outcomes.h"

namespace arvik {

void ShowParameterWarning(platform::Runtime& rt, const EvaluationHooks& hooks,
                          const std::string& headline, const std::vector<ParameterRow>& rows,
                          std::string_view abort_prompt) {
  platform::Screen& screen = rt.screen();
  screen.ClearViewport();
  screen.PrintLine("W A R N I N G  ! ");
  screen.PrintLine(headline);
  screen.PrintLine();
  hooks.sound_alarm();
  for (const ParameterRow& row : rows) {
    screen.Print(row.label);
    screen.Tab(40);
    for (float v : row.values) screen.Print(MaskedNumber(" ###", v));
    screen.PrintLine();
    screen.PrintLine();
  }
  screen.Print(abort_prompt);
  // The prompt's key ends the program: F7 and F9 of the input screen may not take it.
  for (int k = 1; k <= 10; ++k) rt.events().SetState(k, platform::KeyState::Disabled);
  platform::WaitKey(rt);
  hooks.exit_program();
  throw platform::ProgramEnd{1};  // exit_program does not return
}

std::string PafaLabel(const std::string& start_directory) {
  std::string dir = start_directory;
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir + "/PAFA.SAV :";
}

}  // namespace arvik
