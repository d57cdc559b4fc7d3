#pragma once
// Every state the written page passed through, one per print: for texts that a later print
// overwrites within the same stage (the zeroing line, the READY text, a flashed reply). Holds
// the screen's one print-hook slot while it lives.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace temperature_test {

// A text expected at (row, col), in attribute `attr` unless it is empty.
struct ShownText {
  int row;
  int col;
  std::string text;
  std::optional<uint8_t> attr = std::nullopt;
};

class ScreenHistory {
 public:
  explicit ScreenHistory(platform::Screen& screen) : screen_(screen) {
    screen_.SetPrintHook([this] { Take(); });
  }
  ~ScreenHistory() { screen_.SetPrintHook(nullptr); }
  ScreenHistory(const ScreenHistory&) = delete;
  ScreenHistory& operator=(const ScreenHistory&) = delete;

  // The first state from `from` on that shows `want`.
  std::optional<std::size_t> Find(const ShownText& want, std::size_t from = 0) const {
    for (std::size_t i = from; i < states_.size(); ++i) {
      if (Shows(states_[i], want)) return i;
    }
    return std::nullopt;
  }
  bool ShownAnywhere(const std::string& text) const {
    for (const auto& state : states_)
      for (const auto& row : state.text)
        if (row.find(text) != std::string::npos) return true;
    return false;
  }
  // Each text is shown, in this order.
  ::testing::AssertionResult ShowsInOrder(const std::vector<ShownText>& wants) const {
    std::size_t from = 0;
    for (const auto& want : wants) {
      const auto at = Find(want, from);
      if (!at) {
        return ::testing::AssertionFailure()
               << "not shown after the texts before it: row " << want.row << ", column " << want.col
               << " \"" << want.text << "\"";
      }
      from = *at;
    }
    return ::testing::AssertionSuccess();
  }

 private:
  struct State {
    std::vector<std::string> text;   // rows 1-25
    std::vector<std::string> attrs;  // one byte per cell
  };
  static bool Shows(const State& state, const ShownText& want) {
    const auto& row = state.text[want.row - 1];
    const std::size_t at = static_cast<std::size_t>(want.col - 1);
    if (row.compare(at, want.text.size(), want.text) != 0) return false;
    if (!want.attr) return true;
    const auto& attrs = state.attrs[want.row - 1];
    for (std::size_t i = 0; i < want.text.size(); ++i) {
      if (static_cast<uint8_t>(attrs[at + i]) != *want.attr) return false;
    }
    return true;
  }
  void Take() {
    State state;
    const int page = screen_.WrittenPage();
    for (int row = 1; row <= platform::SCREEN_ROWS; ++row) {
      state.text.push_back(screen_.RowText(page, row));
      std::string attrs;
      for (int col = 1; col <= platform::SCREEN_COLS; ++col)
        attrs += static_cast<char>(screen_.At(page, row, col).attr);
      state.attrs.push_back(std::move(attrs));
    }
    states_.push_back(std::move(state));
  }

  platform::Screen& screen_;
  std::vector<State> states_;
};

}  // namespace temperature_test
