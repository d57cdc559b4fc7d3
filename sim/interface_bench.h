#pragma once
// The bench of the older bridge: the front-panel settings an operator turns on the BXM-4 and
// on the TQ-4, the cooling water, and readings forced off the scale. The vessel on the
// temperature unit and what sits in it are the temperature bench's.

namespace sim {

struct InterfaceBench {
  int range_position = 7;  // the bridge's range selector, 1-11
  bool zero_set = true;    // the bridge's zero setting balances it
  bool cooling_ok = true;  // the cooling water of the vessel flows
  // The temperature unit's cooling test: set by "XC0"/"XC1" on the TQ-5, by the "=C" dialogue
  // on the TQ-4 (which keeps it over power cycles), and by the bench.
  bool cooling_test_on = true;
  bool cooling_test_stuck = false;  // the TQ-4 takes no "Y": its setting stays as it is
  // The next so many readings overflow the display / find the bridge unbalanced.
  int overflow_readings = 0;
  int unbalance_readings = 0;
};

}  // namespace sim
