#pragma once
// A whole MANVI run headless: a temporary laboratory directory with MANVI.SAV, PAFA.SAV and
// MANVI.HLP, the simulated BXM-5 on the virtual clock (unless the settings say there is no
// bridge), and the program itself.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "manvi/direction_design.h"
#include "manvi/manvi.h"
#include "manvi/program.h"
#include "platform/keys.h"
#include "sim/bridge.h"
#include "sim/bridge_config.h"
#include "sim/demo_policy.h"
#include "tests/harness/lab_files.h"
#include "tests/harness/scenario.h"
#include "tests/harness/screen_assert.h"
#include "tests/harness/seen_renderer.h"
#include "tests/harness/temp_dir.h"

namespace manvi_test {

inline platform::Key F(int n) {
  return platform::Key::Function(n);
}
inline platform::Key CtrlQ() {
  return platform::Key::Char(platform::CHAR_CTRL_Q);
}
inline platform::Key Esc() {
  return platform::Key::Char(platform::CHAR_ESC);
}

using Item = harness::SettingsItem;
using harness::ReadBytes;
using harness::SeenRenderer;
using harness::WriteBytes;

// MANVI.SAV of the laboratory, calibrated for the simulated bridge's default gain.
inline std::vector<Item> ManviSettingsItems(float no_bridge_flag = 0) {
  return {{1, "COMPORT"},       {2.5e-2f, "ETAL"}, {1.04f, "GAIN"},
          {-8.0e-6f, "HOLDER"}, {10, "ACT VOL"},   {no_bridge_flag, "NO BRIDGE"},
          {1, "RANGE CONSTANT"}};
}

// The laboratory's MANVI.SAV with the values of `changes` put in by item name.
inline std::vector<Item> ManviSettingsWith(const std::vector<Item>& changes) {
  std::vector<Item> items = ManviSettingsItems();
  for (const Item& change : changes) {
    bool found = false;
    for (Item& item : items)
      if (item.name == change.name) item.value = change.value, found = true;
    if (!found) ADD_FAILURE() << "no settings item " << change.name;
  }
  return items;
}

inline void WriteSettings(const std::vector<Item>& items) {
  WriteBytes("MANVI.SAV", harness::SettingsBytes(items));
}

// PAFA.SAV with both sections valid: P1-P4 12, 0, 12, 0; P5 `p5`; P6 10.
inline void WritePafa(float p5 = 0) {
  WriteBytes("PAFA.SAV", harness::PafaBytes(p5));
}

// K11, K22, K33, K12, K23, K31.
using Tensor6 = std::array<double, 6>;

// What direction d reads for tensor k (the holder not included).
inline double DesignReading(const Tensor6& k, int d) {
  const auto row = manvi::DesignRow(d);
  double s = 0;
  for (int c = 0; c < 6; ++c) s += row[c] * k[c];
  return s;
}

inline std::string NumberText(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", x);
  return text;
}

// The row of the shown page that holds `text`, 0 when none does.
inline int RowWith(const platform::Screen& screen, std::string_view text) {
  for (int row = 1; row <= platform::SCREEN_ROWS; ++row)
    if (screen.RowText(screen.ShownPage(), row).find(text) != std::string::npos) return row;
  return 0;
}

// Runs `action` once, when the screen first shows `text` at (row, col).
class OnceRenderer : public platform::Renderer {
 public:
  OnceRenderer(platform::Renderer& inner) : inner_(inner) {}
  void When(int row, int col, std::string text, std::function<void()> action) {
    row_ = row, col_ = col, text_ = std::move(text), action_ = std::move(action);
  }
  void Render(const platform::Screen& screen) override {
    if (action_ && screen.RowText(1, row_).substr(col_ - 1, text_.size()) == text_) {
      auto action = std::move(action_);
      action_ = nullptr;
      action();
    }
    inner_.Render(screen);
  }

 private:
  platform::Renderer& inner_;
  int row_ = 0, col_ = 0;
  std::string text_;
  std::function<void()> action_;
};

class ManviScenario : public ::testing::Test {
 protected:
  explicit ManviScenario(double start_of_day = 36000.0, sim::BridgeConfig config = BxmConfig())
      : s(start_of_day),
        bridge(config),
        policy(s.screen()),
        watching(policy, nullptr),
        program(s.runtime(), [this](const std::string& com_name) -> platform::SerialPort& {
          opened_port = com_name;
          if (!port) port = &s.AttachDevice(bridge, platform::LINE_4800_8N1);
          return *port;
        }) {
    bridge.SetPolicy(&policy);
    s.runtime().SetRenderer(&watching);
    manvi::RegisterManviScreens(program);
  }

  static sim::BridgeConfig BxmConfig() {
    sim::BridgeConfig config;
    config.model = sim::BridgeModel::Bxm5;
    return config;
  }

  void SetUp() override {
    WriteSettings(ManviSettingsItems());
    WritePafa();
    WriteBytes("MANVI.HLP", "MANVI help\r\nsecond line\r\n");
  }

  int RunManvi() {
    return s.Run([this](platform::Runtime&) { manvi::RunManvi(program); });
  }

  // Once the MAIN screen waits, `key`.
  void AtMain(platform::Key key) { s.keys().When(1, 31, "MAIN  ", key); }

  // Types the readings of `k` plus the holder value for the directions in `order`.
  void TypeReadings(const Tensor6& k, float holder, const std::vector<int>& order) {
    for (int d : order) {
      char prompt[16];
      std::snprintf(prompt, sizeof prompt, "Position %2d", d);
      s.keys().When(23, 1, prompt, NumberText(DesignReading(k, d) + holder) + "\r");
    }
  }

  static std::vector<int> AllDirections() {
    std::vector<int> order;
    for (int d = 1; d <= manvi::DIRECTION_COUNT; ++d) order.push_back(d);
    return order;
  }

  std::string Row(int row) const {
    const platform::Screen& screen = const_cast<harness::Scenario&>(s).screen();
    return screen.RowText(1, row);
  }

  harness::ScopedTempDir dir;
  harness::Scenario s;
  sim::Bridge bridge;
  sim::DemoBenchPolicy policy;
  sim::WatchingRenderer watching;
  platform::SimulatedPort* port = nullptr;
  std::string opened_port;
  manvi::Manvi program;
};

// MANVI without a bridge: readings are typed.
class NoBridgeScenario : public ManviScenario {
 protected:
  void SetUp() override {
    ManviScenario::SetUp();
    WriteSettings(ManviSettingsItems(-1));
  }
};

}  // namespace manvi_test
