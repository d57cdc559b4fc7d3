/*
 * Takes keys from the inner source until one may pass or none is left; an empty `hidden` function
 * lets every key through.
 */
#include "platform/hidden_screen_keys.h"

#include <utility>

namespace platform {

HiddenScreenKeys::HiddenScreenKeys(KeySource& inner, std::function<bool()> hidden)
    : inner_(inner), hidden_(std::move(hidden)) {}

std::optional<Key> HiddenScreenKeys::NextKey() {
  while (std::optional<Key> key = inner_.NextKey()) {
    if (!hidden_ || !hidden_() || *key == Key::Char(CHAR_CTRL_Q)) return key;
  }
  return std::nullopt;
}

}  // namespace platform
