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
    if (screen.Version() != version_) {
      version_ = screen.Version();
      for (int row = 1; row <= platform::SCREEN_ROWS; ++row)
        rows_.insert(screen.RowText(screen.ShownPage(), row));
    }
    inner_.Render(screen);
  }
  bool Saw(std::string_view text) const {
    for (const auto& row : rows_)
      if (row.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  platform::Renderer& inner_;
  std::set<std::string> rows_;
  uint64_t version_ = ~0ull;
};

}  // namespace harness
