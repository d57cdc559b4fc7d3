// The statistics of repeated readings in whole ARVIK runs on the simulated bridge: the holder
// measurement, the triple bulk reading, the bulk test and its log, the anisotropy test. Every
// reading the program took is recorded as it arrived; the screens, the log and the settings file
// must show the mean and scatter that a long-double evaluation of those readings gives, also
// where the scatter is a ten-thousandth of the mean (a sum of squares less n mean^2 cancels in
// single precision there) and where all readings are equal (the scatter is exactly 0).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/number_text.h"
#include "tests/arvik/aux_fixture.h"
#include "tests/harness/holder_script.h"
#include "tests/harness/reference_repeat.h"

namespace arvik_test {
namespace {

using harness::BulkScriptCase;
using harness::Engineering;
using harness::EXACT_RANGE_CONSTANT;
using harness::ExactBridge;
using harness::ExpectScripted;
using harness::HolderScript;
using harness::LongRepeat;
using harness::ReferenceRepeat;

// Starts from the calibrated settings and overrides two entries by their position in the vector,
// so an entry inserted before index 10 would silently shift them. The range constant is narrowed
// to single here, as the value field takes a float.
std::vector<SettingsLine> ExactBridgeSettings() {
  auto settings = CalibratedSettings();
  settings[2].value = 1.0f;  // GAINB
  settings[10].value = static_cast<float>(EXACT_RANGE_CONSTANT);
  return settings;
}

// ARVIK with every bulk reading and spin result recorded as its block is read.
class RecordedRun : public AuxScenario {
 protected:
  // Each hook is wrapped: the init capture copies the hook in place before the assignment replaces
  // it, so the new lambda calls the old one and not itself. The old hook runs first because it
  // fills shell.bulk and shell.spin; pushing before it would record the previous block. The
  // lambdas hold `this`, so they are usable for as long as the fixture lives.
  explicit RecordedRun(sim::BridgeConfig config) : AuxScenario(config) {
    bridge_link::LinkHooks& hooks = shell.link.hooks();
    hooks.read_bulk_block = [this, read = hooks.read_bulk_block] {
      read();
      bulk.push_back(shell.bulk.value);
      drift.push_back(shell.bulk.second);
    };
    hooks.read_spin_block = [this, read = hooks.read_spin_block] {
      read();
      cos.push_back(shell.spin.mc);
      sin.push_back(shell.spin.ms);
    };
  }
  // The bridge gets the address of the script, so the script must live until the run is over. The
  // tests therefore keep it as a local variable of the test body that calls RunArvik.
  void UseExactBridge(HolderScript& script) {
    WriteSettingsFile(ExactBridgeSettings());
    bridge.SetPolicy(&script);
    recorder.watch = false;
  }
  // No value below the heads is a NaN or an infinity.
  static void ExpectOnlyNumbers(const Frame& f) {
    // The row is lowered first so that NAN, NaN and Inf are found alike. It is a plain text search
    // from row 5 down: a label containing "inf" or "nan" would fail here as well.
    for (int row = 5; row <= 24; ++row) {
      std::string text = f.Row(row);
      std::transform(text.begin(), text.end(), text.begin(), ::tolower);
      EXPECT_EQ(text.find("nan"), std::string::npos) << f.Row(row);
      EXPECT_EQ(text.find("inf"), std::string::npos) << f.Row(row);
      EXPECT_EQ(text.find('*'), std::string::npos) << f.Row(row);
    }
  }
  // Finds a line whose row depends on the number of readings. When no row starts with the head,
  // the test is marked failed but goes on with row 24, so that callers still have a valid row to
  // print.
  static int RowOf(const Frame& f, std::string_view head) {
    for (int row = 3; row <= 24; ++row)
      if (f.Shows(row, 1, head)) return row;
    ADD_FAILURE() << "no row " << head;
    return 24;
  }

  // One entry per block read, in order of arrival: bulk[i] and drift[i] come from the same block,
  // as do cos[i] and sin[i]. In the two tests of the SERV screen index 0 is the uncounted reading.
  std::vector<float> bulk, drift, cos, sin;
};

// The holder measurement of the AUX screen.
struct HolderCase {
  const char* name;
  std::vector<double> bulk;
  std::vector<std::pair<double, double>> spin;
  // Selects the closing prompt that the test answers: plain <CR> when the scatter is accepted, a
  // yes/no question when it is not.
  bool accepted;
};

// The bulk scatter is the sample one, with n - 1. In ScatterBeyondItsLimit the mean is -7.75e-6
// and the deviations are 0, -0.25e-6 and 0.25e-6, which gives 0.25e-6, above the limit of 0.1e-6.
// MixedSignSpinTerms gives 0.05e-6 and stays below it.
const HolderCase HOLDER_CASES[] = {
    {"OneNanoScatterOfEightMicro",
     {-8.001e-6, -8.000e-6, -7.999e-6},
     {{0.0501e-6, -0.0301e-6}, {0.0500e-6, -0.0300e-6}, {0.0499e-6, -0.0299e-6}},
     true},
    {"EqualReadings", {-8e-6, -8e-6, -8e-6}, {{0.04e-6, 0}, {0.04e-6, 0}, {0.04e-6, 0}}, true},
    {"MixedSignSpinTerms",
     {-7.95e-6, -8.0e-6, -7.9e-6},
     {{0.01e-6, -0.02e-6}, {-0.02e-6, 0.015e-6}, {0.015e-6, 0.005e-6}},
     true},
    {"ScatterBeyondItsLimit",
     {-7.75e-6, -8.0e-6, -7.5e-6},
     {{0.03e-6, 0.01e-6}, {0.03e-6, 0.01e-6}, {0.03e-6, 0.01e-6}},
     false},
};

class HolderPrecision : public RecordedRun, public ::testing::WithParamInterface<HolderCase> {
 protected:
  HolderPrecision() : RecordedRun(ExactBridge()) {}
};

// The reference is computed from the recorded singles, not from the script's doubles, so the
// rounding of a reading on its way into the program does not count as an error of the statistics.
TEST_P(HolderPrecision, MeansAndScatterOfTheLongDoubleEvaluation) {
  const HolderCase& c = GetParam();
  HolderScript script(c.bulk, c.spin);
  UseExactBridge(script);
  AuxKey(4);
  // Just the expected prompt gets an answer. A program that judged the scatter the other way would
  // show the other text and find no key scripted for it.
  if (c.accepted) {
    s.keys().When(20, 1, "--> Press <CR> to save the data and complete this routine", Enter());
  } else {
    s.keys().When(20, 1, "--> Save the data and complete this routine [y/n] ?", "y");
  }
  // Keys are queued before the run starts; this one leaves the program from the AUX screen once
  // the routine is done.
  AtAux(CtrlQ());
  ASSERT_EQ(RunArvik(), 0);
  ExpectScripted(bulk, c.bulk);
  // Fatal, because the means and scatters below make sense only for exactly three spin results.
  ASSERT_EQ(cos.size(), 3u);

  const LongRepeat b = ReferenceRepeat(bulk), co = ReferenceRepeat(cos), sn = ReferenceRepeat(sin);
  // Both closing prompts begin with this arrow, so one lookup finds the final frame of accepted
  // and refused cases.
  const Frame& f = LastFrameWith(20, 1, "--> ");
  EXPECT_TRUE(f.Shows(13, 20, Engineering(b.mean, 4))) << f.Row(13);
  EXPECT_TRUE(f.Shows(13, 42, Engineering(co.mean, 2))) << f.Row(13);
  EXPECT_TRUE(f.Shows(13, 60, Engineering(sn.mean, 2))) << f.Row(13);
  EXPECT_TRUE(f.Shows(15, 22, Engineering(b.sd, 2)))
      << f.Row(15) << " want " << Engineering(b.sd, 2);
  EXPECT_TRUE(f.Shows(15, 42, Engineering(co.sd, 2)))
      << f.Row(15) << " want " << Engineering(co.sd, 2);
  EXPECT_TRUE(f.Shows(15, 60, Engineering(sn.sd, 2)))
      << f.Row(15) << " want " << Engineering(sn.sd, 2);
  // The field starts in column 22 with the place of the sign, so the blink is looked for one
  // column further, on the first digit.
  EXPECT_EQ(f.Blinks(15, 23), b.sd > 0.1e-6L);
  // The largest cosine scatter of the table is about 0.019e-6, in MixedSignSpinTerms, so this
  // field must stay steady in all four cases, even where the bulk scatter blinks.
  EXPECT_FALSE(f.Blinks(15, 43));
  ExpectOnlyNumbers(f);

  // The means are stored as singles.
  const std::string saved = FileBytes("ARVIK.SAV");
  EXPECT_FLOAT_EQ(Value(saved, 7), static_cast<float>(b.mean));
  EXPECT_FLOAT_EQ(Value(saved, 8), static_cast<float>(co.mean));
  EXPECT_FLOAT_EQ(Value(saved, 9), static_cast<float>(sn.mean));
}

// The name becomes part of the test name, so it must be unique within its table and made of
// letters and digits. The same holds for the other tables.
INSTANTIATE_TEST_SUITE_P(Cases, HolderPrecision, ::testing::ValuesIn(HOLDER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The triple reading of the bulk series, which re-measures the holder.
const BulkScriptCase TRIPLE_CASES[] = {
    {"OneNanoScatterOfEightMicro", {-8.001e-6, -8.000e-6, -7.999e-6}},
    {"EqualReadings", {-6.5e-6, -6.5e-6, -6.5e-6}},
    {"OneTwoThreeMicro", {1e-6, 2e-6, 3e-6}},
};

// Bulk readings on the exact instrument.
class ExactBulkRun : public RecordedRun, public ::testing::WithParamInterface<BulkScriptCase> {
 protected:
  ExactBulkRun() : RecordedRun(ExactBridge()) {}
};
// The two classes add nothing to the fixture but give each test a suite of its own, which can then
// be instantiated with its own table.
class TriplePrecision : public ExactBulkRun {};
class BulkTestPrecision : public ExactBulkRun {};

TEST_P(TriplePrecision, DeviationsAndTheirScatterOfTheLongDoubleEvaluation) {
  HolderScript script(GetParam().bulk, {});
  UseExactBridge(script);
  AuxKey(1);
  HolderOnlyBulkSeries();
  AtAux(CtrlQ());
  ASSERT_EQ(RunArvik(), 0);
  ExpectScripted(bulk, GetParam().bulk);

  const LongRepeat r = ReferenceRepeat(bulk), d = ReferenceRepeat(drift);
  const Frame& f = LastFrameWith(22, 1, "--> Press <CR> to save the data");
  for (int i = 1; i <= 3; ++i) {
    // The subtraction is done in long double and rounded once, for the text. For OneTwoThreeMicro
    // the mean is 2e-6, so rows 12, 13 and 14 show about -1e-6, 0 and 1e-6; i counts from 1 while
    // the vector counts from 0.
    const std::string want = Engineering(bulk[i - 1] - r.mean, 2);
    EXPECT_TRUE(f.Shows(11 + i, 43, want)) << f.Row(11 + i) << " want " << want;
  }
  EXPECT_TRUE(f.Shows(16, 25, Engineering(r.mean, 4))) << f.Row(16);
  EXPECT_TRUE(f.Shows(16, 43, Engineering(r.sd, 2)))
      << f.Row(16) << " want " << Engineering(r.sd, 2);
  EXPECT_TRUE(f.Shows(16, 57, Engineering(d.mean, 2))) << f.Row(16);
  EXPECT_TRUE(f.Shows(8, 26, Engineering(r.mean, 4))) << f.Row(8);
  ExpectOnlyNumbers(f);
  EXPECT_FLOAT_EQ(Value(FileBytes("ARVIK.SAV"), 7), static_cast<float>(r.mean));
}

INSTANTIATE_TEST_SUITE_P(Cases, TriplePrecision, ::testing::ValuesIn(TRIPLE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The bulk test of the SERV screen: reading 0 first, far off, then the counted ones.
const BulkScriptCase BULK_TEST_CASES[] = {
    {"OneNanoScatterOfEightMicro", {-2e-6, -8.001e-6, -8.000e-6, -7.999e-6}},
    {"EqualReadings", {1e-6, -5e-6, -5e-6, -5e-6, -5e-6}},
    {"MixedSign", {3e-6, -2e-9, 1e-9, 3e-9, -1.5e-9}},
};

TEST_P(BulkTestPrecision, ScreenAndLogOfTheLongDoubleEvaluation) {
  const std::vector<double>& values = GetParam().bulk;
  // The script holds one value more than the number typed at the prompt, since reading 0 is taken
  // in addition: four values mean n = 3.
  const int n = static_cast<int>(values.size()) - 1;
  HolderScript script(values, {});
  UseExactBridge(script);
  s.keys().When(1, 31, "MAIN  ", platform::Key::Service());
  AtService(F(3));
  s.keys().When(5, 1, "BXM-5 serial number [xxx]? ", "1023\r");
  s.keys().When(6, 1, "Print data [y/n] ? ", "n");
  s.keys().When(7, 1, "Remark ( 25 chars. max.) ? ", "precision\r");
  s.keys().When(8, 1, "Number of tests ? ", "1\r");
  s.keys().When(9, 1, "Number of measurements for each test ? ", std::to_string(n) + "\r");
  // The prompt moves down with the table. For n = 3 the readings fill rows 5 to 8 and the prompt
  // stands in row 14.
  const int prompt_row = 11 + n;
  s.keys().When(prompt_row, 1, "--> Press any key to exit this routine", " ");
  s.keys().When(1, 31, "SERV", " ");
  AtService(CtrlQ());
  ASSERT_EQ(RunArvik(), 0);
  ExpectScripted(bulk, values);

  // Reading 0 is left out of mean and scatter. In the first case the counted mean is -8.000e-6;
  // with the -2e-6 of reading 0 it would be -6.5e-6.
  const std::vector<float> counted(bulk.begin() + 1, bulk.end());
  const std::vector<float> counted_drift(drift.begin() + 1, drift.end());
  const LongRepeat r = ReferenceRepeat(counted), d = ReferenceRepeat(counted_drift);
  // The program adds 1e-12 to the mean before dividing by it, so that a mean of zero gives a
  // finite percentage. It shows in MixedSign: the mean is 0.125e-9, the divisor 0.126e-9, and the
  // reading of -2e-9 deviates by about -1686.5 percent instead of -1700.
  const long double guarded = r.mean + 1e-12L;

  const Frame& f = LastFrameWith(prompt_row, 1, "--> Press any key to exit this routine");
  // Starts at 0 because reading 0 has its row too, with its deviation from a mean it did not
  // enter.
  for (int i = 0; i <= n; ++i) {
    const int row = 5 + i;
    const long double dev = bulk[static_cast<std::size_t>(i)] - r.mean;
    EXPECT_TRUE(f.Shows(row, 40, Engineering(dev, 2)))
        << f.Row(row) << " want " << Engineering(dev, 2);
    const std::string percent =
        platform::FormatUsing("######.##", static_cast<float>(dev / guarded * 100));
    EXPECT_TRUE(f.Shows(row, 52, percent)) << f.Row(row) << " want " << percent;
  }
  const int result_row = RowOf(f, "Resulting");
  EXPECT_TRUE(f.Shows(result_row, 22, Engineering(r.mean, 4))) << f.Row(result_row);
  EXPECT_TRUE(f.Shows(result_row, 40, Engineering(r.sd, 2))) << f.Row(result_row);
  // The absolute value keeps the relative scatter positive for negative means. 1e-9 beside -8e-6
  // is 0.0125 percent and is shown as 0.01.
  const std::string relative =
      platform::FormatUsing("####.##", static_cast<float>(r.sd / std::fabs(guarded) * 100));
  EXPECT_TRUE(f.Shows(result_row, 54, relative)) << f.Row(result_row) << " want " << relative;
  EXPECT_TRUE(f.Shows(result_row, 69, Engineering(d.mean, 2))) << f.Row(result_row);
  EXPECT_TRUE(f.Shows(RowOf(f, "Zero level"), 40, Engineering(r.rms, 2)))
      << f.Row(RowOf(f, "Zero level"));
  ExpectOnlyNumbers(f);

  // The result line of the log: the mean from column 20, the scatter from 32, the drift from 45.
  std::string log_name;
  // The test does not fix the name of the log, so it is found by its extension; the run is
  // expected to leave one such file.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().extension() == ".B23") log_name = entry.path().filename().string();
  const std::string log = FileBytes(log_name);
  // The typed serial number 1023 stands in the log with 05 before it.
  const std::size_t at = log.find("SN: 051023");
  ASSERT_NE(at, std::string::npos) << log;
  // Cuts the line off before its CR LF. The columns tested below count from the "SN:" text, and
  // substr counts from 0, so column 20 is offset 19.
  const std::string result = log.substr(at, log.find("\r\n", at) - at);
  EXPECT_EQ(result.substr(19, 10), Engineering(r.mean, 4)) << result;
  EXPECT_EQ(result.substr(31, 8), Engineering(r.sd, 2)) << result;
  EXPECT_EQ(result.substr(44, 8), Engineering(d.mean, 2)) << result;
}

INSTANTIATE_TEST_SUITE_P(Cases, BulkTestPrecision, ::testing::ValuesIn(BULK_TEST_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The anisotropy test of the SERV screen over experiments 1..n.
struct AnisotropyCase {
  const char* name;
  bool exact;  // the exact instrument and the holder's script, else the specimen with noise
  std::vector<std::pair<double, double>> spin;
  // The number typed at the prompt. The run takes n + 1 results, as experiment 0 is not counted;
  // TenthNanoSteps therefore lists four pairs for n = 3, while EqualResults relies on its single
  // pair being given again.
  int n;
  bool equal;  // all counted results are equal
};

const AnisotropyCase ANISOTROPY_CASES[] = {
    // Spin terms near 1e-4 whose scatter is the coil's noise, far below their single rounding
    // squared.
    {"StrongSpecimenTinyNoise", false, {}, 5, false},
    {"EqualResults", true, {{0.07e-6, -0.02e-6}}, 4, true},
    {"TenthNanoSteps",
     true,
     {{0.0500e-6, 0.0300e-6},
      {0.0501e-6, 0.0301e-6},
      {0.0502e-6, 0.0299e-6},
      {0.0499e-6, 0.0300e-6}},
     3,
     false},
};

class AnisotropyPrecision : public RecordedRun,
                            public ::testing::WithParamInterface<AnisotropyCase> {
 protected:
  // GetParam is a static function in googletest, so it may be called here although the
  // WithParamInterface base is constructed after RecordedRun.
  AnisotropyPrecision() : RecordedRun(GetParam().exact ? ExactBridge() : sim::BridgeConfig{}) {}
};

TEST_P(AnisotropyPrecision, ResultingRowOfTheLongDoubleEvaluation) {
  const AnisotropyCase& c = GetParam();
  HolderScript script({}, c.spin);
  if (c.exact) {
    UseExactBridge(script);
  } else {
    // Without a script the results come from the simulated specimen and its noise and are not
    // known beforehand. The recorded readings are then the sole source of the reference.
    BenchAsSet();
    bridge.bench().specimen = {1.05e-3, 0.80e-3, 0.55e-3, 0.08e-3, -0.05e-3, 0.06e-3};
    bridge.bench().LoadSpecimenAxis(3);
  }
  s.keys().When(1, 31, "MAIN  ", platform::Key::Service());
  AtService(F(4));
  s.keys().When(5, 1, "Number of experiments ? ", std::to_string(c.n) + "\r");
  const int prompt_row = 9 + c.n;
  s.keys().When(prompt_row, 1, "--> Press any key to terminate this routine", " ");
  AtService(CtrlQ());
  ASSERT_EQ(RunArvik(), 0);
  // Checks that experiment 0 and the n counted ones were recorded before the first entry is
  // skipped below.
  ASSERT_EQ(cos.size(), static_cast<std::size_t>(c.n + 1));

  const std::vector<float> counted_cos(cos.begin() + 1, cos.end());
  const std::vector<float> counted_sin(sin.begin() + 1, sin.end());
  const LongRepeat co = ReferenceRepeat(counted_cos), sn = ReferenceRepeat(counted_sin);
  // The root of the mean of the two variances, so two equal scatters give that same scatter. In
  // TenthNanoSteps about 0.153e-9 and 0.100e-9 combine to 0.129e-9.
  const long double combined = std::sqrt((co.sd * co.sd + sn.sd * sn.sd) / 2);

  const Frame& f = LastFrameWith(prompt_row, 1, "--> Press any key to terminate this routine");
  const int row = RowOf(f, "Resulting");
  EXPECT_TRUE(f.Shows(row, 18, Engineering(co.mean, 3))) << f.Row(row);
  EXPECT_TRUE(f.Shows(row, 32, Engineering(sn.mean, 3))) << f.Row(row);
  EXPECT_TRUE(f.Shows(row, 46, Engineering(co.sd, 2)))
      << f.Row(row) << " want " << Engineering(co.sd, 2);
  EXPECT_TRUE(f.Shows(row, 59, Engineering(sn.sd, 2)))
      << f.Row(row) << " want " << Engineering(sn.sd, 2);
  EXPECT_TRUE(f.Shows(row, 72, Engineering(combined, 2)))
      << f.Row(row) << " want " << Engineering(combined, 2);
  ExpectOnlyNumbers(f);
  // The reference itself must be exactly 0 as well; otherwise the screen would be compared with a
  // rounding residue. The shown zero keeps a blank in the place of the sign.
  if (c.equal) {
    EXPECT_EQ(co.sd, 0);
    EXPECT_EQ(sn.sd, 0);
    for (int col : {46, 59, 72}) EXPECT_TRUE(f.Shows(row, col, " 0.0E+00")) << f.Row(row);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnisotropyPrecision, ::testing::ValuesIn(ANISOTROPY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arvik_test
