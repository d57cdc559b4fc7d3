#pragma once
// The demo operator: places items in the coil as the program's screen asks for them.
//
// The static sequence clears its "Next direction" row just before the reading, so the operator
// keeps the last direction asked for; give the policy a look at every screen the program
// renders (WatchingRenderer) and it never misses one. Without that it takes the first
// direction the grid of readings does not show yet.

#include <optional>

#include "platform/runtime.h"
#include "platform/screen.h"
#include "sim/bench.h"
#include "sim/screen_cues.h"
#include "sim/screen_watcher.h"

namespace sim {

class DemoBenchPolicy : public BenchPolicy, public ScreenWatcher {
 public:
  explicit DemoBenchPolicy(const platform::Screen& screen) : screen_(screen) {}

  // Notes what the screen asks for now.
  void Watch() override;
  void BeforeMeasurement(Bench& bench, char command) override;

 private:
  // Without a watched prompt: the first direction whose reading the grid does not show yet.
  int FirstEmptyCell() const;

  const platform::Screen& screen_;
  int direction_ = 0;  // the last static direction asked for
};

}  // namespace sim
