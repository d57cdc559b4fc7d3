#include "platform/line_input.h"

#include <cstddef>
#include <utility>

#include "platform/number_text.h"

namespace platform {

namespace {

constexpr std::size_t MAX_LINE = 255;

// Shows the cursor while the operator types; the cursor's state comes back also when a key
// handler leaves the entry by an outcome.
class CursorShown {
 public:
  explicit CursorShown(Screen& screen) : screen_(screen), was_visible_(screen.CursorVisible()) {
    screen_.SetCursorVisible(true);
  }
  ~CursorShown() { screen_.SetCursorVisible(was_visible_); }
  CursorShown(const CursorShown&) = delete;
  CursorShown& operator=(const CursorShown&) = delete;

 private:
  Screen& screen_;
  bool was_visible_;
};

// One typed line, echoed from the cursor on. Backspace takes back the last character; Enter
// ends the line and moves to the next row. Keys that are no characters are ignored.
std::string ReadTypedLine(Runtime& rt) {
  Screen& screen = rt.screen();
  CursorShown cursor(screen);
  int row0 = screen.CursorRow();
  // After a prompt that filled column 80 the first character goes to the next row.
  const int col0 = screen.WrapPending() ? SCREEN_COLS + 1 : screen.CursorCol();
  // Where the character with index k stands (the line may run on over several rows).
  auto position = [&](std::size_t k) {
    int offset = col0 - 1 + static_cast<int>(k);
    return std::pair{row0 + offset / SCREEN_COLS, offset % SCREEN_COLS + 1};
  };
  std::string line;
  for (;;) {
    Key key = WaitKey(rt);
    if (key.kind != KeyKind::Char) continue;
    if (key.code == CHAR_ENTER) break;
    if (key.code == CHAR_BACKSPACE) {
      if (line.empty()) continue;
      line.pop_back();
      auto [row, col] = position(line.size());
      screen.Locate(row, col);
      screen.Print(" ");
      screen.Locate(row, col);
      continue;
    }
    if (key.code < 32 || key.code == 127 || line.size() >= MAX_LINE) continue;
    line.push_back(static_cast<char>(key.code));
    screen.Print(std::string_view(&line.back(), 1));
    // The character went on the cursor's row; a scrolled viewport moved the line's start up.
    row0 += screen.CursorRow() - position(line.size() - 1).first;
  }
  screen.PrintLine();
  return line;
}

std::string Trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string_view> SplitOnCommas(std::string_view line) {
  std::vector<std::string_view> items;
  for (;;) {
    std::size_t comma = line.find(',');
    items.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return items;
    line.remove_prefix(comma + 1);
  }
}

// The items of `line` when it fits `kinds`.
bool ParseItems(std::string_view line, const std::vector<ItemKind>& kinds,
                std::vector<InputItem>& items) {
  std::vector<std::string_view> fields = SplitOnCommas(line);
  // Enter alone leaves every item empty: zeros and empty texts.
  if (line.empty()) fields.assign(kinds.size(), std::string_view());
  if (fields.size() != kinds.size()) return false;
  items.clear();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    InputItem item;
    item.kind = kinds[i];
    if (kinds[i] == ItemKind::Number) {
      if (!ParseNumberStrict(fields[i], item.number)) return false;
    } else {
      item.text = Trim(fields[i]);
    }
    items.push_back(std::move(item));
  }
  return true;
}

}  // namespace

std::vector<InputItem> InputItems(Runtime& rt, std::string_view prompt, bool question,
                                  const std::vector<ItemKind>& kinds) {
  Screen& screen = rt.screen();
  std::vector<InputItem> items;
  for (;;) {
    screen.Print(prompt);
    if (question) screen.Print("? ");
    std::string line = ReadTypedLine(rt);
    if (ParseItems(line, kinds, items)) return items;
    screen.PrintLine("Redo from start");
  }
}

double InputNumber(Runtime& rt, std::string_view prompt, bool question) {
  return InputItems(rt, prompt, question, {ItemKind::Number}).front().number;
}

std::string InputText(Runtime& rt, std::string_view prompt, bool question) {
  return InputItems(rt, prompt, question, {ItemKind::Text}).front().text;
}

std::string InputRawLine(Runtime& rt, std::string_view prompt) {
  rt.screen().Print(prompt);
  return ReadTypedLine(rt);
}

}  // namespace platform
