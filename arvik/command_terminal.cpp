/*
 * Runs a direct dialogue with the bridge: after a display mode is chosen, one loop sends each key
 * to the serial port and hands each received byte to the display. Normal arrival handling is
 * switched off for that time, because the loop reads the port itself. The routine takes over the
 * screen pages, the viewport and the function keys on entry, and both ways of quitting go through
 * one ending that sets up the screen and arrival handling again and throws to enter the service
 * screen.
 */
#include "arvik/command_terminal.h"

#include <algorithm>
#include <optional>
#include <string>

#include "arvik/belt.h"
#include "arvik/dialogs.h"
#include "arvik/screens.h"
#include "arvik/shell.h"
#include "lib/waits.h"
#include "platform/line_input.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/serial_port.h"

namespace arvik {

namespace {

// The display mode typed at the prompt, or nullopt for Q (the terminal ends).
std::optional<TerminalMode> AskMode(Shell& shell) {
  auto& screen = shell.screen;
  for (;;) {
    const int row = screen.CursorRow();
    const std::string line = platform::InputRawLine(shell.rt, "Select mode [C/H/D/ /] : ? ");
    // Only the first character counts, and an empty line selects the default. Apart from q, lower
    // case letters are asked for again.
    const char c = line.empty() ? 'D' : line[0];
    if (c == 'Q' || c == 'q') return std::nullopt;
    // The characters themselves are the values of TerminalMode, so the cast needs no table.
    if (c == 'C' || c == 'H' || c == 'D' || c == ' ') return static_cast<TerminalMode>(c);
    // Asked again on the same row.
    screen.Locate(row, 1);
    screen.Print(std::string(platform::SCREEN_COLS, ' '));
    screen.Locate(row, 1);
  }
}

// A damaged byte interrupts the draining with an exception, so it is started again until one pass
// ends without an error.
void Drain(platform::Runtime& rt, platform::SerialPort& port) {
  for (;;) {
    try {
      lib::DrainInput(rt, port);
      return;
    } catch (const platform::SerialReceiveError&) {
    }
  }
}

bool Quits(const platform::Key& key, const TerminalVariant& variant) {
  return key.kind == platform::KeyKind::Char &&
         (key.code == 'Q' || (variant.lower_q_quits && key.code == 'q'));
}

// Leaves by throwing, so callers need no code after it. The pause comes before the page change,
// which would otherwise hide the closing message.
[[noreturn]] void EndTerminal(Shell& shell) {
  auto& screen = shell.screen;
  screen.PrintLine();
  screen.PrintLine();
  screen.PrintLine("Test terminated");
  platform::Pause(shell.rt, 1.5);
  screen.SetPages(1, 1);
  screen.SetViewport(3, 24);
  shell.link.SetArrivalEnabled(true);
  shell.rt.events().SetState(9, platform::KeyState::Enabled);
  screen.ShowKeyLabels(true);
  throw platform::SwitchScreen{SERVICE_SCREEN};
}

}  // namespace

void RunCommandTerminal(Shell& shell, const TerminalVariant& variant) {
  auto& screen = shell.screen;
  auto& rt = shell.rt;
  auto& events = rt.events();
  platform::SerialPort& port = shell.link.port();

  shell.link.SetArrivalEnabled(false);
  screen.SetPages(2, 2);
  screen.SetViewport(1, 25);
  ClearSoftKeys(shell);
  screen.ShowKeyLabels(false);
  screen.Color(7, 0);
  screen.ClearViewport();
  screen.Locate(1, 1);
  rt.Beep();
  screen.PrintLine("Warning : Improper use of control commands may cause unexpected efect !");
  screen.PrintLine("          To quit this routine press <Q>.");
  screen.PrintLine();
  screen.PrintLine("Data display mode selection:");
  screen.PrintLine("     C    - character");
  screen.PrintLine("     H    - hexadecimal");
  screen.PrintLine("     D    - decadical (default)");
  screen.PrintLine("  <space> - no data, only message");
  screen.PrintLine();
  const std::optional<TerminalMode> mode = AskMode(shell);
  // EndTerminal does not return, so the mode surely has a value below.
  if (!mode) EndTerminal(shell);
  screen.PrintLine();
  screen.PrintLine("Select control command:");

  TerminalDisplay display(screen, variant, *mode);
  for (;;) {
    events.PollEvents();
    bool busy = false;
    if (std::optional<platform::Key> key = events.Inkey()) {
      busy = true;
      // Tested before anything is written, so the quitting key itself does not reach the bridge.
      if (Quits(*key, variant)) EndTerminal(shell);
      const bool stop = key->kind == platform::KeyKind::Char && key->code == 'S';
      // Old input is dropped so that what is shown next belongs to the new command. Where the
      // variant says so, a capital S goes out at once, without waiting for the drain.
      if (!(stop && variant.stop_without_drain)) Drain(rt, port);
      port.Write(key->Text());
      if (variant.belt_tracking && key->kind == platform::KeyKind::Char) {
        // The terminal bypasses the usual command path, so the program's own belt flag is kept in
        // step here.
        if (key->code == 'h') shell.belt_enabled = false;
        if (key->code == 'i') shell.belt_enabled = true;
      }
      display.CommandSent(*key, rt.clock().Now());
    }
    const bool waiting = port.Waiting() > 0;
    if (waiting) {
      busy = true;
      // A byte received damaged is dropped by the port; the terminal shows what came whole.
      try {
        // One byte per turn, so that keys are still polled while a long answer comes in.
        const std::string byte = port.Read(1);
        if (!byte.empty()) display.ByteReceived(static_cast<uint8_t>(byte[0]), rt.clock().Now());
      } catch (const platform::SerialReceiveError&) {
      }
    }
    // The port is asked again, because the read above may have taken the last waiting byte.
    display.CheckSilence(rt.clock().Now(), port.Waiting() > 0);
    // Idle only after a turn with neither key nor byte; otherwise more input may already be
    // waiting.
    if (busy) continue;
    const double deadline = display.NextDeadline();
    if (deadline < 0) {
      rt.Idle(-1);
    } else {
      // A deadline already past counts as 0. The small addition makes the loop wake just after the
      // deadline rather than just before it.
      rt.Idle(std::max(0.0, deadline - rt.clock().Now()) + platform::Runtime::IDLE_MIN_S);
    }
  }
}

}  // namespace arvik
