// The fatal warnings of the F5 road (a result file or a geological file made under other
// orientation parameters, a foreign .RAN) end the program with the next key, whatever it is:
// F9 and F7, live on the input screen, must not take that key.

#include <gtest/gtest.h>

#include <fstream>

#include "arvik/result_record.h"
#include "tests/arvik/evaluation_fixture.h"
#include "tests/harness/screen_assert.h"

namespace arvik::testing {
namespace {

using platform::Key;

class ParameterWarning : public EvaluationRun {
 protected:
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir.path() / name, std::ios::binary);
    out << bytes;
  }
};

TEST_F(ParameterWarning, FunctionKeyAtTheResultFileWarningEndsTheProgram) {
  for (int key : {9, 7}) {
    ResultHeader h;
    h.SetParams(6, 0, 6, 0);  // P4 of PAFA.SAV is 90
    h.SetNextRecord(2);
    WriteFile("OTHER.RAN", h.Bytes());
    harness::Scenario run;
    Typist typist{run};
    typist.Type(0.2, dir.path().string() + "\r").Type(0.2, "other\r").At(8, Key::Function(key));
    EvaluationContext ctx = Context();
    const int code = run.Run([&](platform::Runtime& rt) {
      rt.screen().SetViewport(3, 24);
      EvaluationState fresh;
      RunEvaluation(rt, fresh, ctx);
    });
    EXPECT_EQ(code, 0) << "F" << key;
    EXPECT_SCREEN_ROW(run.screen(), 3, 1, "W A R N I N G  ! ");
    EXPECT_EQ(File("OTHER.RAN"), h.Bytes());
  }
}

TEST_F(ParameterWarning, FunctionKeyAtTheGeologicalFileWarningEndsTheProgram) {
  // A header whose parameters differ from P1-P4 (6, 0, 6, 90).
  std::string ged = "GED1" + std::string(46, ' ') + " 12  0 12  0  ";
  ged += "S1" + std::string(62, ' ');
  WriteFile("RUN.GED", ged);
  TypeNewPair("run");
  keys.Type(0.2, "s1\r").At(0.2, Key::Char('1')).At(8, Key::Function(9));
  EXPECT_EQ(RunRoad(), 0);
  EXPECT_SCREEN_ROW(s.screen(), 3, 1, "W A R N I N G  ! ");
  EXPECT_EQ(File("RUN.RAN"), "");
}

}  // namespace
}  // namespace arvik::testing
