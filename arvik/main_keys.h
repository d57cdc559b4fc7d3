#pragma once
// The MAIN screen's key row as a function of the program state: labels and which keys are live.

#include <array>
#include <string>

namespace arvik {

struct KeyPlan {
  std::string label;
  bool enabled = false;
};

using KeyRowPlan = std::array<KeyPlan, 10>;

// F1-F3 the axes, F4 the bulk (only with the belt), F5 Eval (all four done), F6 ActVol,
// F7 Help, F8 Stop (off: a running measurement turns it on), F9 Kill, F10 Aux.
KeyRowPlan MainKeyPlan(bool belt_enabled, const std::array<bool, 4>& done);

}  // namespace arvik
