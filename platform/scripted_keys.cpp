/*
 * Plays back a script of keys as a queue in which only the front entry is live. The builder calls
 * append entries through Add, and NextKey takes keys off the front entry once its time has come. A
 * front entry that waits for a screen text yields nothing until BeforeIdle finds the text and
 * turns it into a timed entry due at once, so BeforeIdle has to run before the next key or its
 * time is asked for.
 */
#include "platform/scripted_keys.h"

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

std::deque<Key> KeysOf(std::string_view text) {
  std::deque<Key> keys;
  for (char c : text) keys.push_back(Key::Char(static_cast<uint8_t>(c)));
  return keys;
}

}  // namespace

ScriptedKeys& ScriptedKeys::Add(Entry entry) {
  // NextKey takes the front key without testing for one, so an entry made from an empty text is
  // left out.
  if (!entry.keys.empty()) script_.push_back(std::move(entry));
  return *this;
}

ScriptedKeys& ScriptedKeys::At(double t, Key key) {
  Entry entry;
  entry.at = t;
  entry.keys.push_back(key);
  return Add(std::move(entry));
}

ScriptedKeys& ScriptedKeys::Type(double t, std::string_view text) {
  Entry entry;
  entry.at = t;
  entry.keys = KeysOf(text);
  return Add(std::move(entry));
}

ScriptedKeys& ScriptedKeys::When(int row, int col, std::string_view text, std::string_view keys) {
  Entry entry;
  entry.condition = true;
  entry.row = row;
  entry.col = col;
  entry.text = std::string(text);
  entry.keys = KeysOf(keys);
  return Add(std::move(entry));
}

ScriptedKeys& ScriptedKeys::When(int row, int col, std::string_view text, Key key) {
  Entry entry;
  entry.condition = true;
  entry.row = row;
  entry.col = col;
  entry.text = std::string(text);
  entry.keys.push_back(key);
  return Add(std::move(entry));
}

bool ScriptedKeys::Shows(const Entry& entry) const {
  // Row 0 tries each row in turn through a copy with the row filled in; the column must still
  // match.
  if (screen_ && entry.row == 0) {
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
      Entry at_row = entry;
      at_row.row = row;
      if (Shows(at_row)) return true;
    }
    return false;
  }
  if (!screen_ || entry.row < 1 || entry.row > SCREEN_ROWS || entry.col < 1 ||
      entry.col > SCREEN_COLS) {
    return false;
  }
  // What the operator sees: on row 25 the key labels while they are shown.
  std::string row = entry.row == SCREEN_ROWS && screen_->KeyLabelsShown()
                        ? KeyLabelRowText(*screen_)
                        : screen_->RowText(screen_->ShownPage(), entry.row);
  // compare() stops at the row's end, so a four-letter text at column 78 meets only three
  // characters and does not match.
  return row.compare(entry.col - 1, entry.text.size(), entry.text) == 0 &&
         entry.col - 1 + entry.text.size() <= row.size();
}

// Behind an entry done at 5, one scripted for 2 is due at 5 and one scripted for 9 at 9.
double ScriptedKeys::DueTime(const Entry& entry) const {
  return std::max(entry.at, done_at_);
}

std::optional<Key> ScriptedKeys::NextKey() {
  if (script_.empty()) return std::nullopt;
  Entry& head = script_.front();
  if (head.condition) return std::nullopt;
  double due = DueTime(head);
  if (due > clock_.Now()) return std::nullopt;
  Key key = head.keys.front();
  head.keys.pop_front();
  if (head.keys.empty()) {
    // Records the due time, not the time of this call, so a late poll does not push later entries
    // back.
    done_at_ = due;
    script_.pop_front();
  }
  return key;
}

// Returns -1 both for a finished script and for a screen condition, whose time cannot be known.
double ScriptedKeys::NextKeyTime() const {
  if (script_.empty() || script_.front().condition) return -1;
  return DueTime(script_.front());
}

void ScriptedKeys::BeforeIdle() {
  if (script_.empty()) return;
  Entry& head = script_.front();
  if (head.condition && Shows(head)) {
    // The keys go now; later entries count from here.
    head.condition = false;
    head.at = clock_.Now();
  }
}

std::string ScriptedKeys::Describe() const {
  if (script_.empty()) return "script done";
  const Entry& head = script_.front();
  char text[160];
  if (head.condition) {
    std::snprintf(text, sizeof text, "waiting for \"%s\" at row %d, column %d (%zu entries left)",
                  head.text.c_str(), head.row, head.col, script_.size());
  } else {
    std::snprintf(text, sizeof text, "next key due at t=%.3f s (%zu entries left)", DueTime(head),
                  script_.size());
  }
  return text;
}

}  // namespace platform
