// Geological data files as any bytes: header, every specimen record, the search by specimen
// name and the angles taken from a record.

#include "arvik/geological_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "arvik/specimen_orientation.h"
#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"

namespace fuzz {

// The low bit of the first byte chooses p4, the second byte is the length of the name, and all
// that follows the name is the file: 01 02 61 62 gives 90, "AB" and an empty file.
int FuzzGeologicalFile(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const float p4 = (in.Byte() & 1) ? 90.0f : 0.0f;
  std::string name(in.Piece());
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const arvik::GeoFile file{std::string(in.Rest())};

  const arvik::GeoHeader header = file.Header();
  for (int i = 1; i <= 4; ++i) header.Param(i);
  Check(header.locality.Bytes().size() == arvik::LOCALITY_BLOCK_LEN, "locality block length");

  // Runs one record past each end: with LastRecord() at 3, n goes from 0 to 4, and 0 and 4 must
  // give an empty view.
  for (long n = 0; n <= file.LastRecord() + 1; ++n) {
    const std::string_view record = file.Record(n);
    const bool whole = n >= 1 && n <= file.LastRecord();
    Check(record.size() == (whole ? arvik::GEO_RECORD_LEN : 0), "record length");
    if (!whole) continue;
    const std::string key = arvik::GeoKey(record);
    Check(key.size() <= arvik::GEO_KEY_LEN, "key longer than its field");
    // The results are dropped; these calls only have to come back for any record, a field of width
    // zero included.
    arvik::GeoNumber(record, 60, 10);
    arvik::GeoNumber(record, 0, 0);
  }

  const auto found = arvik::FindGeoRecord(file, name);
  if (found) {
    Check(*found >= 2 && *found <= file.LastRecord(), "a record found outside the file");
    const std::string key = arvik::GeoKey(file.Record(*found));
    // The key need only occur somewhere in the name, so key "AB1" fits name "XAB12".
    Check(name.find(key) != std::string::npos, "a record found whose key is not in the name");
    arvik::SpecimenOrientation orientation;
    orientation.name = name.empty() ? "X" : name;
    orientation.ClearOrientation();
    arvik::ReadGeoRecord(file.Record(*found), orientation);
    arvik::NormalizeTectonicAngles(orientation, p4);
    Check(orientation.system_count >= 0 && orientation.system_count <= 2, "system count");
    for (int j = 1; j <= orientation.system_count; ++j) {
      const arvik::TectonicSystem& system = orientation.System(j);
      if (!system.Present()) continue;
      // Either sign is accepted: -359.5 passes and 360 fails. A NaN or infinite angle fails the
      // first comparison and is let through by the second.
      Check(std::fabs(system.Angle(1)) < 360.0f || !std::isfinite(system.Angle(1)),
            "first tectonic angle not reduced modulo 360");
    }
  }
  return 0;
}

}  // namespace fuzz
