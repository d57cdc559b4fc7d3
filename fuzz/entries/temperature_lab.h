#pragma once
// The laboratory the temperature programs' fuzz entries start from: a settings file with a
// standard platinum sensor and the unit's limits, and a font file of four made-up faces; the
// operator's keys and the checks at the end of a whole run.

#include <string>

#include "fuzz/entries/fuzz_support.h"
#include "temperature/variant.h"

namespace fuzz {

std::string TemperatureSettingsBytes(const temperature::TemperatureVariant& variant,
                                     bool colour = true);
const std::string& TemperatureFontFile();

// With `start_run` the operator leaves the menu, names the curve file "FZ", types `unit_keys`
// at the empty-unit-or-specimen question and presses START. The keys of the input follow; then,
// `closing_after_s` after the last of them, Enter for a failure screen and Ctrl+Q now and then.
void ScriptTemperatureOperator(FuzzRun& run, FuzzInput& in, bool start_run,
                               std::string_view unit_keys, double closing_after_s);

// A whole run ended through the program's own exit or waits for a key; the screen shows no
// broken number; the settings file, the run log (where the program keeps one) and the curve
// file "FZ" hold whole records and lines.
void CheckTemperatureRunEnd(FuzzRun& run, RunEnd end,
                            const temperature::TemperatureVariant& variant, bool run_log);

}  // namespace fuzz
