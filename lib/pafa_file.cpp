/*
 * Reads and writes the fixed 8-byte text records of the settings file. Values are turned into
 * record text by the FormatPafa functions and stored with Write; Number and IsMarker both read
 * through Record, so a closed file or an absent record gives 0 or false rather than an error.
 */
#include "lib/pafa_file.h"

#include "lib/rounding.h"
#include "platform/number_text.h"

namespace lib {

namespace {
// The resize both pads and cuts, so the result is exactly 8 bytes.
std::string Fit(std::string text) {
  text.resize(PAFA_RECORD_LEN, ' ');
  return text;
}
}  // namespace

std::string FormatPafaWhole(float value) {
  return Fit(platform::FormatUsing("########", value));
}
std::string FormatPafaVolume(float value) {
  return Fit(platform::FormatUsing("#####.##", value));
}
std::string FormatPafaName(std::string_view name) {
  return Fit(std::string(name.substr(0, PAFA_RECORD_LEN)));
}

float ParsePafaNumber(std::string_view record) {
  return ToSingle(platform::ParseNumber(record));
}

bool PafaFile::Open(const std::string& path, bool create, std::string* error) {
  return file_.Open(path, PAFA_RECORD_LEN, create, error);
}

std::optional<std::string> PafaFile::Record(int n) {
  if (!file_.IsOpen() || n < 1) return std::nullopt;
  if (auto record = file_.Read(n)) return record;
  const long offset = static_cast<long>(n - 1) * PAFA_RECORD_LEN;
  const long size = file_.Size();
  // In a file of 199 bytes, record 25 starts at 192 and yields 7 bytes, which IsMarker refuses as
  // too short.
  if (size > offset) return file_.ReadAt(offset, static_cast<size_t>(size - offset));
  return std::nullopt;
}

float PafaFile::Number(int n) {
  const auto record = Record(n);
  return record ? ParsePafaNumber(*record) : 0.0f;
}

bool PafaFile::IsMarker(int n) {
  const auto record = Record(n);
  return record && *record == PAFA_MARKER;
}

bool PafaFile::Write(int n, std::string_view bytes, std::string* error) {
  if (!file_.IsOpen()) {
    if (error) *error = std::string(PAFA_FILE_NAME) + ": file is not open";
    return false;
  }
  return file_.Write(n, bytes, error);
}

}  // namespace lib
