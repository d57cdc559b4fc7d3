#pragma once
// The menu of anisotropy factors, the operator's choice of up to eight of them, and the factor
// block of the specimen report.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class AppendFile;
class Screen;
}  // namespace platform

namespace lib {

inline constexpr float ISOTROPY_GUARD = 1.0E-20f;
inline constexpr float FACTOR_ERROR_VALUE = 1E9f;
inline constexpr int FACTOR_FORMULA_COUNT = 38;
inline constexpr int FACTOR_ITEM_COUNT = 39;
inline constexpr int FACTOR_SELECTION_SIZE = 8;
inline constexpr int FACTOR_NAME_WIDTH = 8;

// Item texts 1..39 (index 0 unused); item 39 has no formula and is shown with the number 0.
extern const std::array<std::string_view, FACTOR_ITEM_COUNT + 1> ANISOTROPY_FACTOR_TABLE;
// Shown beside the menu, rows 1-5 at column 65.
extern const std::array<std::string_view, 5> FACTOR_LEGEND;
// What the factor dialog shows for a number with no item (a hand-edited file).
inline constexpr std::string_view NO_SUCH_FACTOR_TEXT = "(no such factor)";

// The item text of a factor number, or NO_SUCH_FACTOR_TEXT outside 1..39.
std::string_view FactorItemText(int number);

// The factors chosen by the operator: number(i) 1..38 or 0 (no factor), name(i) the column
// head, count the number of leading non-zero numbers.
struct FactorSelection {
  std::array<int16_t, FACTOR_SELECTION_SIZE> numbers{};
  std::array<std::string, FACTOR_SELECTION_SIZE> names{};
  int count = 0;

  int16_t& number(int i) { return numbers.at(static_cast<size_t>(i - 1)); }
  int16_t number(int i) const { return numbers.at(static_cast<size_t>(i - 1)); }
  std::string& name(int i) { return names.at(static_cast<size_t>(i - 1)); }
  const std::string& name(int i) const { return names.at(static_cast<size_t>(i - 1)); }
};

enum class SignCase { Positive, Mixed, Negative };

// The value of factor `number` for the principal values k1 >= k2 >= k3; FACTOR_ERROR_VALUE
// when its formula fails (division by zero, logarithm or root of an invalid argument,
// overflow) or the number is outside 1..38.
float ComputeAnisotropyFactor(int number, float k1, float k2, float k3);
SignCase FactorSignCase(float k1, float k2, float k3);

// The factor block: its title, names and values lines with the empty lines between them,
// without line ends.
struct AnisotropyFactorBlock {
  SignCase sign_case = SignCase::Positive;
  std::vector<float> values;  // one per selected factor
  std::vector<std::string> lines;
};
AnisotropyFactorBlock ComputeAnisotropyFactors(const FactorSelection& selection, float k1, float k2,
                                               float k3);
// A factor value in its 8 columns: "####.###", "########" or blanks.
std::string FormatFactorValue(float value);
// The block's lines, each ended by CR LF, as the report file holds them.
std::string AnisotropyFactorText(const AnisotropyFactorBlock& block);

// Writes the block into the open report file line by line (a line that cannot be written is
// skipped) and puts the screen cursor at row 3, column 1.
void PrintAnisotropyFactors(platform::AppendFile& report, platform::Screen& screen,
                            const FactorSelection& selection, float k1, float k2, float k3);

}  // namespace lib
