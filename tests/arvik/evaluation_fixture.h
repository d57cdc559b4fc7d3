#pragma once
// A program around the evaluation road for scenario tests: PAFA values, settings, a measured
// specimen with a known tensor, and hooks that end the run where the shell would take over.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "arvik/evaluation_road.h"
#include "platform/files.h"
#include "platform/outcomes.h"
#include "tests/harness/scenario.h"

namespace arvik::testing {

// Exit codes the hooks end the scenario with.
inline constexpr int AT_MAIN = 42;  // enter_main_screen
inline constexpr int MAIN_KILL = 43;

// The spin terms of the symmetric tensor k (SI), as the measurement stores them.
inline std::array<float, 12> SpinTermsOf(const double k[3][3]) {
  const double c1 = (k[1][1] - k[2][2]) / 2, c2 = (k[2][2] - k[0][0]) / 2,
               c3 = (k[0][0] - k[1][1]) / 2;
  const double v[12] = {c1,      c1,      c2,      c2,      c3,      c3,
                        k[1][2], k[1][2], k[2][0], k[2][0], k[0][1], k[0][1]};
  std::array<float, 12> out{};
  for (int i = 0; i < 12; ++i) out[i] = static_cast<float>(v[i]);
  return out;
}

// Keys at times that add up: each entry comes `dt` seconds after the one before it.
class Typist {
 public:
  explicit Typist(harness::Scenario& s) : s_(s) {}
  Typist& Type(double dt, std::string_view text) {
    t_ += dt;
    s_.keys().Type(t_, text);
    return *this;
  }
  Typist& At(double dt, platform::Key key) {
    t_ += dt;
    s_.keys().At(t_, key);
    return *this;
  }

 private:
  harness::Scenario& s_;
  double t_ = 0;
};

class EvaluationRun : public ::testing::Test {
 protected:
  EvaluationRun() {
    p = lib::OrientationParameters{6, 0, 6, 90, 0, 10};
    factors.numbers = {4, 6, 0, 0, 0, 0, 0, 0};
    factors.names = {"P", "PJ%", "0", "0", "0", "0", "0", "0"};
    factors.count = 2;
    SetTensor(1.3e-3, 1.1e-3, 0.9e-3, 0.05e-3, -0.02e-3, 0.03e-3);
  }

  void SetTensor(double k11, double k22, double k33, double k12, double k23, double k31) {
    const double t[3][3] = {{k11, k12, k31}, {k12, k22, k23}, {k31, k23, k33}};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) k[i][j] = t[i][j];
    spin = SpinTermsOf(k);
    bulk = static_cast<float>(k11);
  }

  EvaluationContext Context() {
    EvaluationContext ctx;
    ctx.variant = variant;
    ctx.p = &p;
    ctx.factors = &factors;
    ctx.holder = &holder;
    ctx.act_vol = &act_vol;
    ctx.start_directory = "/lab/start";
    ctx.evaluate = SpinEvaluation(&spin, &bulk, &p, &act_vol);
    ctx.hooks.enter_main_screen = [] { throw platform::ProgramEnd{AT_MAIN}; };
    ctx.hooks.main_kill = [] { throw platform::ProgramEnd{MAIN_KILL}; };
    ctx.hooks.load_settings = [this] { ++settings_loads; };
    ctx.hooks.reload_pafa = [this] { ++pafa_loads; };
    return ctx;
  }

  int RunRoad() {
    EvaluationContext ctx = Context();
    return s.Run([&](platform::Runtime& rt) {
      rt.screen().SetViewport(3, 24);
      RunEvaluation(rt, state, ctx);
    });
  }

  // The typed path and name of a new pair in the temporary directory.
  void TypeNewPair(const std::string& name = "run") {
    keys.Type(0.2, dir.path().string() + "\r").Type(0.2, name + "\r");
  }

  std::string File(const std::string& name) {
    return platform::ReadWholeFile((dir.path() / name).string()).value_or("");
  }
  bool ScreenHas(std::string_view text, int page = 1) {
    for (int r = 1; r <= 25; ++r) {
      if (s.screen().RowText(page, r).find(text) != std::string::npos) return true;
    }
    return false;
  }

  harness::ScopedTempDir dir;
  harness::Scenario s;
  Typist keys{s};
  EvaluationState state;
  const EvaluationVariant* variant = &ARVIK_EVALUATION;
  lib::OrientationParameters p;
  lib::FactorSelection factors;
  float holder = -1.5e-6f;
  float act_vol = 10;
  std::array<float, 12> spin{};
  float bulk = 0;
  double k[3][3] = {};
  int settings_loads = 0;
  int pafa_loads = 0;
};

}  // namespace arvik::testing
