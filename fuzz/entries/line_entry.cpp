// Line entry with any keystrokes, on any viewport and cursor position: the text returned is the
// text the keys typed, the items are those asked for, and the screen stays consistent.

#include <string>
#include <vector>

#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"
#include "platform/line_input.h"
#include "platform/screen.h"

namespace fuzz {
namespace {

constexpr std::size_t MAX_LINE = 255;

// The first line the keys type: printable characters up to the line's limit, Backspace takes
// one back, Enter ends it; nothing when no Enter comes.
bool TypedLine(const std::vector<platform::Key>& keys, std::string& line) {
  line.clear();
  for (const platform::Key& key : keys) {
    if (key.kind != platform::KeyKind::Char) continue;
    if (key.code == platform::CHAR_ENTER) return true;
    if (key.code == platform::CHAR_BACKSPACE) {
      if (!line.empty()) line.pop_back();
      continue;
    }
    if (key.code < 32 || key.code == 127 || line.size() >= MAX_LINE) continue;
    line.push_back(static_cast<char>(key.code));
  }
  return false;
}

}  // namespace

int FuzzLineEntry(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const uint8_t mode = in.Byte();
  const int top = 1 + in.Byte() % platform::SCREEN_ROWS;
  const int bottom = top + in.Byte() % (platform::SCREEN_ROWS - top + 1);
  const int row = top + in.Byte() % (bottom - top + 1);
  const int col = 1 + in.Byte() % platform::SCREEN_COLS;
  const std::string prompt(in.Bytes(in.Byte() % 100));
  std::vector<platform::ItemKind> kinds;
  for (int i = 0; i < 1 + (mode >> 5); ++i)
    kinds.push_back((mode >> (1 + i % 4)) & 1 ? platform::ItemKind::Text
                                              : platform::ItemKind::Number);

  FuzzRun run;
  std::vector<platform::Key> keys;
  double t = 0.01;
  while (!in.Empty()) {
    keys.push_back(KeyFrom(in));
    run.keys().At(t, keys.back());
    t += 0.01;
  }
  run.screen().SetViewport(top, bottom);
  run.screen().Locate(row, col);

  std::string raw;
  std::vector<platform::InputItem> items;
  const bool raw_mode = (mode & 1) != 0;
  const RunEnd end = run.Run([&](platform::Runtime& rt) {
    if (raw_mode) {
      raw = platform::InputRawLine(rt, prompt);
    } else {
      items = platform::InputItems(rt, prompt, (mode & 2) != 0, kinds);
    }
  });
  CheckScreen(run.screen());
  Check(end == RunEnd::Returned || end == RunEnd::Stalled, "line entry ended otherwise");

  std::string expected;
  const bool entered = TypedLine(keys, expected);
  if (raw_mode) {
    Check(entered == (end == RunEnd::Returned), "raw line ended without Enter");
    if (entered) Check(raw == expected, "raw line differs from the keys typed");
    return 0;
  }
  if (end == RunEnd::Returned) {
    Check(items.size() == kinds.size(), "item count");
    for (std::size_t i = 0; i < items.size(); ++i) {
      Check(items[i].kind == kinds[i], "item kind");
      if (kinds[i] == platform::ItemKind::Text) {
        Check(
            items[i].text.empty() || (items[i].text.front() != ' ' && items[i].text.back() != ' '),
            "blanks around a text item");
        Check(items[i].text.find(',') == std::string::npos, "comma inside a text item");
      }
    }
  }
  return 0;
}

}  // namespace fuzz
