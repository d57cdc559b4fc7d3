#pragma once
// The outcomes of a key handler besides a normal return (Continue). They are exceptions that
// unwind the interrupted call chain; the program's screen dispatcher catches SwitchScreen and
// Abandon, main() catches ProgramEnd.

#include <string>
#include <utility>

namespace platform {

// The interrupted work is dropped and screen `target` is entered. Targets are the program's
// own screen numbers.
struct SwitchScreen {
  int target;
};

// A stop command was sent: pending work is dropped and the screen's recovery `recovery` runs.
struct Abandon {
  int recovery;
};

// The program ends with `exit_code`; files close and the terminal is restored by destructors.
struct ProgramEnd {
  ProgramEnd(int code = 0, std::string what = {}) : exit_code(code), note(std::move(what)) {}
  int exit_code;
  // Said on standard error once the terminal is given back (empty: nothing).
  std::string note;
};

}  // namespace platform
