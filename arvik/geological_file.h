#pragma once
// The geological data file (.GED), written by other software and only read here: 64-byte text
// records without line ends. Record 1 holds the locality block and the orientation parameters
// P1-P4 it was written under; records 2 onwards hold one specimen key each with its sampling
// angles and two tectonic systems. A trailing partial record is ignored.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "arvik/locality_block.h"
#include "arvik/specimen_orientation.h"

namespace arvik {

inline constexpr std::size_t GEO_RECORD_LEN = 64;
inline constexpr std::size_t GEO_KEY_LEN = 12;

struct GeoHeader {
  LocalityBlock locality;
  std::array<float, 4> params{};  // P1-P4 read as numbers

  float Param(int i) const { return params.at(static_cast<std::size_t>(i - 1)); }
};

class GeoFile {
 public:
  GeoFile() = default;
  explicit GeoFile(std::string bytes) : bytes_(std::move(bytes)) {}

  bool Empty() const { return bytes_.empty(); }
  // The number of the last whole record (length \ 64).
  long LastRecord() const { return static_cast<long>(bytes_.size() / GEO_RECORD_LEN); }
  // Record n (1-based), 64 bytes; empty when the file does not hold it whole.
  std::string_view Record(long n) const;

  GeoHeader Header() const;

 private:
  std::string bytes_;
};

// A number in a text field: leading blanks skipped, the number ends at the first character that
// cannot continue it; a field without a number gives 0.
float GeoNumber(std::string_view record, std::size_t offset, std::size_t width);

// The key of a specimen record: 12 characters, trailing blanks removed, upper case.
std::string GeoKey(std::string_view record);

// The first record (from 2) whose key occurs in `name` (upper case); a blank key matches every
// name.
std::optional<long> FindGeoRecord(const GeoFile& file, std::string_view name);

// Fills the sampling angles and the tectonic systems of `orientation` from a specimen record.
// Angles are taken only for a system whose code is not "00"; NormalizeTectonicAngles is left to
// the caller.
void ReadGeoRecord(std::string_view record, SpecimenOrientation& orientation);

}  // namespace arvik
