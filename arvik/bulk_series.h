#pragma once
// The bulk-only series of the AUX screen: specimens measured one after the other by their bulk
// susceptibility alone, corrected for the holder and the volume, listed in BULK.TMP and printed
// on request.

#include <string_view>

namespace arvik {

class Shell;

struct BulkSeriesVariant {
  std::string_view title;
  std::string_view dashes;
  std::string_view failed_reading;  // shown in place of a value without a valid range
  // A program's own holder routine for the "Y" answer (nullptr: the triple reading here, then
  // the stored value reloaded under a second title). With it: an empty line after the answer,
  // the routine, then "The holder susceptibility is " and the value.
  void (*measure_holder)(Shell&) = nullptr;
  // F7 keeps the program's help while the series runs: held while a name is typed and
  // measured, taken after each reading.
  void (*help)(Shell&) = nullptr;
};

extern const BulkSeriesVariant ARVIK_BULK_SERIES;

// AUX F1 " Bulk ". Ends by entering the AUX screen again.
[[noreturn]] void MeasureBulkSeries(Shell& shell, const BulkSeriesVariant& variant);

}  // namespace arvik
