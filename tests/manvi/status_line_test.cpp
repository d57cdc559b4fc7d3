// The status line with a long result-file path: MANVI's MAIN, AUX and SERV keep their titles.

#include <gtest/gtest.h>

#include <filesystem>

#include "arvik/result_files.h"
#include "manvi_fixture.h"
#include "tests/harness/status_line_recorder.h"

namespace manvi_test {
namespace {

const Tensor6 SPECIMEN{3.30e-4, 3.00e-4, 2.70e-4, 6.0e-6, -3.0e-6, 2.0e-6};

class LongPathStatusLine : public NoBridgeScenario {};

TEST_F(LongPathStatusLine, TitlesStayReadableOnMainAuxAndServ) {
  // The first folder name alone has 44 characters, more than the 28 that the path is clipped to,
  // whatever the temporary directory is called.
  const std::filesystem::path folder =
      dir.path() / "results-of-the-laboratory-measuring-campaign" / "static specimens";
  std::filesystem::create_directories(folder);
  const std::string clipped = arvik::ClipStatusPath(folder.string() + "/RESULT.RAN|ASC", 28);

  // The run measures without a bridge, gives path and file name after F5, answers the output
  // questions and then passes through MAIN, AUX and SERV. The name is typed in small letters, but
  // the file is looked for as RESULT.RAN.
  AtMain(F(1));
  TypeReadings(SPECIMEN, -8.0e-6f, AllDirections());
  s.keys().When(17, 53, "Std. error :", F(5));
  s.keys().When(3, 1, "Path ? ", folder.string() + "\r");
  // The typed path takes two rows: the rows below move down by one.
  s.keys().When(6, 1, "Name of file ? ", "result\r");
  s.keys().When(10, 1, "Specimen name", "s1\r");
  s.keys().When(12, 1, "Select : ", "3");
  s.keys().At(300, Esc());
  s.keys().When(11, 10, "Output to file", "y");
  s.keys().When(14, 10, "Output to printer", "n");
  AtMain(F(10));
  s.keys().When(1, 31, "AUX ", platform::Key::Service());
  s.keys().When(1, 31, "SERV", CtrlQ());
  // The condition becomes true once the result file exists. The recorder wraps `watching`, so the
  // frames still reach the scripted bench.
  harness::StatusLineRecorder recorder(
      watching, [&] { return std::filesystem::exists(folder / "RESULT.RAN"); });
  s.runtime().SetRenderer(&recorder);
  ASSERT_EQ(RunManvi(), 0);
  EXPECT_GT(std::filesystem::file_size(folder / "RESULT.RAN"), 64u);
  harness::ExpectStatusFieldsIntact(recorder.Under("MAIN"), "MAIN  ", clipped);
  harness::ExpectStatusFieldsIntact(recorder.Under("AUX "), "AUX   ", clipped);
  harness::ExpectStatusFieldsIntact(recorder.Under("SERV"), "SERV", clipped);
}

}  // namespace
}  // namespace manvi_test
