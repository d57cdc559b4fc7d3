#pragma once
// BULK.TMP, the list of a bulk-only series: a header, an empty line and one line per valid
// reading (its running number, the specimen name, the corrected value). CR LF line ends.

#include <string>
#include <string_view>

namespace arvik {

inline constexpr const char* BULK_LIST_FILE = "BULK.TMP";

// The header line and the empty line.
std::string BulkListHeader();
// One reading: n at columns 21-23, the name from column 31, the value from column 44.
std::string BulkListLine(int n, std::string_view name, float value);

// The series value of one specimen: holder removed, scaled from the actual to the nominal
// volume.
float BulkSeriesValue(float bulk, float holder, float nominal_volume, float actual_volume);

}  // namespace arvik
