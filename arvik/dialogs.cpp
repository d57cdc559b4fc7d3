/*
 * Provides the shared console steps: questions and key waits, warnings, clearing, and the ways out
 * of a screen or the program. The exits form a chain: a missing file prepares its note and goes to
 * the abort routine, which sets the exit code, sounds the alarm, waits for a key and goes on to
 * the common program exit. That exit and the missing help file leave by throwing, so code after
 * such a call does not run.
 */
#include "arvik/dialogs.h"

#include <cctype>
#include <string>

#include "arvik/shell.h"
#include "arvik/status_text.h"
#include "link/alarm.h"
#include "link/dialogs.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace arvik {

// The answer is returned and also left in shell.answer, where it stays until the next question or
// key wait overwrites it.
std::string AskYesNo(Shell& shell) {
  shell.answer = bridge_link::AskYesNo(shell.rt, shell.variant.ask_discards_typed_ahead);
  return shell.answer;
}

void PrintWarning(Shell& shell, std::string_view text) {
  shell.screen.Color(7 + BLINK, 0);
  shell.screen.Print("Warning : ");
  shell.screen.Color(7, 0);
  shell.screen.PrintLine(text);
}

std::string WaitAnyKey(Shell& shell) {
  shell.answer = platform::WaitKey(shell.rt).Text();
  return shell.answer;
}

void WaitEscKey(Shell& shell) {
  for (;;) {
    platform::Key key = platform::WaitKey(shell.rt);
    if (key.kind == platform::KeyKind::Char && key.code == platform::CHAR_ESC) return;
  }
}

void ClearSoftKeys(Shell& shell) {
  bridge_link::ClearSoftKeys(shell.rt, bridge_link::SoftKeyClearing::BlankLabels);
}

// Takes the second visible character of the line as the command letter and looks for its next
// occurrence, matching case. In "  <H>  Holder" the letter is at index 3 and again at index 7, so
// column 8 is printed bright. A line without a second occurrence is left alone.
void HighlightKeyLetter(Shell& shell) {
  auto& screen = shell.screen;
  const int row = screen.CursorRow() - 1;
  if (row < 1) return;
  const std::string text = screen.RowText(screen.WrittenPage(), row);
  const std::size_t lead = text.find_first_not_of(' ');
  if (lead == std::string::npos || lead + 1 >= text.size()) return;
  const char letter = text[lead + 1];
  const std::size_t first = text.find(letter);
  const std::size_t second = text.find(letter, first + 1);
  if (second == std::string::npos) return;
  // The cursor is put back afterwards, so the caller can go on printing where it was.
  const int cursor_row = screen.CursorRow(), cursor_col = screen.CursorCol();
  screen.Locate(row, static_cast<int>(second) + 1);
  screen.Color(15, 0);
  screen.Print(std::string(1, letter));
  screen.Color(7, 0);
  screen.Locate(cursor_row, cursor_col);
}

void SoundAlarm(Shell& shell) {
  bridge_link::SoundAlarm(shell.rt);
}

void ClearWorkArea(Shell& shell) {
  shell.screen.SetViewport(3, 24);
  shell.screen.ClearViewport();
}

void ShowMissingFile(Shell& shell, std::string_view file_name) {
  // Set before the abort, because the note travels in the exception that ends the program.
  shell.exit_note =
      bridge_link::MissingFileNote(file_name, shell.variant.program_name,
                                   std::string(shell.variant.settings_file_name) + " and PAFA.SAV");
  shell.screen.ClearScreen();
  shell.screen.PrintLine("####  MISSING FILE  " + std::string(file_name));
  AbortProgram(shell);
}

void AbortProgram(Shell& shell) {
  shell.exit_code = 1;
  SoundAlarm(shell);
  platform::Pause(shell.rt, 1.0);
  // Files are closed before the prompt, so nothing stays open while the program waits for a key.
  shell.CloseAllFiles();
  shell.screen.PrintLine();
  shell.screen.PrintLine(shell.variant.abort_prompt);
  platform::WaitKey(shell.rt);
  ExitProgram(shell);
}

void MissingHelpFile(Shell& shell) {
  ClearWorkArea(shell);
  shell.screen.PrintLine("####  MISSING FILE  " + std::string(shell.variant.help_file_name));
  SoundAlarm(shell);
  platform::Pause(shell.rt, 2.0);
  // Help may have been called with the function keys off, so all of them are enabled before the
  // screen changes.
  for (int k = 1; k <= platform::KEY_COUNT; ++k)
    shell.rt.events().SetState(k, platform::KeyState::Enabled);
  shell.screen.ShowKeyLabels(true);
  throw platform::SwitchScreen{MAIN_SCREEN};
}

// The two exit styles differ in what they restore: one resets the palette and empties the labels,
// the other sets the labels to a blank and brings back the full viewport and normal colour.
void ExitProgram(Shell& shell) {
  auto& screen = shell.screen;
  const bool reset_viewport = shell.variant.exit_style == ExitStyle::ResetViewport;
  if (!reset_viewport) screen.ResetPalette();
  for (int k = 1; k <= platform::KEY_COUNT; ++k) {
    screen.SetKeyLabel(k, reset_viewport ? " " : "");
    shell.rt.events().SetState(k, platform::KeyState::Disabled);
  }
  screen.ShowKeyLabels(false);
  if (reset_viewport) {
    screen.SetViewport(1, 25);
    screen.Color(7, 0);
  }
  shell.CloseAllFiles();
  throw platform::ProgramEnd{shell.exit_code, shell.exit_note};
}

}  // namespace arvik
