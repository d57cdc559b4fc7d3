/*
 * Asks for a number until its rounded value fits the limits.
 */
#include "arvik/service_input.h"

#include <cmath>

#include "arvik/shell.h"
#include "lib/rounding.h"
#include "platform/line_input.h"
#include "platform/screen.h"

namespace arvik {

int InputInteger16(Shell& shell, std::string_view prompt, int minimum) {
  for (;;) {
    const double typed = platform::InputNumber(shell.rt, prompt, true);
    const double rounded = lib::RoundHalfEven(typed);
    // The rounded value is tested: 32767.4 passes, 32767.5 becomes 32768 and is asked again.
    if (std::isfinite(rounded) && rounded >= minimum && rounded <= 32767) {
      return static_cast<int>(rounded);
    }
    shell.screen.PrintLine("Redo from start");
  }
}

}  // namespace arvik
