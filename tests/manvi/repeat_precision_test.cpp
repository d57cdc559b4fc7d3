// MANVI's holder measurement in whole runs on the simulated BXM-5: the triple reading's
// deviations, their scatter and the mean saved as HOLDER equal a long-double evaluation of the
// readings the program took, also where the scatter is a ten-thousandth of the mean and where all
// readings are equal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/settings.h"
#include "manvi_fixture.h"
#include "tests/harness/holder_script.h"
#include "tests/harness/reference_repeat.h"

namespace manvi_test {
namespace {

using harness::Engineering;
using harness::ReferenceRepeat;

// In the first case the deviations are 1e-9 on a mean of -8e-6. Floats of that size lie about
// 9e-13 apart, so a deviation spans some 1100 steps, enough for the two decimals compared below
// but not for many more.
const harness::BulkScriptCase CASES[] = {
    {"OneNanoScatterOfEightMicro", {-8.001e-6, -8.000e-6, -7.999e-6}},
    {"EqualReadings", {-7.25e-6, -7.25e-6, -7.25e-6}},
    {"MicroSteps", {-3e-6, -2e-6, -1e-6}},
};

// The screen when the closing question is first shown.
class PromptProbe : public platform::Renderer {
 public:
  explicit PromptProbe(platform::Renderer& inner) : inner_(inner) {}
  // Copies the rows once, at the first frame with the question; the test for empty `rows` keeps
  // later frames from replacing them.
  void Render(const platform::Screen& screen) override {
    if (rows.empty() && screen.RowText(1, 23).starts_with("--> Press <CR> to save the data"))
      for (int row = 1; row <= platform::SCREEN_ROWS; ++row) rows.push_back(screen.RowText(1, row));
    inner_.Render(screen);
  }
  // Row and column count from 1 as on the screen. Without a captured screen the size test fails
  // first and the answer is false.
  bool Shows(int row, int col, const std::string& text) const {
    return rows.size() >= static_cast<std::size_t>(row) &&
           rows[row - 1].compare(col - 1, text.size(), text) == 0;
  }
  std::vector<std::string> rows;

 private:
  platform::Renderer& inner_;
};

class HolderPrecision : public ManviScenario,
                        public ::testing::WithParamInterface<harness::BulkScriptCase> {
 protected:
  HolderPrecision()
      : ManviScenario(36000.0, harness::ExactBridge(sim::BridgeModel::Bxm5)), probe(watching) {
    bridge_link::LinkHooks& hooks = program.shell.link.hooks();
    // The new hook holds the former one in `read` and calls it first, because bulk.value and
    // bulk.second belong to the new reading after that call and not before it.
    hooks.read_bulk_block = [this, read = hooks.read_bulk_block] {
      read();
      bulk.push_back(program.shell.bulk.value);
      drift.push_back(program.shell.bulk.second);
    };
    s.runtime().SetRenderer(&probe);
  }
  void SetUp() override {
    ManviScenario::SetUp();
    // Written after the base SetUp, which would otherwise put the default gain of 1.04 back. A
    // GAIN of 1 makes F1 on MAIN ask for calibration, but the holder routine reached through AUX
    // runs with it.
    WriteSettings(ManviSettingsWith(
        {{1.0f, "GAIN"}, {static_cast<float>(harness::EXACT_RANGE_CONSTANT), "RANGE CONSTANT"}}));
  }
  PromptProbe probe;
  std::vector<float> bulk, drift;
};

TEST_P(HolderPrecision, TripleAndSavedMeanOfTheLongDoubleEvaluation) {
  harness::HolderScript script(GetParam().bulk, {});
  // The script replaces the demo policy as the source of the bridge's readings, and as a local of
  // the test it outlives the run.
  bridge.SetPolicy(&script);
  AtMain(F(10));
  s.keys().When(25, 1, "1 Bulk ", F(4));
  s.keys().When(4, 1, "HOLDER measurement is repeated 3 times", " ");
  s.keys().When(23, 1, "--> Press <CR> to save the data and complete this routine ", "\r");
  s.keys().When(25, 1, "1 Bulk ", CtrlQ());
  ASSERT_EQ(RunManvi(), 0);
  harness::ExpectScripted(bulk, GetParam().bulk);
  // The loop below indexes three readings, so a different count has to end the test here.
  ASSERT_EQ(bulk.size(), 3u);

  // The reference starts from the floats the program itself received, not from the scripted
  // doubles, so what is compared is the arithmetic and not the transfer.
  const harness::LongRepeat r = ReferenceRepeat(bulk), d = ReferenceRepeat(drift);
  ASSERT_FALSE(probe.rows.empty());
  // Deviation i stands on screen row 11 + i; `rows` counts from 0, hence rows[10 + i] in the
  // message.
  for (int i = 1; i <= 3; ++i) {
    const std::string want = Engineering(bulk[i - 1] - r.mean, 2);
    EXPECT_TRUE(probe.Shows(11 + i, 43, want)) << probe.rows[10 + i] << " want " << want;
  }
  EXPECT_TRUE(probe.Shows(16, 25, Engineering(r.mean, 4))) << probe.rows[15];
  EXPECT_TRUE(probe.Shows(16, 43, Engineering(r.sd, 2)))
      << probe.rows[15] << " want " << Engineering(r.sd, 2);
  EXPECT_TRUE(probe.Shows(16, 57, Engineering(d.mean, 2))) << probe.rows[15];
  EXPECT_TRUE(probe.Shows(8, 14, "New value : " + Engineering(r.mean, 4))) << probe.rows[7];
  // The work area holds no NaN and no number that did not fit.
  for (std::size_t row = 2; row < probe.rows.size(); ++row) {
    EXPECT_EQ(probe.rows[row].find("NaN"), std::string::npos) << probe.rows[row];
    EXPECT_EQ(probe.rows[row].find('*'), std::string::npos) << probe.rows[row];
  }
  // HOLDER is the fourth item of the file, so its record starts at 50 * 3 = 150.
  const std::string saved = ReadBytes("MANVI.SAV").substr(50 * 3, 50);
  EXPECT_FLOAT_EQ(lib::ParseSettingsRecord(saved).value, static_cast<float>(r.mean));
}

INSTANTIATE_TEST_SUITE_P(Cases, HolderPrecision, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace manvi_test
