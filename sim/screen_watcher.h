#pragma once
// A demo operator that looks at every screen the program renders, and the renderer that shows
// it each screen before drawing it.

#include "platform/runtime.h"
#include "platform/screen.h"

namespace sim {

class ScreenWatcher {
 public:
  virtual ~ScreenWatcher() = default;
  virtual void Watch() = 0;
};

class WatchingRenderer : public platform::Renderer {
 public:
  WatchingRenderer(ScreenWatcher& watcher, platform::Renderer* inner)
      : watcher_(watcher), inner_(inner) {}
  void Render(const platform::Screen& screen) override {
    watcher_.Watch();
    if (inner_) inner_->Render(screen);
  }

 private:
  ScreenWatcher& watcher_;
  platform::Renderer* inner_;
};

}  // namespace sim
