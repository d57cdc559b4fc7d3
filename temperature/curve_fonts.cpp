/*
 * Registers and loads the graph's label fonts and sets a starting font, direction and colour, or
 * ends the program when there are none.
 */
#include "temperature/curve_fonts.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "link/dialogs.h"
#include "temperature/program.h"
#include "temperature/startup.h"

namespace temperature {

void LoadCurveFonts(TemperatureProgram& program) {
  auto& fonts = program.curve.fonts;
  if (fonts.RegisterFonts(std::string(CURVE_FONT_FILE)) == 0) {
    std::error_code ec;
    // The note is set before AbortProgram, which does not return. It tells a file that is present
    // but without fonts from one that is absent.
    program.link.exit_note =
        std::filesystem::exists(CURVE_FONT_FILE, ec)
            ? std::string(CURVE_FONT_FILE) +
                  " holds no raster fonts (every build writes one to "
                  "examples/tmsre.fon)"
            : bridge_link::MissingFileNote(CURVE_FONT_FILE, program.variant.program_name,
                                           LaboratoryFiles(program));
    program.screen.Print("No fonts available");
    AbortProgram(program);
  }
  fonts.LoadFonts(CURVE_FONT_LIST);
  fonts.SelectFont(3);
  fonts.SetDirection(0);
  fonts.SetColour(15);
}

}  // namespace temperature
