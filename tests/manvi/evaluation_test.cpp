// F5 " Eval " after the fifteen directions: the shared road with MANVI's report and files.

#include <gtest/gtest.h>

#include <cstring>

#include "lib/number_format.h"
#include "manvi_fixture.h"

namespace manvi_test {
namespace {

const Tensor6 SPECIMEN{3.30e-4, 3.00e-4, 2.70e-4, 6.0e-6, -3.0e-6, 2.0e-6};
// Added to each typed reading because the program takes the holder off again. Left in, it would
// shift the mean in the result file from about 300 to 292, outside the tolerance of 1.
constexpr float HOLDER = -8.0e-6f;
// Fixed scatter of at most 1.5e-6, indexed by direction less one. It keeps the fit from being
// perfect, so that there are tests and angles to report.
const double NOISE[15] = {1.1e-6,  -0.4e-6, 0.9e-6, -1.3e-6, 0.2e-6, 0.6e-6, -0.8e-6, 1.5e-6,
                          -0.1e-6, -1.0e-6, 0.7e-6, -0.6e-6, 0.3e-6, 1.2e-6, -0.9e-6};

// MeasureAndEvaluate only queues keys, each tied to a prompt or a time. The test then adds the key
// that leaves the program and calls RunManvi, which uses them up.
class Evaluation : public NoBridgeScenario {
 protected:
  // Fifteen noisy typed readings, then F5 and the result files RESULT in the current directory.
  void MeasureAndEvaluate(const std::string& specimen, bool new_files) {
    AtMain(F(1));
    for (int d = 1; d <= 15; ++d) {
      char prompt[16];
      // The number is padded to two places, so the prompt for 1 is not the beginning of the prompt
      // for 10.
      std::snprintf(prompt, sizeof prompt, "Position %2d", d);
      // Direction 3 reads K11 alone, so its typed value is 3.30e-4 - 8.0e-6 + 0.9e-6 = 3.229e-4.
      s.keys().When(23, 1, prompt,
                    NumberText(DesignReading(SPECIMEN, d) + HOLDER + NOISE[d - 1]) + "\r");
    }
    // The error label appears once the fit is done, so F5 cannot come before there is something to
    // evaluate.
    s.keys().When(17, 53, "Std. error :", F(5));
    // With files already chosen, the path and name are not asked and the specimen prompt stands in
    // row 4 instead of 9.
    if (new_files) {
      s.keys().When(3, 1, "Path ? ", "\r");
      s.keys().When(5, 1, "Name of file ? ", "result\r");
    }
    s.keys().When(new_files ? 9 : 4, 1, "Specimen name", specimen + "\r");
    if (new_files) s.keys().When(11, 1, "Select : ", "3");
    // The viewer shows the report; Esc, then "Output to file" yes, "Output to printer" no.
    s.keys().At(later_ += 300, Esc());
    // Esc goes by the clock and not by a prompt; adding 300 each time puts the Esc of a second
    // evaluation in the same run after the first.
    s.keys().When(11, 10, "Output to file", "y");
    s.keys().When(14, 10, "Output to printer", "n");
  }
  double later_ = 0;
};

TEST_F(Evaluation, ReportAndResultFilesCarryTheStaticFit) {
  MeasureAndEvaluate("s1", true);
  AtMain(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);

  const std::string report = ReadBytes("MANVI.TMP");
  ASSERT_FALSE(report.empty());
  EXPECT_NE(report.find("Program MANVI ver.4.0"), std::string::npos);
  // One row of confidence angles under E12, E23, E13; the "+-" line ends after s3.
  EXPECT_NE(report.find("E12        E23        E13"), std::string::npos) << report;
  const std::size_t plus = report.find("+-");
  ASSERT_NE(plus, std::string::npos);
  const std::string plus_line = report.substr(plus, report.find("\r\n", plus) - plus);
  EXPECT_EQ(plus_line.size(), 2u + 7 + 12 + 12) << plus_line;
  EXPECT_NE(report.find("   Standard"), std::string::npos);

  const std::string asc = ReadBytes("RESULT.ASC");
  // Without this check, the subtraction of 3 below would wrap round on a shorter file.
  ASSERT_GE(asc.size(), 3u);
  EXPECT_EQ(asc.substr(asc.size() - 3), "\f\r\n");
  EXPECT_EQ(asc.substr(0, asc.size() - 3), report);

  const std::string ran = ReadBytes("RESULT.RAN");
  // A header of 64 bytes and one record of 64. The header's first two bytes hold the number of the
  // next record, counting the header as 1, hence 3.
  ASSERT_EQ(ran.size(), 128u);
  int16_t next = 0;
  std::memcpy(&next, ran.data(), 2);
  EXPECT_EQ(next, 3);
  EXPECT_EQ(ran.substr(64, 12), "S1          ");
  float mean = 0, norming = 0, k11 = 0;
  std::memcpy(&mean, ran.data() + 64 + 12, 4);
  std::memcpy(&norming, ran.data() + 64 + 16, 4);
  std::memcpy(&k11, ran.data() + 64 + 20, 4);
  const double true_mean = (SPECIMEN[0] + SPECIMEN[1] + SPECIMEN[2]) / 3;
  // The mean is stored in units of 1e-6, so 3.00e-4 becomes 300, while K11 is stored relative to
  // the mean: 3.30e-4 / 3.00e-4 = 1.10.
  EXPECT_NEAR(mean, true_mean * 1e6, 1.0);
  EXPECT_NEAR(norming, true_mean * 1e6, 1.0);
  EXPECT_NEAR(k11, SPECIMEN[0] / true_mean, 0.01);
  EXPECT_EQ(ran.substr(64 + 44, 2), "00");
}

// A result file as the spinning-specimen program leaves it: header and one record.
std::string ArvikResultFile() {
  // Each replacement text is exactly as long as the range it replaces; otherwise the later fields
  // would move and the block would no longer be 64 bytes.
  std::string header(64, '\0');
  const int16_t next = 3;
  std::memcpy(header.data(), &next, 2);
  header.replace(2, 16, "QUARRY          ");
  header.replace(2 + 46, 12, " 12 0  12 0 ");
  std::string record(64, '\0');
  record.replace(0, 12, "ARVIK1      ");
  const float values[8] = {300, 301, 1.1f, 1.0f, 0.9f, 0.01f, 0.02f, 0.03f};
  // Eight floats fill bytes 12 to 43, up to the two characters at 44.
  std::memcpy(record.data() + 12, values, sizeof values);
  record.replace(44, 2, "00");
  record.replace(54, 2, "00");
  return header + record;
}

TEST_F(Evaluation, AResultFileOfTheSpinningProgramTakesTheRecord) {
  const std::string arvik_file = ArvikResultFile();
  WriteBytes("RESULT.RAN", arvik_file);
  WriteBytes("RESULT.ASC", "an earlier page\r\n\f");
  MeasureAndEvaluate("s2", true);
  AtMain(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  const std::string ran = ReadBytes("RESULT.RAN");
  // Header, earlier record and new record make 3 * 64 bytes, and the next number rises from 3 to
  // 4.
  ASSERT_EQ(ran.size(), 192u);
  int16_t next = 0;
  std::memcpy(&next, ran.data(), 2);
  EXPECT_EQ(next, 4);
  // Only the two counter bytes may change, so the comparison starts behind them.
  EXPECT_EQ(ran.substr(2, 62), arvik_file.substr(2, 62)) << "the header stays";
  EXPECT_EQ(ran.substr(64, 64), arvik_file.substr(64, 64)) << "the earlier record stays";
  EXPECT_EQ(ran.substr(128, 12), "S2          ");
  const std::string asc = ReadBytes("RESULT.ASC");
  EXPECT_EQ(asc.rfind("an earlier page\r\n\f", 0), 0u);
  EXPECT_EQ(asc.substr(asc.size() - 3), "\f\r\n");
}

TEST_F(Evaluation, AnActualVolumeOfZeroLeavesBlanksAndNothingHangs) {
  // Must be written before RunManvi. NO BRIDGE is set as well, since the readings are typed.
  WriteSettings(ManviSettingsWith({{0, "ACT VOL"}, {-1, "NO BRIDGE"}}));
  MeasureAndEvaluate("s3", true);
  AtMain(CtrlQ());
  EXPECT_EQ(RunManvi(), 0);
  const std::string report = ReadBytes("MANVI.TMP");
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.find("nan"), std::string::npos);
  EXPECT_EQ(report.find("inf"), std::string::npos);
  // The record is still written although the volume gives no usable values.
  EXPECT_EQ(ReadBytes("RESULT.RAN").size(), 128u);
}

}  // namespace
}  // namespace manvi_test
