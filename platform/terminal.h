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
#include "platform/sound.h"

namespace platform {

class Terminal : public KeySource, public Renderer {
 public:
  // Throws std::runtime_error with a clear message when there is no terminal. A terminal
  // smaller than 80 x 25 shows what size it has and what it needs until it is enlarged.
  Terminal();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  std::optional<Key> NextKey() override;
  int PollDescriptor() const override;
  void Render(const Screen& screen) override;
  // Graphics mode: text rows 1-2 and the key-label row as text, the graph between scaled into
  // the cells left (graphics_cells.h).
  void RenderGraphics(const Screen& text, const GraphicsScreen& graphics) override;
  void Bell();
  // The terminal is smaller than 80 x 25 now (its size as of the last key read).
  bool TooSmall() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The text shown in place of the screen while the terminal is smaller than 80 x 25.
std::string TerminalTooSmallText(int width, int height);

// Sound on a terminal: the bell for beeps, and for tones too (a terminal plays no tones).
class TerminalSound : public Sound {
 public:
  explicit TerminalSound(Terminal& terminal) : terminal_(terminal) {}
  void Beep(double) override { terminal_.Bell(); }
  void Tone(double, double, double) override { terminal_.Bell(); }

 private:
  Terminal& terminal_;
};

}  // namespace platform
