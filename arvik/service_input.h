#pragma once
// Typed entries of the service tests: 16-bit integers asked again until they fit.

#include <string_view>

namespace arvik {

class Shell;

// `prompt` and "? "; a line that is not a whole number within the 16-bit range, or below
// `minimum`, is answered with "Redo from start" and asked again.
int InputInteger16(Shell& shell, std::string_view prompt, int minimum = -32768);

}  // namespace arvik
