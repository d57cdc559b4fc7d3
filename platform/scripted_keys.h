#pragma once
// Keys for headless runs: a script of keys at given times, typed texts, and keys that wait for
// a text to show on the screen. Entries are taken strictly in script order: an entry's time
// starts to count only once the entry before it is done, so a key scripted after a screen
// condition comes after that condition's keys.
//
// Times are the clock's monotonic time (Clock::Now(), 0 when the clock was made). Screen
// conditions are checked only when the program is about to block in its idle wait, that is
// once it has finished drawing and waits: keys are never sent into a half-drawn screen or
// before a prompt discards keys typed ahead.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/key_source.h"
#include "platform/screen.h"

namespace platform {

class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(const Clock& clock) : clock_(clock) {}

  // The screen whose shown page the conditions read.
  void WatchScreen(const Screen& screen) { screen_ = &screen; }

  // `key` at time t.
  ScriptedKeys& At(double t, Key key);
  // The characters of `text` at time t, one after the other.
  ScriptedKeys& Type(double t, std::string_view text);
  // When the shown page has `text` at `row`, `col` (row 25: the key labels while shown; row 0:
  // any row): the characters of `keys` (or `key`).
  ScriptedKeys& When(int row, int col, std::string_view text, std::string_view keys);
  ScriptedKeys& When(int row, int col, std::string_view text, Key key);

  // Script entries not yet done, and what the first of them waits for.
  std::size_t Remaining() const { return script_.size(); }
  std::string Describe() const;

  std::optional<Key> NextKey() override;
  double NextKeyTime() const override;
  void BeforeIdle() override;

 private:
  struct Entry {
    bool condition = false;
    double at = 0;  // timed entries
    int row = 0, col = 0;
    std::string text;  // condition entries
    std::deque<Key> keys;
  };
  bool Shows(const Entry& entry) const;
  double DueTime(const Entry& entry) const;
  ScriptedKeys& Add(Entry entry);

  const Clock& clock_;
  const Screen* screen_ = nullptr;
  std::deque<Entry> script_;
  double done_at_ = 0;  // when the previous entry was done
};

}  // namespace platform
