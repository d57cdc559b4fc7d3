#pragma once
// What a temperature run killed at a random moment must leave in its curve file, and which
// point the operator has seen: the run screen shows "nnn: susc" on row 2 once the lines of the
// points before nnn are written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/screen.h"
#include "tests/reliability/kill_at_random.h"
#include "tests/temperature/run_fixture.h"

namespace reliability {

// The point shown on row 2, or 0 when no point is shown.
inline int ShownPoint(const platform::Screen& screen) {
  const std::string row = screen.RowText(screen.ShownPage(), 2);
  const std::size_t susc = row.find(": susc:");
  if (susc == std::string::npos) return 0;
  // "###" shows 1000 and more as "%1000".
  return std::max(0, std::atoi(row.substr(row[0] == '%' ? 1 : 0, susc).c_str()));
}

// Row 2's text once `point` is shown, for a key scripted to that moment.
inline std::string ShownPointText(int point) {
  char shown[16];
  std::snprintf(shown, sizeof shown, "%03d: susc", point);
  return shown;
}

// The curve file after a run that showed points up to `reported` + 1: `header` (with its CR LF)
// whole, then every point shown before the last as a whole line, and at most the line in
// progress cut short at the very end; after a normal end, nothing cut and the last point shown
// on disk too. Returns the whole lines after the header.
inline int CheckCurveFile(const std::string& path, const std::string& header, int reported,
                          bool killed) {
  const std::string bytes = ReadAll(path);
  if (bytes.size() < header.size()) {
    EXPECT_EQ(reported, 0) << "points shown but the header is not whole";
    return 0;
  }
  EXPECT_EQ(bytes.substr(0, header.size()), header);
  int lines = 0;
  bool cut = false;
  for (std::size_t at = header.size(); at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      cut = true;  // the line being written at the kill
      break;
    }
    EXPECT_TRUE(temperature_test::ParseCurveLine(bytes.substr(at, end - at)).ok)
        << "line " << lines + 1;
    ++lines;
    at = end + 2;
  }
  // The screen may lag behind the file (it is drawn when the program waits), never the reverse.
  EXPECT_GE(lines, reported) << "a point shown before the last is missing";
  if (!killed) {
    EXPECT_FALSE(cut);
    EXPECT_EQ(lines, reported + 1) << "the last point shown is on disk after the normal end";
  }
  return lines;
}

}  // namespace reliability
