#pragma once
// Line entry at the cursor, as the programs' typed entries work: the prompt, "? " when asked
// for, the typed text echoed (Backspace edits, Enter ends), comma-separated items with leading
// and trailing blanks dropped from text items. A line that does not fit the items asked is
// answered with "Redo from start" on the next line and the same prompt again. Events are polled
// while the operator types.

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime.h"

namespace platform {

enum class ItemKind { Number, Text };

struct InputItem {
  ItemKind kind;
  double number = 0;
  std::string text;
};

// Prints `prompt` (followed by "? " when `question`) and reads one line of items of the given
// kinds; asks again until the line fits. The cursor ends on the next line.
std::vector<InputItem> InputItems(Runtime& rt, std::string_view prompt, bool question,
                                  const std::vector<ItemKind>& kinds);

// Shorthands for one number and one text.
double InputNumber(Runtime& rt, std::string_view prompt, bool question = true);
std::string InputText(Runtime& rt, std::string_view prompt, bool question = true);

// The raw line as typed (LINE INPUT): no "? ", no item splitting.
std::string InputRawLine(Runtime& rt, std::string_view prompt);

}  // namespace platform
