#pragma once
// The ncurses terminal: renders the shown page (CP437 mapped to Unicode, 16 colours, blink,
// changed cells only) and reads keys (function keys, arrows, pages, Ctrl+Q, the service chord
// ESC Ctrl+S). Software flow control is off so Ctrl+Q and Ctrl+S reach the program. The
// terminal is restored when the object is destroyed, and on fatal signals.

#include <memory>
#include <optional>
#include <string>

#include "platform/key_source.h"
#include "platform/runtime.h"

namespace platform {

class Terminal : public KeySource, public Renderer {
 public:
  // Throws std::runtime_error with a clear message when there is no terminal or it is smaller
  // than 80 x 25.
  Terminal();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  std::optional<Key> NextKey() override;
  int PollDescriptor() const override;
  void Render(const Screen& screen) override;
  void Bell();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
