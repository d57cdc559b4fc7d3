#pragma once
// The bulk test's log, MMDDhhmm.Bnn: its name from the start date and time and the bridge's
// serial number, and its lines (CR LF ends), built as pure text.

#include <string>
#include <string_view>

namespace arvik {

// The serial number is accepted when it has at most 4 characters and its last two characters
// read as a non-zero number. Path separators are refused: the number becomes part of a file name.
bool SerialNumberAccepted(std::string_view serial);

// "MMDDhhmm.B" and the last two characters of the serial number; `date` is "mm-dd-yyyy",
// `time` "hh:mm:ss".
std::string BulkTestLogName(std::string_view date, std::string_view time, std::string_view serial);

// The remark is cut to this many characters.
inline constexpr std::size_t BULK_TEST_REMARK_LENGTH = 25;

std::string BulkTestTitleLine(std::string_view remark, std::string_view date,
                              std::string_view time);
std::string BulkTestHeadsLine();
std::string BulkTestReadingLine(int i, int range, float value, float drift);
std::string BulkTestResultLine(std::string_view serial, int n, float mean, float sd,
                               float mean_drift, std::string_view date, std::string_view time);
std::string BulkTestSeparatorLine();

}  // namespace arvik
