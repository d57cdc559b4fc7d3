/*
 * Forms the log's file name and its lines as strings, without touching a file or the screen. The
 * line builders place their fields at fixed columns and end with a line end that RunBulkTest
 * strips again for the printer. A serial number has to pass SerialNumberAccepted before
 * BulkTestLogName uses it.
 */
#include "arvik/bulk_test_log.h"

#include "arvik/column_text.h"
#include "lib/number_format.h"
#include "platform/number_text.h"

namespace arvik {

namespace {

std::string_view LastTwo(std::string_view s) {
  return s.size() <= 2 ? s : s.substr(s.size() - 2);
}

std::string Part(std::string_view s, std::size_t pos, std::size_t len) {
  // The test is needed because substr throws when the position lies beyond the end; a short text
  // gives an empty part instead.
  return pos < s.size() ? std::string(s.substr(pos, len)) : std::string();
}

}  // namespace

bool SerialNumberAccepted(std::string_view serial) {
  if (serial.size() > 4) return false;
  // Only the tail is checked, since only it enters the file name: "0123" passes with 23, while
  // "100" is refused because its tail reads as 0.
  std::string_view tail = LastTwo(serial);
  for (char c : tail) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) return false;
  }
  return platform::ParseNumber(tail) != 0;
}

std::string BulkTestLogName(std::string_view date, std::string_view time, std::string_view serial) {
  // Positions 0 and 3 step over the separators: the time "09:41:07" gives "0941", and serial "123"
  // ends the name with ".B23".
  return Part(date, 0, 2) + Part(date, 3, 2) + Part(time, 0, 2) + Part(time, 3, 2) + ".B" +
         std::string(LastTwo(serial));
}

std::string BulkTestTitleLine(std::string_view remark, std::string_view date,
                              std::string_view time) {
  ColumnText t;
  // A remark of 25 characters from column 24 ends at column 48, clear of the date at 56.
  t.Add("BULK TEST BXM-5S").Tab(24).Add(remark.substr(0, BULK_TEST_REMARK_LENGTH));
  t.Tab(56).Add(date).Add("  ").Add(time).EndLine();
  return t.text();
}

std::string BulkTestHeadsLine() {
  ColumnText t;
  t.Tab(3).Add("N").Tab(9).Add("Range").Tab(24).Add("Bulk").Tab(34).Add("StErr");
  t.Tab(47).Add("Drift").EndLine();
  return t.text();
}

std::string BulkTestReadingLine(int i, int range, float value, float drift) {
  ColumnText t;
  t.Add(platform::FormatUsing("###", i)).Add("     ").Add(platform::FormatUsing("###", range));
  t.Tab(20).Add(lib::FormatEngineering(value, 4)).Tab(45).Add(lib::FormatEngineering(drift, 2));
  t.EndLine();
  return t.text();
}

std::string BulkTestResultLine(std::string_view serial, int n, float mean, float sd,
                               float mean_drift, std::string_view date, std::string_view time) {
  ColumnText t;
  t.Add("SN: 05").Add(serial).Add(" N=");
  // The count with its sign place, as a number prints.
  std::string count = platform::StandardNumberText(static_cast<float>(n));
  // A trailing blank is dropped, while the sign place in front stays, so 10 appears as "N= 10".
  if (!count.empty() && count.back() == ' ') count.pop_back();
  t.Add(count);
  t.Tab(20).Add(lib::FormatEngineering(mean, 4)).Tab(32).Add(lib::FormatEngineering(sd, 2));
  t.Tab(45).Add(lib::FormatEngineering(mean_drift, 2));
  t.Add("   ").Add(date).Add("  ").Add(time).EndLine();
  return t.text();
}

std::string BulkTestSeparatorLine() {
  return " \r\n";
}

}  // namespace arvik
