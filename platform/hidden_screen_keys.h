#pragma once
// Keys while the display cannot show the screen (a terminal smaller than 80 x 25): the
// operator cannot see what a key would do, so every key but Ctrl+Q is dropped, and a key
// dropped is not run later when the screen shows again.

#include <functional>
#include <optional>

#include "platform/key_source.h"

namespace platform {

class HiddenScreenKeys : public KeySource {
 public:
  // `hidden` says whether the screen is out of sight now.
  HiddenScreenKeys(KeySource& inner, std::function<bool()> hidden);

  std::optional<Key> NextKey() override;
  int PollDescriptor() const override { return inner_.PollDescriptor(); }
  double NextKeyTime() const override { return inner_.NextKeyTime(); }
  void BeforeIdle() override { inner_.BeforeIdle(); }

 private:
  KeySource& inner_;
  std::function<bool()> hidden_;
};

}  // namespace platform
