#pragma once
// PAFA.SAV: 25 text records of 8 bytes.
//   1-5    P1-P5, right-aligned whole numbers ("########")
//   6      P6, right-aligned with two decimals ("#####.##")
//   7      marker
//   8-15   factor numbers 1-8 ("########", 0 = none)
//   16     marker
//   17-24  factor names 1-8, left-aligned, blank-padded or cut
//   25     marker
// A marker is "|", five blanks, CR LF, so the file lists as three text lines. A section counts
// as valid when its marker record is exactly these bytes. The file is also edited by hand.

#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace lib {

inline constexpr int PAFA_RECORD_LEN = 8;
inline constexpr int PAFA_RECORD_COUNT = 25;
inline constexpr std::string_view PAFA_MARKER = "|     \r\n";
inline constexpr std::string_view PAFA_FILE_NAME = "PAFA.SAV";
inline constexpr int PAFA_PARAMETERS_MARKER = 7;
inline constexpr int PAFA_FIRST_NUMBER = 8;
inline constexpr int PAFA_NUMBERS_MARKER = 16;
inline constexpr int PAFA_FIRST_NAME = 17;
inline constexpr int PAFA_NAMES_MARKER = 25;

// Record texts.
std::string FormatPafaWhole(float value);   // "########"
std::string FormatPafaVolume(float value);  // "#####.##"
std::string FormatPafaName(std::string_view name);
// A record read as a number (not a number: 0).
float ParsePafaNumber(std::string_view record);

class PafaFile {
 public:
  // Opens the file for reading and writing; a missing file is created only with `create`.
  bool Open(const std::string& path, bool create, std::string* error = nullptr);
  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& path() const { return file_.path(); }

  // Record n as stored (a last record cut short is read as far as it goes); nullopt when the
  // file does not hold it.
  std::optional<std::string> Record(int n);
  float Number(int n);
  bool IsMarker(int n);
  // Writes record n (cut or blank-padded to 8 bytes), flushed to disk.
  bool Write(int n, std::string_view bytes, std::string* error = nullptr);

 private:
  platform::RecordFile file_;
};

}  // namespace lib
