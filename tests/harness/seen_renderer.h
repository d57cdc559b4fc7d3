#pragma once
// A renderer in front of another that remembers every row the program showed, whatever came
// later: for texts that a later screen overwrites before the test can look.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/runtime.h"
#include "platform/screen.h"

namespace harness {

class SeenRenderer : public platform::Renderer {
 public:
  explicit SeenRenderer(platform::Renderer& inner) : inner_(inner) {}
  void Render(const platform::Screen& screen) override {
    Remember(screen);
    inner_.Render(screen);
  }
  void RenderGraphics(const platform::Screen& text,
                      const platform::GraphicsScreen& graphics) override {
    Remember(text);
    inner_.RenderGraphics(text, graphics);
  }
  bool Saw(std::string_view text) const {
    for (const auto& row : rows_)
      if (row.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  void Remember(const platform::Screen& screen) {
    if (screen.Version() == version_) return;
    version_ = screen.Version();
    for (int row = 1; row <= platform::SCREEN_ROWS; ++row)
      rows_.insert(screen.RowText(screen.ShownPage(), row));
  }

  platform::Renderer& inner_;
  std::set<std::string> rows_;
  uint64_t version_ = ~0ull;
};

}  // namespace harness
