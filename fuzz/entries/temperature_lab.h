#pragma once
// The laboratory the temperature programs' fuzz entries start from: a settings file with a
// standard platinum sensor and the unit's limits, and a font file of four made-up faces.

#include <string>

#include "temperature/variant.h"

namespace fuzz {

std::string TemperatureSettingsBytes(const temperature::TemperatureVariant& variant,
                                     bool colour = true);
const std::string& TemperatureFontFile();

}  // namespace fuzz
