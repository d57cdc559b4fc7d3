#pragma once
// Scenarios of the AUX and SERV screens: ARVIK from its start-up against the simulated bridge,
// with helpers to reach the screens and read the settings file back.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arvik/aux_screen.h"
#include "lib/settings.h"
#include "platform/files.h"
#include "tests/arvik/shell_fixture.h"
#include "tests/harness/screen_assert.h"

namespace arvik_test {

inline platform::Key Char(char c) {
  return platform::Key::Char(static_cast<uint8_t>(c));
}
inline platform::Key Enter() {
  return platform::Key::Char(platform::CHAR_ENTER);
}
inline platform::Key Esc() {
  return platform::Key::Char(platform::CHAR_ESC);
}

// What the operator saw each time the program waited: the shown page with row 25 as shown.
struct Frame {
  double t = 0;
  std::vector<platform::Cell> cells;  // 25 x 80
  std::string Row(int row) const {
    std::string text;
    for (int col = 1; col <= platform::SCREEN_COLS; ++col)
      text += static_cast<char>(At(row, col).ch);
    return text;
  }
  const platform::Cell& At(int row, int col) const {
    return cells[static_cast<std::size_t>((row - 1) * platform::SCREEN_COLS + col - 1)];
  }
  bool Shows(int row, int col, std::string_view text) const {
    return Row(row).compare(static_cast<std::size_t>(col - 1), text.size(), text) == 0;
  }
  bool Blinks(int row, int col) const { return (At(row, col).attr & 0x80) != 0; }
};

class FrameRecorder : public platform::Renderer {
 public:
  FrameRecorder(platform::Renderer& inner, const platform::Clock& clock)
      : inner_(inner), clock_(clock) {}
  void Render(const platform::Screen& screen) override {
    // An unchanged screen shows the operator nothing new.
    if (screen.Version() == last_version_) return;
    last_version_ = screen.Version();
    if (watch) inner_.Render(screen);
    // The progress of a block's transfer is of no interest here, and it is most of the frames.
    if (screen.RowText(screen.ShownPage(), 23).starts_with("Transferred")) return;
    Frame f;
    f.t = clock_.Now();
    f.cells.reserve(platform::SCREEN_ROWS * platform::SCREEN_COLS);
    const int page = screen.ShownPage();
    for (int row = 1; row < platform::SCREEN_ROWS; ++row)
      for (int col = 1; col <= platform::SCREEN_COLS; ++col)
        f.cells.push_back(screen.At(page, row, col));
    if (screen.KeyLabelsShown()) {
      const auto labels = platform::KeyLabelRowCells(screen);
      f.cells.insert(f.cells.end(), labels.begin(), labels.end());
    } else {
      for (int col = 1; col <= platform::SCREEN_COLS; ++col)
        f.cells.push_back(screen.At(page, platform::SCREEN_ROWS, col));
    }
    if (!frames.empty() && frames.back().cells == f.cells) return;
    frames.push_back(std::move(f));
  }
  std::vector<Frame> frames;
  bool watch = true;  // the demo operator looks at each new screen

 private:
  platform::Renderer& inner_;
  const platform::Clock& clock_;
  uint64_t last_version_ = ~uint64_t{0};
};

class AuxScenario : public ShellScenario {
 protected:
  explicit AuxScenario(sim::BridgeConfig config = {})
      : ShellScenario(36000.0, config), recorder(watching, s.clock()) {
    arvik::RegisterAuxAndServiceScreens(shell);
    s.runtime().SetRenderer(&recorder);
  }

  // The bench stays as the test sets it: no demo operator.
  void BenchAsSet() {
    bridge.SetPolicy(nullptr);
    recorder.watch = false;
  }

  // The last frame that shows `text` at `row`, `col`; fails the test when none does.
  const Frame& LastFrameWith(int row, int col, std::string_view text) {
    for (auto it = recorder.frames.rbegin(); it != recorder.frames.rend(); ++it)
      if (it->Shows(row, col, text)) return *it;
    ADD_FAILURE() << "no frame shows \"" << text << "\" at " << row << "," << col;
    static Frame empty{0, std::vector<platform::Cell>(2000)};
    return empty;
  }
  const Frame& FirstFrameWith(int row, int col, std::string_view text) {
    for (const Frame& f : recorder.frames)
      if (f.Shows(row, col, text)) return f;
    ADD_FAILURE() << "no frame shows \"" << text << "\" at " << row << "," << col;
    static Frame empty{0, std::vector<platform::Cell>(2000)};
    return empty;
  }
  template <typename Pred>
  const Frame& FrameWhere(Pred pred, const char* what) {
    for (const Frame& f : recorder.frames)
      if (pred(f)) return f;
    ADD_FAILURE() << "no frame " << what;
    static Frame empty{0, std::vector<platform::Cell>(2000)};
    return empty;
  }
  template <typename Pred>
  const Frame& LastFrameWhere(Pred pred, const char* what) {
    for (auto it = recorder.frames.rbegin(); it != recorder.frames.rend(); ++it)
      if (pred(*it)) return *it;
    ADD_FAILURE() << "no frame " << what;
    static Frame empty{0, std::vector<platform::Cell>(2000)};
    return empty;
  }
  // The bridge's commands from the `from`-th on, joined by blanks.
  std::string CommandsFrom(std::size_t from) const {
    std::string joined;
    const auto& all = bridge.Commands();
    for (std::size_t i = from; i < all.size(); ++i) joined += (joined.empty() ? "" : " ") + all[i];
    return joined;
  }

  FrameRecorder recorder;

  // F10 at MAIN, then `key` once the AUX screen waits for its keys.
  void AuxKey(int key) {
    PressAtMain(10);
    AtAux(key);
  }
  // `key` once the AUX screen's key row is shown and it waits.
  void AtAux(int key) { s.keys().When(25, 1, "1 Bulk ", F(key)); }
  void AtAux(platform::Key key) { s.keys().When(25, 1, "1 Bulk ", key); }
  // `key` once the SERV screen waits.
  void AtService(platform::Key key) { s.keys().When(25, 17, "3 Tbulk", key); }

  // At the ETAL dialog: changes, the bulk value `etalb` and the second value `etala` typed.
  void TypeNewStandard(const char* etalb, const char* etala) {
    s.keys().When(11, 1, "Any changes [Y/N] ", "y");
    s.keys().When(11, 29, "? ", std::string(etalb) + "\r");
    s.keys().When(11, 47, "? ", std::string(etala) + "\r");
  }
  // At the bulk series: the holder measured afresh and saved, then the list ended at once
  // without a printout.
  void HolderOnlyBulkSeries() {
    s.keys().When(6, 1, "New measurement of holder  [Y/N] ? ", "y");
    s.keys().When(22, 1, "--> Press <CR> to save the data", Enter());
    s.keys().When(13, 21, "  1", "q\r");
    s.keys().When(15, 1, "Output on printer [Y/N] ? ", "n");
  }

  static std::string FileBytes(const std::string& name) {
    return platform::ReadWholeFile(name).value_or("<missing>");
  }
  // Record n (1-based) of a settings file's bytes.
  static std::string Record(const std::string& bytes, int n) {
    const std::size_t at = static_cast<std::size_t>(n - 1) * lib::SETTINGS_RECORD_LEN;
    return at < bytes.size() ? bytes.substr(at, lib::SETTINGS_RECORD_LEN) : std::string();
  }
  static float Value(const std::string& bytes, int n) {
    return lib::ParseSettingsRecord(Record(bytes, n)).value;
  }
};

}  // namespace arvik_test
