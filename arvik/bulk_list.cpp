/*
 * Builds the lines of the series list at fixed columns and computes the corrected value they
 * carry.
 */
#include "arvik/bulk_list.h"

#include "arvik/column_text.h"
#include "lib/number_format.h"
#include "platform/number_text.h"

namespace arvik {

std::string BulkListHeader() {
  ColumnText t;
  t.Tab(23).Add("N").Tab(29).Add("Specimen").Tab(47).Add("Bulk").EndLine().EndLine();
  return t.text();
}

std::string BulkListLine(int n, std::string_view name, float value) {
  ColumnText t;
  t.Tab(21).Add(platform::FormatUsing("###", n)).Tab(31).Add(name);
  t.Tab(44).Add(lib::FormatEngineering(value, 4)).EndLine();
  return t.text();
}

// With bulk 120, holder 20, nominal volume 10 and actual volume 8 the result is 100 * 10 / 8 =
// 125. The actual volume must not be zero.
float BulkSeriesValue(float bulk, float holder, float nominal_volume, float actual_volume) {
  return (bulk - holder) * nominal_volume / actual_volume;
}

}  // namespace arvik
