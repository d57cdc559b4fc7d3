/*
 * Runs the shared bulk series with a constant table of MANVI's texts and two callbacks, which turn
 * the shell they are given back into a Manvi. Without a bridge it returns before the shared series
 * starts.
 */
#include "manvi/bulk_series.h"

#include "arvik/aux_keys.h"
#include "arvik/bulk_series.h"
#include "arvik/screens.h"
#include "manvi/aux_screen.h"
#include "manvi/calibration.h"
#include "manvi/manvi.h"
#include "platform/outcomes.h"

namespace manvi {

namespace {

const arvik::BulkSeriesVariant MANVI_BULK_SERIES = {
    .title = "Manual measurement of bulk susceptibility",
    .dashes = "-----------------------------------------",
    .failed_reading = "OUT OF RANGE",
    .measure_holder = [](arvik::Shell& s) { MeasureHolder(AsManvi(s)); },
    .help = [](arvik::Shell& s) { arvik::ShowAuxHelp(s); },
};

}  // namespace

void MeasureBulkSeries(Manvi& m) {
  if (RefusedWithoutBridge(m)) return;
  arvik::MeasureBulkSeries(m.shell, MANVI_BULK_SERIES);
}

}  // namespace manvi
