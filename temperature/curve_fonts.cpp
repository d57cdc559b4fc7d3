#include "temperature/curve_fonts.h"

#include <string>

#include "temperature/program.h"
#include "temperature/startup.h"

namespace temperature {

void LoadCurveFonts(TemperatureProgram& program) {
  auto& fonts = program.curve.fonts;
  if (fonts.RegisterFonts(std::string(CURVE_FONT_FILE)) == 0) {
    program.screen.Print("No fonts available");
    AbortProgram(program);
  }
  fonts.LoadFonts(CURVE_FONT_LIST);
  fonts.SelectFont(3);
  fonts.SetDirection(0);
  fonts.SetColour(15);
}

}  // namespace temperature
