#pragma once
// The demo operator: places items in the coil as the program's screen asks for them.
//
// The static sequence clears its "Next direction" row just before the reading, so the operator
// keeps the last direction asked for. It reads that row after every print on the screen: a
// space bar typed ahead ends the wait before any render, and the operator must not miss the
// direction then. (WatchingRenderer, for the renderer, looks at each rendered screen too.)

#include <optional>

#include "platform/runtime.h"
#include "platform/screen.h"
#include "sim/bench.h"
#include "sim/screen_cues.h"
#include "sim/screen_watcher.h"

namespace sim {

class DemoBenchPolicy : public BenchPolicy, public ScreenWatcher {
 public:
  // Watches every print on `screen` until destroyed.
  explicit DemoBenchPolicy(platform::Screen& screen);
  ~DemoBenchPolicy() override;
  DemoBenchPolicy(const DemoBenchPolicy&) = delete;
  DemoBenchPolicy& operator=(const DemoBenchPolicy&) = delete;

  // Notes what the screen asks for now.
  void Watch() override;
  void BeforeMeasurement(Bench& bench, char command) override;

 private:
  // Without a watched prompt: the first direction whose reading the grid does not show yet.
  int FirstEmptyCell() const;

  platform::Screen& screen_;
  int direction_ = 0;  // the last static direction asked for
};

}  // namespace sim
