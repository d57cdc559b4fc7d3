#pragma once
// A demo operator that looks at every screen the program renders, and the renderer that shows
// it each screen before drawing it.

#include <cstdint>

#include "platform/runtime.h"
#include "platform/screen.h"

namespace sim {

class ScreenWatcher {
 public:
  virtual ~ScreenWatcher() = default;
  virtual void Watch() = 0;
};

// The watcher looks only at a screen that changed: the operators read text alone, and between
// changes they look again before each command anyway.
class WatchingRenderer : public platform::Renderer {
 public:
  WatchingRenderer(ScreenWatcher& watcher, platform::Renderer* inner)
      : watcher_(watcher), inner_(inner) {}
  void Render(const platform::Screen& screen) override {
    WatchIfChanged(screen);
    if (inner_) inner_->Render(screen);
  }
  void RenderGraphics(const platform::Screen& text,
                      const platform::GraphicsScreen& graphics) override {
    WatchIfChanged(text);
    if (inner_) inner_->RenderGraphics(text, graphics);
  }

 private:
  void WatchIfChanged(const platform::Screen& screen) {
    if (screen.Version() == seen_) return;
    seen_ = screen.Version();
    watcher_.Watch();
  }

  ScreenWatcher& watcher_;
  platform::Renderer* inner_;
  uint64_t seen_ = ~uint64_t{0};
};

}  // namespace sim
