#pragma once
// The raster fonts that label the live graph, loaded once at start-up.

#include <string_view>

namespace temperature {

class TemperatureProgram;

inline constexpr std::string_view CURVE_FONT_FILE = "tmsre.fon";
inline constexpr std::string_view CURVE_FONT_LIST = "n1/n2/n3/n4";

// Registers the fonts of "tmsre.fon" in the current directory and loads four of them; without
// any the program ends on "No fonts available".
void LoadCurveFonts(TemperatureProgram& program);

}  // namespace temperature
