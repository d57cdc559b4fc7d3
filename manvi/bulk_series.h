#pragma once
// MANVI's bulk-only series: the shared series with MANVI's texts and its own holder routine;
// refused without a bridge.

namespace manvi {

struct Manvi;

void MeasureBulkSeries(Manvi& m);

}  // namespace manvi
