#pragma once
// The curve file of a temperature run: a first line naming the columns and the empty-unit
// curve for the later correction, then one line per point, all ended by CR LF. Only the
// overwrite test of the dialog reads a curve file back.

#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace temperature {

inline constexpr std::string_view CURVE_COLUMN_HEADS =
    "  TEMP    TSUSC     CSUSC NSUSC       BULKS    FERRT    FERRB   TIME";
inline constexpr std::string_view CURVE_LINE_MASK =
    "####.# ######.# ######.## #.### ########### ######## ######## ###### ########";
inline constexpr std::string_view FREE_UNIT_EMPTY = "   EMPTY";
inline constexpr std::string_view FREE_UNIT_NONAME = "  NONAME";
inline constexpr std::size_t FREE_UNIT_WIDTH = 8;

// The first line without its CR LF: the heads, a blank and the name right-aligned in 8
// characters (its last 8 when longer).
std::string CurveFileHeader(std::string_view free_unit_name);

// One point without its CR LF: temperature (degrees Celsius), susceptibility times 1e6, five
// zero fields, the run's whole seconds, one zero field. A number too wide for its field is
// written whole after "%".
std::string CurveLine(float temperature, float susceptibility_si, int run_seconds);

inline constexpr std::size_t FIRST_LINE_LIMIT = 4096;

// The first line of a file (without its line end, at most FIRST_LINE_LIMIT characters);
// nullopt when the file cannot be opened or is empty.
std::optional<std::string> ReadFirstLine(const std::string& path);

// An existing curve file is asked about before it is replaced; any other file is not.
bool LooksLikeCurveFile(std::string_view first_line);

// Writes the header line to the newly emptied file, flushed to disk. False with a message
// naming the file when it cannot be written whole.
bool WriteCurveFileHeader(platform::AppendFile& file, std::string_view free_unit_name,
                          std::string* error);

// Appends one point's line, flushed to disk.
bool AppendCurveLine(const std::string& path, float temperature, float susceptibility_si,
                     int run_seconds, std::string* error);

}  // namespace temperature
