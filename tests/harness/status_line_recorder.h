#pragma once
// A renderer in front of another that keeps the last status line (row 1) shown under each
// screen title (the four characters at column 31), once `ready` holds.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/runtime.h"
#include "platform/screen.h"

namespace harness {

class StatusLineRecorder : public platform::Renderer {
 public:
  StatusLineRecorder(platform::Renderer& inner, std::function<bool()> ready)
      : inner_(inner), ready_(std::move(ready)) {}
  void Render(const platform::Screen& screen) override {
    const std::string row = screen.RowText(1, 1);
    if (ready_()) last_[row.substr(30, 4)] = row;
    inner_.Render(screen);
  }
  // The row last shown under `title`; empty when the title never showed.
  std::string Under(const std::string& title) const {
    auto it = last_.find(title.substr(0, 4));
    return it == last_.end() ? std::string() : it->second;
  }

 private:
  platform::Renderer& inner_;
  std::function<bool()> ready_;
  std::map<std::string, std::string> last_;
};

// A status line with the path field `path` (columns 2-30) and `title` at column 31: nothing of
// the path between the title and the reply field at column 60 (the belt field is blank while
// the belt is enabled, and MANVI has none).
inline void ExpectStatusFieldsIntact(const std::string& row, const std::string& title,
                                     const std::string& path) {
  ASSERT_EQ(row.size(), 80u) << "no status line shown under " << title;
  EXPECT_EQ(row.substr(0, 30), " " + path + std::string(29 - path.size(), ' ')) << row;
  EXPECT_EQ(row.substr(30, title.size()), title) << row;
  EXPECT_EQ(row.substr(30 + title.size(), 59 - 30 - title.size()),
            std::string(59 - 30 - title.size(), ' '))
      << row;
}

}  // namespace harness
