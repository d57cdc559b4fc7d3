/*
 * Slices fixed-width text fields out of 64-byte records held in one string. Header reads record 1,
 * while FindGeoRecord scans from record 2 and returns the number with which Record fetches the
 * bytes that ReadGeoRecord decodes. Records are passed as views, so the GeoFile must outlive them.
 */
#include "arvik/geological_file.h"

#include <algorithm>
#include <cctype>

#include "platform/number_text.h"

namespace arvik {
namespace {

constexpr std::size_t HEADER_LOCALITY_OFFSET = 4;
constexpr std::size_t AZIMUTH_OFFSET = 12;
constexpr std::size_t DIP_OFFSET = 16;
constexpr std::size_t NUMBER_WIDTH = 4;
// Per system: the two code characters, then four angles of 4 characters from 4 bytes further.
constexpr std::array<std::size_t, 2> SYSTEM_OFFSET{20, 40};
constexpr std::size_t SYSTEM_ANGLES_AFTER_CODE = 4;

}  // namespace

std::string_view GeoFile::Record(long n) const {
  // The range test comes first because substr throws when its start lies past the end of the
  // string. Record 2 starts at byte 64.
  if (n < 1 || n > LastRecord()) return {};
  return std::string_view(bytes_).substr(static_cast<std::size_t>(n - 1) * GEO_RECORD_LEN,
                                         GEO_RECORD_LEN);
}

GeoHeader GeoFile::Header() const {
  GeoHeader header;
  std::string_view record = Record(1);
  if (record.empty()) return header;
  header.locality = LocalityBlock(record.substr(HEADER_LOCALITY_OFFSET, LOCALITY_BLOCK_LEN));
  for (int i = 1; i <= 4; ++i) {
    header.params[static_cast<std::size_t>(i - 1)] =
        static_cast<float>(platform::ParseNumber(header.locality.ParamText(i)));
  }
  return header;
}

float GeoNumber(std::string_view record, std::size_t offset, std::size_t width) {
  if (offset >= record.size()) return 0;
  return static_cast<float>(platform::ParseNumber(record.substr(offset, width)));
}

std::string GeoKey(std::string_view record) {
  std::string key(record.substr(0, GEO_KEY_LEN));
  while (!key.empty() && key.back() == ' ') key.pop_back();
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return key;
}

std::optional<long> FindGeoRecord(const GeoFile& file, std::string_view name) {
  for (long r = 2; r <= file.LastRecord(); ++r) {
    // The key is searched inside the name, not the reverse, and the first hit wins: key AB1 is
    // found in the name AB12 even if a later record holds AB12 itself.
    if (name.find(GeoKey(file.Record(r))) != std::string_view::npos) return r;
  }
  return std::nullopt;
}

void ReadGeoRecord(std::string_view record, SpecimenOrientation& orientation) {
  orientation.azimuth = GeoNumber(record, AZIMUTH_OFFSET, NUMBER_WIDTH);
  orientation.dip = GeoNumber(record, DIP_OFFSET, NUMBER_WIDTH);
  for (int j = 1; j <= 2; ++j) {
    std::size_t at = SYSTEM_OFFSET[static_cast<std::size_t>(j - 1)];
    TectonicSystem& system = orientation.System(j);
    // A missing code character reads as '0', so a record that ends before the code counts as a
    // system not in use.
    system.code = {record.size() > at ? record[at] : '0',
                   record.size() > at + 1 ? record[at + 1] : '0'};
    if (system.code[0] == '0' && system.code[1] == '0') continue;
    orientation.system_count = static_cast<int16_t>(j);
    for (int i = 1; i <= 4; ++i) {
      // For system 2, `at` is 40, so its angles start at bytes 44, 48, 52 and 56.
      system.Angle(i) =
          GeoNumber(record, at + SYSTEM_ANGLES_AFTER_CODE + (i - 1) * NUMBER_WIDTH, NUMBER_WIDTH);
    }
  }
}

}  // namespace arvik
