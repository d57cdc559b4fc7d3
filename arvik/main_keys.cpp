/*
 * Works out the labels and live keys from its two arguments alone and touches neither screen nor
 * events; the caller applies the plan.
 */
#include "arvik/main_keys.h"

namespace arvik {

KeyRowPlan MainKeyPlan(bool belt_enabled, const std::array<bool, 4>& done) {
  KeyRowPlan plan;
  for (auto& key : plan) key = {" ", false};
  if (belt_enabled) {
    for (int axis = 1; axis <= 3; ++axis)
      plan[axis - 1] = {(done[axis - 1] ? " *Ax" : "  Ax") + std::to_string(axis), true};
    plan[3] = {done[3] ? "*Bulk3" : " Bulk3", true};
  }
  // Depends on the four done flags and not on the belt. Index 4 is F5, as the plan counts from 0.
  if (done[0] && done[1] && done[2] && done[3]) plan[4] = {" Eval ", true};
  plan[5] = {"ActVol", true};
  plan[6] = {" Help ", true};
  plan[8] = {" Kill ", true};
  plan[9] = {" Aux ", true};
  return plan;
}

}  // namespace arvik
